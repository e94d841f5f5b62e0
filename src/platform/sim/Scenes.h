#pragma once

#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimFinder.h"

#include <QString>

#include <functional>
#include <vector>

// Scene builders: arrangements of the simulated Mac that tests and the app's start-up share.
namespace plat::scene {

// One item of a menu-bar extras owner (Control Center, the SystemUIServer).
struct MenuExtra {
    QString identifier;
    QString description;
    QString title = {};
    QString role = QStringLiteral("AXMenuBarItem");
    double width = 32;
    // What pressing it does, beyond being pressed.
    std::function<void()> press = {};
};

// The items as built: the owner, its extras menu bar and one node per item, in the given order.
struct MenuExtras {
    RunningApp app;
    SimAX::NodeId bar = 0;
    std::vector<SimAX::NodeId> items;

    // The node of the item with this identifier; 0 when there is none.
    SimAX::NodeId item(const QString& identifier) const;
};

// Starts the owner (when it does not run yet) with these extras in the main screen's menu bar,
// laid out from the right edge leftwards in the order given, each pressable; the application
// answers the bar as "AXExtrasMenuBar".
MenuExtras menuExtras(const QString& bundleId, const QString& name, const std::vector<MenuExtra>& extras);

// Control Center with its usual extras, right to left: the clock (which opens and closes
// Notification Center's window), Control Center, Sound ("com.apple.menuextra.sound", described
// "Sound"), Wi‑Fi and the battery.
MenuExtras controlCenter();

// The Quick Look UI service, started (when it does not run yet) with one audio process playing
// `signal` to the default output, as when Space is pressed on a movie in Finder.
struct QuickLookPreview {
    RunningApp app;
    SimAudio::ObjectID process = 0;
};
QuickLookPreview quickLookPreview(SimAudioSignal signal = SimAudioSignal::constant(1));

// Finder running on the simulated user's real folders (home, Desktop, Documents, Downloads,
// created when missing), with no window open yet. Scripts and accessibility reach it from now on.
SimFinder& finder();

// Finder (one window on the home folder), Notes showing a note of three lines and a QR code, Safari (its page)
// and Music running, Mail and Preview installed, headphones beside the speakers, a built-in trackpad, Control
// Center's menu-bar extras, Notification Center with two notifications.
void plausibleMac();

// The desktop's real screens as the simulated displays, the first with the notch of a built-in display.
void screensFromDesktop();

} // namespace plat::scene
