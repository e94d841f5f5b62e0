#pragma once

#include <QJsonObject>
#include <QStringList>

// A start of the program while another instance holds the home: what it hands that instance.
namespace SecondStart {

// The "quorvantelis:" links among the arguments (the program path first), in order.
QStringList urls(const QStringList& arguments);

// The links to open; else, for a plain start, the request to come forward as a reopened app does;
// nothing (an empty object) for a background start, which shows no window.
QJsonObject request(const QStringList& arguments);

} // namespace SecondStart
