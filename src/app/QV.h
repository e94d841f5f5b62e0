#pragma once

#include "platform/Dialogs.h"
#include "platform/Event.h"

#include <QString>

#include <cstdint>

// Helpers many tools share.
namespace QV {

// Marks the program's own synthetic events (event-source user data) and, read as the four-character
// code 'QVTL', signs its global hot keys. The event tap passes events carrying it untouched.
inline constexpr std::uint32_t eventTag = 0x5156544C;

// An alert that brings this application forward before it shows, whatever else is active; the
// caller adds buttons, pop-ups or a field and runs it. (`plat::Dialogs::showMessage` shows the
// plain one-button form at once.)
plat::Alert alert(const QString& message, const QString& informative = {});

// A modal confirmation alert with `button` and "Cancel" (which takes Return); true only when the
// user chose `button`.
bool confirm(const QString& message, const QString& informative, const QString& button);

// Posts one key press, down then up, with `flags`, both tagged as the program's own.
void key(std::uint16_t keyCode, plat::EventFlags flags);

} // namespace QV
