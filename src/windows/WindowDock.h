#pragma once

#include "platform/Event.h"
#include "platform/Workspace.h"
#include "windows/WindowElement.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

// How the Dock reacts to clicks and swipes on its icons, and edits of the Dock's own preferences.
// Decisions are made at once inside the event tap; every visible effect runs on a later turn.
namespace WindowDock {

// Delays and key codes.
inline constexpr double keyDelay = 0.16; // after activating, before the key is sent
inline constexpr std::uint16_t downArrowKey = 125;
inline constexpr std::uint16_t newKey = 45; // N
// Far enough that the pointer at the screen edge never reveals the Dock.
inline constexpr double suppressDelay = 86400;

// The Dock's preferences domain.
inline const QString domain = QStringLiteral("com.apple.dock");

// A two-finger downward swipe over a running application's icon shows its windows; true when
// the gesture was used (the event is swallowed).
bool swipe(const WindowElement& element, const plat::Event& event);
// Which button pressed a Dock icon.
enum class Button { left, middle };
// A left or middle press on a Dock icon, with the modifiers reduced to Shift, Control, Option and
// Command; true when the press was used (it and its release are swallowed).
bool click(const WindowElement& element, plat::EventFlags flags, Button button);
// Lets the user pick the alternative file manager.
void chooseApp();
// Runs a Dock layout tool: "dock.instant", "dock.suppress", "dock.reset", "dock.spacer",
// "dock.small", "dock.files".
void edit(const QString& id);

} // namespace WindowDock
