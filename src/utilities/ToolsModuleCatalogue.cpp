#include "utilities/ToolsModule.h"

#include "utilities/ToolsKeys.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's fixed catalogue entries, in display order; the custom items follow them.
std::vector<Feature> ToolsModule::catalogue()
{
    // clang-format off
    return {
        {ToolsKeys::awake, G::utilities, "Keep awake",
         "Prevent idle sleep while Quorvantelis is running. "
         "Hold ⌥ when turning on to invert the display option.",
         K::toggle(), "cup.and.saucer.fill", false, "Focus"},
        {ToolsKeys::display, G::utilities, "Keep the display on",
         "Also prevent dimming during Keep awake sessions.",
         K::toggle(), "sun.max", false, "Focus"},
        {ToolsKeys::duration, G::utilities, "Session duration",
         "Turn off Keep awake when the timer ends.",
         K::choice({"Until stopped", "15 minutes", "30 minutes", "60 minutes", "120 minutes"}),
         "", false, "Focus"},
        {"tools.shortcut", G::utilities, "Add a Shortcut",
         "Pin a shortcut by name. Optionally show it only in specific apps.",
         K::config(), "square.stack.3d.up.fill", false, "Automation"},
        {"tools.browser", G::utilities, "Default browser",
         "Choose an installed browser. macOS will ask you to confirm.",
         K::config(), "safari", false, "Automation"},
        {ToolsKeys::uiOpen, G::utilities, "Open Quorvantelis",
         "Bring this window forward from anywhere.",
         K::action(), "bolt.fill", false, "Automation"},
        {ToolsKeys::uiMenu, G::utilities, "Show the menu",
         "Open Quorvantelis in the menu bar.",
         K::action(), "menubar.rectangle", false, "Automation"},
        {"tools.terminal", G::apps, "Toggle Terminal",
         "Open Terminal or hide it when already active.",
         K::action(), "terminal", false, "Launcher"},
        {"tools.app", G::apps, "Add an app",
         "Choose an app, then pin it or record a global shortcut.",
         K::config(), "plus.app", false, "Launcher"},
        {"tools.backup", G::apps, "Export app settings",
         "Save a local .app-settings copy of an app’s preferences. This may include sensitive information.",
         K::action(), "square.and.arrow.up", false, "Preferences"},
        {ToolsKeys::restore, G::apps, "Restore app settings",
         "Review a saved preference file before replacing the selected app’s settings.",
         K::action(), "arrow.counterclockwise", false, "Preferences"},
        {ToolsKeys::privacy, G::apps, "Reset app permissions",
         "Revoke prior privacy decisions for a selected app. macOS asks again as needed.",
         K::action(), "hand.raised", false, "Preferences"},
        {ToolsKeys::clipClear, G::clipboard, "Clear clipboard",
         "Remove the current clipboard contents.",
         K::action(), "eraser", false, ""},
        {"clip.auto", G::clipboard, "Clear after one minute",
         "Clear after each copy and when you lock or sleep. Only the clipboard change counter is monitored.",
         K::toggle(), "timer", false, ""},
        {"clip.handoff", G::clipboard, "Universal Clipboard",
         "Toggle clipboard sharing independently of Handoff. May require logging out.",
         K::action(), "iphone.and.arrow.forward", false, ""},
    };
    // clang-format on
}
