/*
 * Builds the rows the module shows in the catalogue, settings and tools alike, and needs no module
 * object to do so. The rows written out here pair a key with its texts, its section and a kind: a
 * switch, a choice, a text field, a configuration or an action. The loop then adds one action row
 * per file task, taking id, title, hint, access and section from FinderTasks, so a new task
 * appears without an edit here. The keys tie the rows to the rest of the module: eventTypes reads
 * many of the switches, and run receives the ids of tools.
 */
#include "finder/FinderModule.h"

#include "finder/FinderKeys.h"
#include "finder/FinderTask.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's catalogue entries, in display order: its own rows, then one per file task.
std::vector<Feature> FinderModule::catalogue()
{
    // clang-format off
    std::vector<Feature> entries{
        {FinderKeys::menu, G::finder, "File menu with ⌥ + right-click",
         "Select items in Finder first. Open Quorvantelis commands, favorites and sharing.",
         K::toggle(), "", true, "Browsing"},
        {FinderKeys::cut, G::finder, "Move files with ⌘X and ⌘V",
         "Use native file moves in Finder and ForkLift 4, including Setapp.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::open, G::finder, "Open with Return",
         "Use ⇧Return or F2 for renaming instead.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::reopen, G::finder, "Reopen closed tab with ⇧⌘T",
         "Remember folders closed with ⌘W for this session.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::newText, G::finder, "Create text files with ⌥N",
         "Choose a name in the current Finder window.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::deleteKey, G::finder, "Delete key",
         "Choose what ⌫ does when you’re browsing.",
         K::choice({"Default", "Go back", "Move to Trash"}), "", true, "Keyboard"},
        {FinderKeys::pasteFile, G::finder, "Paste text and images with ⌘V",
         "Save clipboard text or a PNG into the current folder.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::escape, G::finder, "Go up a folder with Escape",
         "Leave editing, sheet and Quick Look shortcuts unchanged.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::quit, G::finder, "Close Finder windows with ⌘Q",
         "Close all Finder windows and hide Finder.",
         K::toggle(), "", true, "Keyboard"},
        {FinderKeys::ext, G::finder, "New file extension",
         "A single extension, such as txt, md or swift.",
         K::field("txt"), "", false, "File creation"},
        {FinderKeys::autoOpen, G::finder, "Open new documents",
         "Open new files immediately after naming them.",
         K::toggle(), "", false, "File creation"},
        {FinderKeys::editor, G::finder, "Text editor",
         "Choose the app for new documents or restore the default.",
         K::config(), "", false, "File creation"},
        {FinderKeys::pasteFormat, G::finder, "Pasted text format",
         "Choose the extension used for pasted text.",
         K::choice({"Plain text", "Markdown"}), "", false, "File creation"},
        {FinderKeys::templates, G::finder, "Template folder",
         "Choose where the template picker starts.",
         K::config(), "", false, "File creation"},
        {FinderKeys::favorites, G::finder, "Favorite destinations",
         "Add or remove folders for Move to favorite and Copy to favorite.",
         K::config(), "", false, "Browsing"},
        {FinderKeys::terminal, G::finder, "Terminal app",
         "Select an app that accepts folders. The default is Terminal.",
         K::config(), "", false, "Browsing"},
        {FinderKeys::middle, G::finder, "Open sidebar items with middle click",
         "Simulate a Command-click in the Finder sidebar.",
         K::toggle(), "", true, "Browsing"},
        {FinderKeys::autoWidth, G::finder, "Fit columns automatically",
         "Resize all columns after navigation in column view.",
         K::toggle(), "", true, "Browsing"},
        {FinderKeys::newOnFocus, G::finder, "Open a window on activation",
         "Create a window when Finder becomes active with none open.",
         K::toggle(), "", false, "Browsing"},
        {FinderKeys::show, G::finder, "Toggle Finder",
         "Hide Finder or bring its windows forward.",
         K::action(), "", false, "Browsing"},
        {FinderKeys::spacer, G::finder, "Create sidebar spacer",
         "Reveal an invisible-name folder to drag to Favorites.",
         K::action(), "", false, "Browsing"},
    };
    // clang-format on
    for (FinderTask task : FinderTasks::all())
        entries.push_back({FinderTasks::id(task), G::files, FinderTasks::title(task), FinderTasks::hint(task),
                           K::action(), "", FinderTasks::access(task), FinderTasks::section(task)});
    // The order of this vector is the display order: 21 rows of the module's own at positions 0 to
    // 20, then the tasks from position 21 on, in the order of FinderTasks::all(). The wording of
    // some choices is also read elsewhere: eventTypes compares the stored delete key with "Go
    // back" and "Move to Trash", and the pasted text format is compared with "Markdown", so a
    // change of these texts has to be made in both places. An action row added above needs its own
    // branch in run; otherwise its id is handed to configure.
    return entries;
}
