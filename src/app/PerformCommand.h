#pragma once

#include "platform/Instance.h"

#include <QJsonValue>
#include <QString>

class Center;

// The scripting command "perform tool": runs a catalogue tool by id on the next turn.
namespace PerformCommand {

// The script error for an id that names no runnable tool.
inline constexpr int coercionError = -1700;
// The script error for a toggle whose setting cannot be saved (the write-permission error).
inline constexpr int writePermissionError = -61;
inline const QString saveFailureMessage = QStringLiteral("The settings can’t be saved, so the change was not made.");

// True once an action, toggle or config entry is scheduled; false with -1700 for unknown ids
// and settings, and with -61 for a toggle while the settings cannot be saved; no result when the
// parameter is missing or not text. With the instance that took the request, the run waits
// behind the requests already waiting on its socket.
plat::Instance::Reply perform(Center& center, const QJsonValue& directParameter, plat::Instance* instance = nullptr);

} // namespace PerformCommand
