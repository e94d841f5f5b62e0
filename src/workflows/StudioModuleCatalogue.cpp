/*
 * Supplies the rows of the feature list that are known at build time, plus the converter that
 * gives a saved workflow the same shape. Each row is filled by position: key, group, title,
 * description, kind, symbol, permission flag and section. Title and description are neighbouring
 * strings, so swapping them still compiles. K::config() marks rows that open something to set up,
 * K::action() those that do something at once. The list is built anew on every call and keeps no
 * state, so changes that depend on the user's settings, such as the permission of the workspace
 * start, are made on the returned copy by features().
 */
#include "workflows/StudioModule.h"

#include "workflows/StudioKeys.h"

namespace {
using G = Group;
using K = Feature::Kind;
} // namespace

// The module's fixed catalogue entries, in display order; the workspace profile rows and then
// the saved workflow rows follow them.
std::vector<Feature> StudioModule::catalogue()
{
    // clang-format off
    return {
        {StudioKeys::workflow, G::files, "Prepare files",
         "Batch resize, convert, compress, clean, rename, sort and package files with workflows.",
         K::config(), "square.stack.3d.up", false, "Workflows"},
        {StudioKeys::jobs, G::files, "Folder workflows",
         "Automatically process new files in a chosen folder.",
         K::config(), "folder.badge.gearshape", false, "Workflows"},
        {StudioKeys::shelf, G::files, "Floating shelf",
         "Collect files and text across windows. Drag items back out or prepare them as a batch.",
         K::config(), "tray", false, "Workflows"},
        {StudioKeys::review, G::files, "Media review",
         "Compare video, mark picks, trim clips, export frames and contact sheets.",
         K::config(), "film", false, "Workflows"},
        {StudioKeys::pixels, G::screenshots, "Screenshot Studio",
         "Style, stitch, redact, annotate and export screenshots.",
         K::config(), "photo.on.rectangle.angled", false, "Edit"},
        {StudioKeys::scroll, G::screenshots, "Scrolling capture",
         "Stitch successive screen regions into one image.",
         K::action(), "rectangle.expand.vertical", false, "Edit"},
        {StudioKeys::shot, G::screenshots, "Capture and edit",
         "Select an area and open it in Screenshot Studio.",
         K::action(), "viewfinder", false, "Edit"},
        {StudioKeys::clip, G::clipboard, "Clipboard Studio",
         "Clean text, extract email addresses and links, convert tables to CSV, use snippets and manage a "
         "paste queue.",
         K::config(), "doc.on.clipboard", false, "Text"},
        {StudioKeys::queue, G::clipboard, "Paste queue",
         "Add text, reorder queued items and assign a Paste next shortcut.",
         K::config(), "list.number", false, "Text"},
        {StudioKeys::history, G::clipboard, "Clipboard import history",
         "Optional history remembers only the last 20 manual text imports until you quit or turn it off.",
         K::config(), "clock.arrow.circlepath", false, "Text"},
        {StudioKeys::plain, G::clipboard, "Paste plain text",
         "Paste into the active app without formatting.",
         K::action(), "textformat", true, "Text"},
        {StudioKeys::next, G::clipboard, "Paste next item",
         "Send the next queued text item to the active app.",
         K::action(), "text.line.first.and.arrowtriangle.forward", true, "Text"},
        {StudioKeys::profiles, G::apps, "Workspace profiles",
         "Set up app groups, layouts, folders, Focus shortcuts and audio settings.",
         K::config(), "rectangle.3.group", false, "Workspaces"},
        // Needs Accessibility only when the chosen profile places windows; features() decides.
        {StudioKeys::layout, G::apps, "Start selected workspace",
         "Apply your chosen profile with window positioning.",
         K::action(), "macwindow.on.rectangle", false, "Workspaces"},
        {StudioKeys::restore, G::apps, "Restore workspace",
         "Restore the last session’s window and audio settings where possible.",
         K::action(), "arrow.uturn.backward", false, "Workspaces"},
        {StudioKeys::audio, G::audio, "Audio mixer",
         "Set volume per app, mute playback and choose an output or volume limit.",
         K::config(), "slider.horizontal.3", false, "Mixer"},
        {"studio.microphone", G::audio, "Toggle microphone with feedback",
         "Mute or unmute supported microphone hardware and show the status island.",
         K::action(), "mic", false, "Mixer"},
        {StudioKeys::actions, G::utilities, "Context actions",
         "Open actions for the active app or Finder selection. Assign a shortcut to use anywhere.",
         K::action(), "cursorarrow.click.2", false, "Context"},
        {StudioKeys::context, G::utilities, "Customize context actions",
         "Choose which commands appear in right-click menus for selections.",
         K::config(), "list.bullet", false, "Context"},
        {StudioKeys::finder, G::utilities, "Actions for Finder selection",
         "Show tasks for the selection, or choose whether to use the current folder.",
         K::action(), "folder", false, "Context"},
        {StudioKeys::selection, G::utilities, "Actions for selected text",
         "Read the text selected in the active app when invoked. Or use right-click → Services.",
         K::action(), "text.cursor", true, "Context"},
    };
    // clang-format on
}

// Gives a saved workflow a row with the same eight positions as the fixed entries. The key is the
// recipe's own toolId(), the value Workshop::storesRecipe compares when asked whether a workflow
// still exists, so both have to keep using that one method. The title is read from the recipe at
// the moment of the call: after a rename the row has to be built again before the new name
// appears, as the returned Feature is a plain value.
Feature StudioModule::recipeEntry(const Recipe& recipe)
{
    // The group is the utilities one, while the section is "Saved workflows", a text that none of
    // the fixed rows uses, so these rows can be told from the built-in "Workflows" section. The
    // description is the same for every recipe, since a recipe's steps are not looked at here. The
    // kind is config and the flag false, just as for the fixed "Prepare files" row, whose symbol
    // is shared too.
    return {recipe.toolId(), G::utilities,
            recipe.name,     QStringLiteral("Preview this workflow on files you choose."),
            K::config(),     QStringLiteral("square.stack.3d.up"),
            false,           QStringLiteral("Saved workflows")};
}
