#pragma once

#include <QJsonObject>
#include <QStringList>

class QTextStream;

// A start of the program while another instance holds the home: what it hands that instance.
namespace SecondStart {

// The "quorvantelis:" links among the arguments (the program path first), in order.
QStringList urls(const QStringList& arguments);

// The links to open; else, for a plain start, the request to come forward as a reopened app does;
// nothing (an empty object) for a background start, which shows no window.
QJsonObject request(const QStringList& arguments);

// What a start that could not take the home's lock does; gives the exit status. When another
// instance holds it, the request goes to that instance (0, whatever came back, which `err` is
// told when it is no answer). When none can hold it (`problem` says why the lock cannot be taken),
// the start says so on `err` and in an alert, and fails (1).
int handOver(const QStringList& arguments, const QString& problem, QTextStream& err);

inline const QString cannotStartTitle = QStringLiteral("Quorvantelis can’t start");

} // namespace SecondStart
