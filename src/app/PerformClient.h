#pragma once

#include "platform/Instance.h"

#include <QString>
#include <QStringList>

// `quorvantelis --perform-tool <id>`: hands the request to the running instance and prints its
// answer. Needs Qt Core alone, so the start that runs it loads nothing of the application.
namespace PerformClient {

inline const QString flag = QStringLiteral("--perform-tool");

// Whether these arguments (the program path first) ask for a tool to be performed.
inline bool isRequest(const QStringList& arguments)
{
    return arguments.contains(flag);
}

// Sends the request and prints the answer; the exit status: 0 answered, 1 the tool's error,
// 2 no instance, no answer or a request the instance did not take, 3 a socket of someone else.
int run(const QStringList& arguments);

// What a start that reached no instance, or the wrong one, or whose request was not taken, says.
QString problem(const plat::Instance::Exchange& exchange);

} // namespace PerformClient
