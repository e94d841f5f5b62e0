/*
 * Turns input that reaches the simulated Finder into changes of its windows, its selection and
 * real files. An event enters through `reach`, which first checks that Finder is started and
 * frontmost, then picks an action by key code and exact modifiers. The actions work on the last
 * entry of `m_windows`, the front window, and several fall back to the Desktop when there is none.
 * Those that change what a window shows edit its state first, then rebuild its tree and sync the
 * focus, so the accessibility nodes follow the state.
 */
#include "platform/AX.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "platform/Sim.h"
#include "platform/Trash.h"
#include "platform/sim/SimFinder.h"

#include <QDir>
#include <QFileInfo>

// How the simulated Finder answers the keys and clicks that reach it.

namespace plat {

namespace {

constexpr EventFlags command = EventFlag::command;
namespace Key = KeyCodes::Code;

} // namespace

// `m_airDrop` may still hold the id of a closed window, so the id counts only while an open window
// carries it.
SimAX::NodeId SimFinder::airDropWindow() const
{
    for (const Window& window : windows())
        if (window.node == m_airDrop)
            return m_airDrop;
    return 0;
}

// The result tells whether Finder was the one to receive the event, not whether anything happened:
// an unknown key or a key release still gives true.
bool SimFinder::reach(const Event& event)
{
    if (!m_started)
        return false;
    const auto front = Sim::instance().workspace().frontmost();
    if (!front || !(*front == m_app))
        return false;
    // Other flag bits are masked off because the cases below compare for equality; ⇧⌘C, for
    // example, does not count as ⌘C.
    const EventFlags mods = event.flags & EventFlag::modifiers;
    if (event.type == EventType::leftMouseDown && mods == command) {
        openPlaceAt(event.location);
        return true;
    }
    if (event.type != EventType::keyDown)
        return true;
    // This points into `m_windows`, so it must not be used after a call that opens or closes a
    // window.
    State* state = m_windows.empty() ? nullptr : &m_windows.back();
    // While a name is being edited, copy, paste, open and trash are held back so that they don't
    // act on the files.
    const bool renaming = state && state->window.renameField;
    switch (event.keyCode) {
    case Key::c:
        if (mods == command && !renaming)
            copyItems(selection());
        break;
    case Key::v:
        // Plain ⌘V copies; with ⌥ added, `mods != command` is true and the files are moved.
        if (!renaming && (mods == command || mods == (EventFlag::alternate | command)))
            pasteFiles(mods != command);
        break;
    case Key::o:
        if (mods == command && !renaming)
            openSelection();
        break;
    case Key::t:
        if (mods == command && state) { // a tab: another view of the same folder, in front
            // A copy, since opening a window grows `m_windows` and may move the state that `state`
            // points to.
            const Window shown = state->window;
            openWindow(shown.target, shown.view);
        }
        break;
    case Key::r:
        if (mods == (EventFlag::shift | command)) { // Go > AirDrop: a window on no folder
            m_airDrop = openWindow({});
            Sim::instance().ax().setAttribute(m_airDrop, AX::Attribute::title, QStringLiteral("AirDrop"));
        }
        break;
    case Key::w:
        if (mods == command && state)
            closeWindow(state->window.node);
        break;
    case Key::leftBracket:
        if (mods == command)
            goBack();
        break;
    case Key::up:
        if (mods == command)
            goUp();
        break;
    case Key::deleteKey:
        if (mods == command && !renaming)
            trashSelection();
        break;
    case Key::period:
        if (mods == (EventFlag::shift | command)) {
            m_showsHidden = !m_showsHidden;
            // The switch applies to all windows, so each one is rebuilt, not just the front one.
            for (State& each : m_windows)
                rebuild(each);
            syncFocus();
        }
        break;
    case Key::returnKey:
        if (mods == 0)
            renaming ? endRename() : void(beginRename());
        break;
    case Key::escape:
        if (mods == 0) {
            // One press ends one thing: with the panel open, a rename in progress survives until
            // the next Escape.
            if (m_quickLook)
                closeQuickLook();
            else if (renaming)
                endRename();
        }
        break;
    default:
        break;
    }
    return true;
}

void SimFinder::copyItems(const QStringList& paths)
{
    if (paths.isEmpty())
        return; // nothing selected: the pasteboard stays as it is
    std::vector<Pasteboard::Item> items;
    for (const QString& path : paths)
        items.push_back(Pasteboard::fileItem(path));
    Sim::instance().pasteboard().copyFromAnotherApp(items);
}

// Each file is handled by itself, so one that is skipped or fails does not stop the rest, and only
// those that landed are returned.
QStringList SimFinder::pasteItems(const QString& folder, bool moving)
{
    QStringList arrived;
    if (folder.isEmpty())
        return arrived;
    for (const QUrl& url : Sim::instance().pasteboard().fileURLs()) {
        // Cleaning drops a trailing slash, without which `fileName()` would be empty for a folder:
        // /a/docs/ pasted into /b becomes /b/docs. A URL that is not a local file gives an empty
        // path and is skipped below.
        const QString from = QDir::cleanPath(url.toLocalFile());
        const QString to = QDir::cleanPath(folder) + QLatin1Char('/') + QFileInfo(from).fileName();
        if (from == to || !QFileInfo::exists(from) || Files::isTaken(to))
            continue;
        try {
            moving ? Files::move(from, to) : Files::copy(from, to);
            arrived.append(to);
        } catch (const FileError&) {
            // The application reports the failure itself; nothing else changes.
        }
    }
    return arrived;
}

void SimFinder::pasteFiles(bool moving)
{
    const QStringList arrived = pasteItems(currentFolder(), moving);
    // The rebuild comes before the selection so that the window already lists the new items when
    // they are selected.
    if (!m_windows.empty())
        rebuild(m_windows.back());
    if (!arrived.isEmpty())
        select(arrived);
    syncFocus();
}

void SimFinder::openSelection()
{
    const QStringList paths = selection();
    if (paths.isEmpty())
        return;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            // A single folder replaces what the front window shows; with several selected, or no
            // window, each folder gets a window of its own.
            if (m_windows.empty() || paths.size() > 1)
                openWindow(path);
            else
                setTarget(m_windows.back().window.node, path);
        } else {
            m_openedFiles.append(path);
        }
    }
}

void SimFinder::goBack()
{
    if (m_windows.empty() || m_windows.back().window.history.isEmpty())
        return;
    State& state = m_windows.back();
    // Taken off the list, so repeated presses walk further back until the history is empty.
    const QString previous = state.window.history.takeLast();
    state.window.target = previous;
    state.window.selection.clear();
    rebuild(state);
    syncFocus();
}

void SimFinder::goUp()
{
    if (m_windows.empty())
        return;
    // Copied before the target changes, because it is selected afterwards: from /a/b the window
    // shows /a with /a/b selected. The root and a place without a folder have no parent to go to.
    const QString left = m_windows.back().window.target;
    if (left.isEmpty() || left == QLatin1String("/"))
        return;
    setTarget(m_windows.back().window.node, QFileInfo(left).path());
    select({left});
}

void SimFinder::trashSelection()
{
    const QStringList paths = selection();
    for (const QString& path : paths) {
        try {
            Trash::moveToTrash(path);
        } catch (const FileError&) {
            // Finder shows its own alert; the item stays.
        }
    }
    if (!m_windows.empty()) {
        // The selection is cleared even when an item could not be trashed.
        m_windows.back().window.selection.clear();
        rebuild(m_windows.back());
    } else {
        m_desktopSelection.clear();
    }
    syncFocus();
}

// A ⌘-click on a place of the sidebar opens it in a new tab.
QString SimFinder::placeAt(const QPointF& point) const
{
    const State* state = frontState();
    if (!state)
        return {};
    auto& ax = Sim::instance().ax();
    // Frames are read from the accessibility tree at the time of the click, so a moved window is
    // hit where it is now.
    for (const auto& [node, path] : state->built.sidebarPlaces) {
        const QRectF frame(ax.attribute(node, AX::Attribute::position).toPointF(),
                           ax.attribute(node, AX::Attribute::size).toSizeF());
        if (frame.contains(point))
            return path;
    }
    return {};
}

void SimFinder::openPlaceAt(const QPointF& point)
{
    const State* state = frontState();
    const QString place = placeAt(point);
    // A place whose folder is gone opens nothing; otherwise the new window takes over the front
    // window's view.
    if (state && !place.isEmpty() && QFileInfo(place).isDir())
        openWindow(place, state->window.view);
}

} // namespace plat
