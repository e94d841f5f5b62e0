#pragma once

#include "platform/Instance.h"

#include <QJsonValue>

class Center;

// The scripting command "perform tool": runs a catalogue tool by id on the next turn.
namespace PerformCommand {

// The script error for an id that names no runnable tool.
inline constexpr int coercionError = -1700;

// True once an action, toggle or config entry is scheduled; false with -1700 for unknown ids
// and settings; no result when the parameter is missing or not text.
plat::Instance::Reply perform(Center& center, const QJsonValue& directParameter);

} // namespace PerformCommand
