/*
 * Acts as the Finder inside the simulation: it keeps a list of windows, mirrors each as a tree of
 * accessibility elements and answers a fixed set of AppleScript statements. m_windows runs from
 * back to front, so its last entry is the front window that selection, rename, sheet and scripts
 * act on. A change to a window's target, view or selection updates the state, then rebuild()
 * replaces the elements below the window and syncFocus() publishes window order and focus. Folder
 * contents come from disk, so refresh() compares them with the last listing. start() must run
 * first: it supplies process, folders and script host.
 */
#include "platform/sim/SimFinder.h"

#include "platform/AX.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Sim.h"
#include "platform/Text.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace plat {

namespace {

// Layout of a window, in points from its top-left corner.
constexpr double windowWidth = 920, windowHeight = 560, toolbarHeight = 52, sidebarWidth = 180;
// List rows start one headerHeight below the top of the pane, column rows at its top edge. The
// pane beside the sidebar is 920 - 180 - 1 = 739 points wide, so it holds seven icon cells in a
// line (672 points) or three whole columns (660 points).
constexpr double rowHeight = 24, headerHeight = 28, columnWidth = 220, iconCell = 96;
// A folder shows at most this many items in the tree (Finder builds rows lazily too).
constexpr int shownItems = 500;

const QString quickLookSubrole = QStringLiteral("QuickLookUIPanel");
const QString sidebarIdentifier = QStringLiteral("FinderSidebar");

// The statements the program sends, as Finder's dictionary understands them.
const QString selectionScript = QStringLiteral("set picked to {}\n"
                                               "repeat with itm in (get selection)\n"
                                               "    set end of picked to POSIX path of (itm as alias)\n"
                                               "end repeat\n"
                                               "return picked");
// answer() compares the whole text of the fixed scripts, so these constants have to equal what the
// program sends character for character, line breaks included.
const QString currentFolderScript =
    QStringLiteral("if (count of Finder windows) is 0 then return POSIX path of (desktop as alias)\n"
                   "return POSIX path of (target of front Finder window as alias)");
const QString ensureWindow = QStringLiteral("if (count of Finder windows) is 0 then make new Finder window");
// Ends with ensureWindow, so answer() handles both scripts in one branch and adds only the step of
// coming to the front.
const QString activateScript = QStringLiteral("activate\n") + ensureWindow;
const QString invertScript =
    QStringLiteral("set oldSelection to selection\n"
                   "set newSelection to {}\n"
                   "repeat with obj in (get items of target of front Finder window)\n"
                   "    if (contents of obj) is not in oldSelection then set end of newSelection to contents of obj\n"
                   "end repeat\n"
                   "set selection to newSelection");
const QString closeAllScript = QStringLiteral("close every Finder window");
const QString emptyTrashScript = QStringLiteral("empty trash");
// Marks the place of a path in the patterns below. answer() reads the matched paths by position,
// so in selectBackPattern the first is the folder and the second the item to select.
const QChar slot = SimAppleScript::slot;
const QString newWindowPattern =
    QStringLiteral("make new Finder window to (POSIX file %1 as alias)\nactivate").arg(slot);
const QString setTargetPattern =
    QStringLiteral("set target of front Finder window to (POSIX file %1 as alias)").arg(slot);
const QString printPattern = QStringLiteral("print (POSIX file %1 as alias)").arg(slot);
const QString selectBackPattern =
    QStringLiteral("if (count of Finder windows) is 0 then return\n"
                   "if (target of front Finder window as alias) is not (POSIX file %1 as alias) then return\n"
                   "if (count of selection) is 0 then select (POSIX file %2 as alias)")
        .arg(slot, slot);

// POSIX path of an alias: folders end with a slash.
QString posixPath(const QString& path)
{
    // "/tmp/a" becomes "/tmp/a/" if it is a folder. The root already ends with a slash and stays
    // as it is, and so does a path where no folder exists.
    return QFileInfo(path).isDir() && !path.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
}

QString cleaned(const QString& path)
{
    // Targets and selections are compared as plain strings, so they need one spelling: "/tmp/a/"
    // and "/tmp/b/../a" both become "/tmp/a". Symbolic links are not resolved.
    return QDir::cleanPath(path);
}

// Whether an item is at the path (a path with a NUL names nothing).
bool present(const QString& path)
{
    return !path.contains(QChar(0)) && QFileInfo::exists(path);
}

AppleScript::Result coercionFailure(const QString& path)
{
    return SimAppleScript::failure(AppleScript::errAECoercionFail,
                                   QStringLiteral("Can’t make file \"%1\" into type alias.").arg(path));
}

AppleScript::Result noWindow()
{
    return SimAppleScript::failure(AppleScript::errAENoSuchObject, QStringLiteral("Can’t get Finder window 1."));
}

// The result of statements that change something but return no value.
AppleScript::Result done()
{
    return AppleScript::Result{};
}

// The items Finder lists in a folder: visible ones, in Finder's order.
QStringList visibleItems(const QString& folder, bool withHidden)
{
    QDir dir(folder);
    // QDir::System keeps sockets, devices and broken links in the list. Sorting is left off
    // because Text::finderOrder() decides the order below.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& name) {
                                   return !withHidden &&
                                          (name.startsWith(QLatin1Char('.')) || FileMeta::isHidden(dir.filePath(name)));
                               }),
                names.end());
    // finderOrder() gives positions in names, not the names themselves: for the names b, a the
    // order 1, 0 lists a first. Each name becomes a full path here.
    QStringList ordered;
    for (qsizetype index : Text::finderOrder(names))
        ordered.append(dir.filePath(names[index]));
    return ordered;
}

// Wraps nodes as the element values that list attributes such as windows, rows and sheets hold.
// Without nodes the result is an empty list, not an invalid QVariant.
QVariant elements(const std::vector<SimAX::NodeId>& nodes)
{
    QVariantList list;
    for (SimAX::NodeId node : nodes)
        list.append(QVariant::fromValue(Sim::instance().ax().element(node)));
    return list;
}

// Position and size are inserted last, so they replace any that the caller passed in attributes.
QVariantMap framed(const QRectF& frame, QVariantMap attributes = {})
{
    attributes.insert(AX::Attribute::position, frame.topLeft());
    attributes.insert(AX::Attribute::size, frame.size());
    return attributes;
}

} // namespace

// Starting.

void SimFinder::start(const QString& desktop, const QString& home)
{
    auto& sim = Sim::instance();
    const auto running = Workspace::shared().running(bundleId);
    // A Finder that already runs is taken over; launch() is called just when there is none.
    m_app = running ? *running : sim.workspace().launch(bundleId, QStringLiteral("Finder"));
    // The sidebar and buildColumns() compare both folders with window targets as strings, so they
    // get the same cleaning as the targets.
    m_desktop = cleaned(desktop);
    m_home = cleaned(home);
    // Set ahead of syncFocus() below, which returns at once while this is false.
    m_started = true;
    sim.ax().application(m_app.pid());
    // The handler captures this, so the object has to stay alive for as long as scripts can be
    // sent to it.
    sim.appleScript().setTellHost(bundleId, [this](const QString& statements) { return answer(statements); });
    syncFocus();
}

// Windows.

SimFinder::State* SimFinder::find(SimAX::NodeId window)
{
    // The pointer returned leads into m_windows, so it must not be kept across a call that adds,
    // erases or reorders windows.
    for (State& state : m_windows)
        if (state.window.node == window)
            return &state;
    return nullptr;
}

const SimFinder::State* SimFinder::frontState() const
{
    // Null means that no Finder window is open, so callers check before use. The Quick Look panel
    // does not count as a window here.
    return m_windows.empty() ? nullptr : &m_windows.back();
}

SimAX::NodeId SimFinder::openWindow(const QString& folder, View view)
{
    auto& ax = Sim::instance().ax();
    // Staggers new windows by 24 points and starts over after eight: with m_opened at 1 the window
    // opens at (164, 134), with m_opened at 8 it is back at (140, 110).
    const double offset = 24 * (m_opened++ % 8);
    const QRectF frame(140 + offset, 110 + offset, windowWidth, windowHeight);
    State state;
    state.window.node = ax.add(ax.application(m_app.pid()), AX::Role::window,
                               framed(frame, {{AX::Attribute::subrole, AX::Subrole::standardWindow}}));
    // An empty target stands for Recents, which has no folder on disk.
    state.window.target = folder.isEmpty() ? QString() : cleaned(folder);
    state.window.view = view;
    m_windows.push_back(state);
    // Needs the window's node with its frame in place, because rebuild() reads the position from
    // it to lay out the contents.
    rebuild(m_windows.back());
    syncFocus();
    return m_windows.back().window.node;
}

void SimFinder::closeWindow(SimAX::NodeId window)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const State& state) { return state.window.node == window; });
    if (it == m_windows.end())
        return;
    Sim::instance().ax().remove(window);
    m_windows.erase(it);
    // The window that is now last in m_windows gets the focus. If none is left and Quick Look is
    // closed, both focus attributes are cleared.
    syncFocus();
}

void SimFinder::closeAll()
{
    // Closes from front to back. The Quick Look panel is not in m_windows and stays open.
    while (!m_windows.empty())
        closeWindow(m_windows.back().window.node);
}

void SimFinder::setTarget(SimAX::NodeId window, const QString& folder)
{
    if (State* state = find(window)) {
        const QString target = folder.isEmpty() ? QString() : cleaned(folder);
        // Setting the same folder again adds no history entry. The entry added may be an empty
        // string, which records that the window showed Recents.
        if (target != state->window.target)
            state->window.history.append(state->window.target);
        state->window.target = target;
        // Selected paths belong to the folder shown before. They are dropped even if the target
        // stays the same.
        state->window.selection.clear();
        rebuild(*state);
        syncFocus();
    }
}

void SimFinder::setView(SimAX::NodeId window, View view)
{
    if (State* state = find(window)) {
        // The selection survives a change of view: the builders mark the items again from
        // window.selection.
        state->window.view = view;
        rebuild(*state);
        syncFocus();
    }
}

void SimFinder::focus(SimAX::NodeId window)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const State& state) { return state.window.node == window; });
    if (it == m_windows.end())
        return;
    // Copied first because erase() destroys the entry. Appending the copy makes this the front
    // window, and its element keeps the same node.
    State moved = *it;
    m_windows.erase(it);
    m_windows.push_back(moved);
    Sim::instance().ax().raise(window);
    syncFocus();
}

void SimFinder::moveWindow(SimAX::NodeId window, const QPointF& topLeft)
{
    if (!find(window))
        return;
    auto& ax = Sim::instance().ax();
    // Taken once, before anything moves, then added to every node that has a position: going from
    // (140, 110) to (200, 100) shifts each by (60, -10).
    const QPointF by = topLeft - ax.attribute(window, AX::Attribute::position).toPointF();
    // Every frame is in screen coordinates, so the whole tree moves, the sheet and a rename field too.
    std::function<void(SimAX::NodeId)> shift = [&](SimAX::NodeId node) {
        if (const QVariant at = ax.attribute(node, AX::Attribute::position); at.isValid())
            ax.setAttribute(node, AX::Attribute::position, at.toPointF() + by);
        for (SimAX::NodeId child : ax.children(node))
            shift(child);
    };
    shift(window);
}

std::vector<SimFinder::Window> SimFinder::windows() const
{
    // Callers get the front window first, the reverse of the stored order.
    std::vector<Window> front;
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        front.push_back(it->window);
    return front;
}

const SimFinder::Window* SimFinder::front() const
{
    // The result points into m_windows and stays valid until that list next changes.
    const State* state = frontState();
    return state ? &state->window : nullptr;
}

// The selection.

void SimFinder::select(const QStringList& paths)
{
    QStringList chosen;
    for (const QString& path : paths)
        chosen.append(cleaned(path));
    // Without a window the selection belongs to the desktop, for which no item elements are built.
    if (m_windows.empty()) {
        m_desktopSelection = chosen;
        return;
    }
    State& state = m_windows.back();
    // The rename field hangs below an item's element, and rebuild() replaces those elements, so
    // the rename ends first.
    if (state.window.renameField)
        endRename();
    state.window.selection = chosen;
    rebuild(state);
    syncFocus();
}

QStringList SimFinder::selection() const
{
    return m_windows.empty() ? m_desktopSelection : m_windows.back().window.selection;
}

QString SimFinder::currentFolder() const
{
    // Without a window the desktop is the current folder. An empty result means that the front
    // window shows Recents.
    return m_windows.empty() ? m_desktop : m_windows.back().window.target;
}

// Focus states.

SimAX::NodeId SimFinder::beginRename()
{
    if (m_windows.empty() || m_windows.back().window.selection.isEmpty())
        return 0;
    State& state = m_windows.back();
    auto& ax = Sim::instance().ax();
    // The first selected item is the one renamed. It has no element if it is not shown, for
    // example because it lies past the first shownItems entries, and then no rename starts.
    const SimAX::NodeId item = itemNode(state.window.selection.front());
    if (!item)
        return 0;
    const QVariant frame = ax.attribute(item, AX::Attribute::size);
    const QString name = QFileInfo(state.window.selection.front()).fileName();
    // The field starts with the full file name, extension included, and covers the item's whole
    // frame.
    state.window.renameField = ax.add(item, AX::Role::textField,
                                      {{AX::Attribute::value, name},
                                       {AX::Attribute::focused, true},
                                       {AX::Attribute::position, ax.attribute(item, AX::Attribute::position)},
                                       {AX::Attribute::size, frame}});
    // Lets a client write the new name into the field.
    ax.setSettable(state.window.renameField, AX::Attribute::value);
    syncFocus();
    return state.window.renameField;
}

void SimFinder::endRename()
{
    if (m_windows.empty() || !m_windows.back().window.renameField)
        return;
    // Only the field goes away; the file on disk keeps its name.
    Sim::instance().ax().remove(m_windows.back().window.renameField);
    m_windows.back().window.renameField = 0;
    syncFocus();
}

SimAX::NodeId SimFinder::openSheet()
{
    if (m_windows.empty())
        return 0;
    State& state = m_windows.back();
    // A window has at most one sheet, so a second call returns the one that is open.
    if (state.window.sheet)
        return state.window.sheet;
    auto& ax = Sim::instance().ax();
    const QPointF at = ax.attribute(state.window.node, AX::Attribute::position).toPointF();
    // Centred below the toolbar: for a window at (140, 110) the sheet starts at x = 140 + (920 -
    // 460) / 2 = 370 and y = 110 + 52 = 162.
    const QRectF frame(at.x() + (windowWidth - 460) / 2, at.y() + toolbarHeight, 460, 180);
    state.window.sheet = ax.add(state.window.node, AX::Role::sheet, framed(frame));
    const SimAX::NodeId button =
        ax.add(state.window.sheet, AX::Role::button,
               framed(QRectF(frame.right() - 100, frame.bottom() - 40, 84, 28), {{AX::Attribute::title, "Cancel"}}));
    // Cancel goes through closeSheet(), so the sheets attribute and the focus are updated along
    // with the element.
    ax.addAction(button, AX::Action::press, QStringLiteral("press"), [this] { closeSheet(); });
    // Adding the child element does not by itself fill this attribute here, so it is set by hand,
    // and closeSheet() empties it again.
    ax.setAttribute(state.window.node, AX::Attribute::sheets, elements({state.window.sheet}));
    syncFocus();
    return state.window.sheet;
}

void SimFinder::closeSheet()
{
    if (m_windows.empty() || !m_windows.back().window.sheet)
        return;
    State& state = m_windows.back();
    auto& ax = Sim::instance().ax();
    ax.remove(state.window.sheet);
    state.window.sheet = 0;
    ax.setAttribute(state.window.node, AX::Attribute::sheets, QVariantList());
    syncFocus();
}

SimAX::NodeId SimFinder::showQuickLook()
{
    auto& ax = Sim::instance().ax();
    // The application has one panel. It is independent of m_windows, so it can open without a
    // Finder window, and a second call just publishes the focus again.
    if (!m_quickLook) {
        m_quickLook = ax.add(ax.application(m_app.pid()), AX::Role::window,
                             framed(QRectF(420, 180, 640, 480), {{AX::Attribute::subrole, quickLookSubrole},
                                                                 {AX::Attribute::title, "Quick Look"}}));
        // Puts the panel on the floating layer, in keeping with syncFocus(), which lists it ahead
        // of the standard windows.
        ax.setLayer(m_quickLook, SimAX::floatingLayer);
        ax.add(m_quickLook, AX::Role::group, framed(QRectF(420, 210, 640, 450)));
    }
    syncFocus();
    return m_quickLook;
}

void SimFinder::closeQuickLook()
{
    if (!m_quickLook)
        return;
    Sim::instance().ax().remove(m_quickLook);
    m_quickLook = 0;
    syncFocus();
}

// Nodes.

SimAX::NodeId SimFinder::itemNode(const QString& path) const
{
    const State* state = frontState();
    if (!state)
        return 0;
    // items holds uncut, cleaned paths, so the argument is cleaned before the comparison. The
    // result is 0 for an item that has no element in the front window.
    const QString wanted = cleaned(path);
    for (auto it = state->built.items.rbegin(); it != state->built.items.rend(); ++it)
        if (it->first == wanted)
            return it->second;
    return 0;
}

SimAX::NodeId SimFinder::sidebarRow(const QString& title) const
{
    const State* state = frontState();
    if (!state)
        return 0;
    // Titles are those given by buildSidebar(), where the home folder appears under its own folder
    // name.
    for (const auto& [name, node] : state->built.sidebarRows)
        if (name == title)
            return node;
    return 0;
}

SimAX::NodeId SimFinder::content() const
{
    const State* state = frontState();
    return state ? state->built.content : 0;
}

std::vector<SimAX::NodeId> SimFinder::columns() const
{
    const State* state = frontState();
    return state ? state->built.columns : std::vector<SimAX::NodeId>{};
}

QPointF SimFinder::centre(SimAX::NodeId node)
{
    auto& ax = Sim::instance().ax();
    // Read from the tree at each call, so it follows a moved window. A list row at (321, 190) of
    // 739 by 24 points has its centre at (690.5, 202).
    return QRectF(ax.attribute(node, AX::Attribute::position).toPointF(),
                  ax.attribute(node, AX::Attribute::size).toSizeF())
        .center();
}

// The tree.

QString SimFinder::itemAt(const QPointF& point) const
{
    const State* state = frontState();
    if (!state)
        return {};
    // Neighbouring items share an edge and QRectF::contains() counts edges as inside, so a point
    // on the line between two rows belongs to the one built first. In column view only the target
    // folder's items are searched.
    for (const auto& [path, node] : state->built.items) {
        const QVariant position = Sim::instance().ax().attribute(node, AX::Attribute::position);
        const QVariant size = Sim::instance().ax().attribute(node, AX::Attribute::size);
        if (QRectF(position.toPointF(), size.toSizeF()).contains(point))
            return path;
    }
    return {};
}

void SimFinder::refresh()
{
    bool rebuilt = false;
    // Recents has no folder to compare. Other windows are rebuilt if the listed paths or their
    // order differ, so a file whose data alone changed leaves the elements and their nodes as they
    // are.
    for (State& state : m_windows)
        if (!state.window.target.isEmpty() && state.built.listing != visibleItems(state.window.target, m_showsHidden)) {
            rebuild(state);
            rebuilt = true;
        }
    // One call after the loop is enough because it publishes all windows. It is needed because a
    // rebuild replaces the content element that may have the focus.
    if (rebuilt)
        syncFocus();
}

void SimFinder::rebuild(State& state)
{
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId window = state.window.node;
    // Everything below the window is made afresh; the window itself and its sheet stay.
    for (SimAX::NodeId top : state.built.tops)
        ax.remove(top);
    // The field was below one of the elements just removed, so its node must not be used again.
    state.window.renameField = 0;
    // Drops the nodes of the removed elements, which itemNode(), itemAt() and syncFocus() would
    // otherwise still hand out.
    state.built = Built{};
    if (!state.window.target.isEmpty())
        state.built.listing = visibleItems(state.window.target, m_showsHidden);

    // Layout starts from where the window is now, so a rebuild after moveWindow() does not send
    // the contents back to the old place.
    const QPointF at = ax.attribute(window, AX::Attribute::position).toPointF();
    const QString& target = state.window.target;
    // The root needs a title of its own because QFileInfo gives it an empty file name.
    const QString title = target.isEmpty()               ? QStringLiteral("Recents")
                          : target == QLatin1String("/") ? QStringLiteral("Macintosh HD")
                                                         : QFileInfo(target).fileName();
    ax.setAttribute(window, AX::Attribute::title, title);
    // The folder's path as an encoded file URL, in which a space becomes %20 and an existing
    // folder ends with a slash. Recents has no document.
    ax.setAttribute(window, AX::Attribute::document,
                    target.isEmpty() ? QVariant()
                                     : QVariant(QUrl::fromLocalFile(posixPath(target)).toString(QUrl::FullyEncoded)));
    if (!state.window.sheet)
        ax.setAttribute(window, AX::Attribute::sheets, QVariantList());

    state.built.tops.push_back(
        ax.add(window, AX::Role::toolbar, framed(QRectF(at.x(), at.y(), windowWidth, toolbarHeight))));
    const QRectF body(at.x(), at.y() + toolbarHeight, windowWidth, windowHeight - toolbarHeight);
    const SimAX::NodeId split = ax.add(window, AX::Role::splitGroup, framed(body));
    // Sidebar and content hang below the split group, so the toolbar and this node are all that
    // the next rebuild has to remove.
    state.built.tops.push_back(split);
    buildSidebar(state, QRectF(body.x(), body.y(), sidebarWidth, body.height()), split);
    const QRectF area(body.x() + sidebarWidth + 1, body.y(), body.width() - sidebarWidth - 1, body.height());
    if (state.window.view == View::column)
        buildColumns(state, area, split);
    else
        buildItems(state, area, split);
    // The new toolbar and split group were added after the sheet, so it has to be raised above
    // them again.
    if (state.window.sheet)
        ax.raise(state.window.sheet);
}

void SimFinder::buildSidebar(State& state, const QRectF& frame, SimAX::NodeId parent)
{
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId scroll =
        ax.add(parent, AX::Role::scrollArea, framed(frame, {{AX::Attribute::description, "Sidebar"}}));
    const SimAX::NodeId outline =
        ax.add(scroll, AX::Role::outline, framed(frame, {{AX::Attribute::identifier, sidebarIdentifier}}));
    state.built.sidebar = outline;
    ax.add(outline, AX::Role::staticText,
           framed(QRectF(frame.x(), frame.y(), frame.width(), headerHeight), {{AX::Attribute::value, "Favorites"}}));
    const std::pair<QString, QString> places[] = {
        {QStringLiteral("Desktop"), m_desktop},
        {QStringLiteral("Documents"), m_home + QStringLiteral("/Documents")},
        {QStringLiteral("Downloads"), m_home + QStringLiteral("/Downloads")},
        {QFileInfo(m_home).fileName(), m_home},
        {QStringLiteral("Applications"), QStringLiteral("/Applications")},
    };
    // Rows start below the heading: in a sidebar at y = 162 the first row is at 190 and the second
    // at 214.
    double y = frame.y() + headerHeight;
    for (const auto& [title, path] : places) {
        const QRectF rowFrame(frame.x(), y, frame.width(), rowHeight);
        // Only an exact match marks a row: a folder inside Documents leaves the Documents row
        // unselected, and Recents selects none.
        const bool current = !state.window.target.isEmpty() && state.window.target == path;
        const SimAX::NodeId row =
            ax.add(outline, AX::Role::row, framed(rowFrame, {{AX::Attribute::selected, current}}));
        const SimAX::NodeId cell = ax.add(row, AX::Role::cell, framed(rowFrame));
        ax.add(cell, AX::Role::staticText, framed(rowFrame.adjusted(24, 0, 0, 0), {{AX::Attribute::value, title}}));
        state.built.sidebarRows.emplace_back(title, row);
        // Pairs the row with its folder, so that a row can be traced back to the place it stands
        // for.
        state.built.sidebarPlaces.emplace_back(row, path);
        y += rowHeight;
    }
}

SimAX::NodeId SimFinder::buildRow(State& state, SimAX::NodeId parent, const QString& path, const QRectF& frame,
                                  bool selected)
{
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId row = ax.add(parent, AX::Role::row, framed(frame, {{AX::Attribute::selected, selected}}));
    const SimAX::NodeId cell = ax.add(row, AX::Role::cell, framed(frame));
    ax.add(cell, AX::Role::image, framed(QRectF(frame.x() + 4, frame.y() + 4, 16, 16)));
    ax.add(cell, AX::Role::textField,
           framed(frame.adjusted(24, 0, 0, 0), {{AX::Attribute::value, QFileInfo(path).fileName()}}));
    // Registers the row for itemNode() and itemAt(). buildColumns() relies on exactly one entry
    // being added per call, since it takes the last one off again for the other columns.
    state.built.items.emplace_back(path, row);
    return row;
}

void SimFinder::buildItems(State& state, const QRectF& frame, SimAX::NodeId parent)
{
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId scroll = ax.add(parent, AX::Role::scrollArea, framed(frame));
    // Recents has nothing to list, so its pane stays empty.
    const QStringList items =
        state.window.target.isEmpty() ? QStringList() : visibleItems(state.window.target, m_showsHidden);
    const QStringList& selection = state.window.selection;
    if (state.window.view == View::list) {
        const SimAX::NodeId outline = ax.add(scroll, AX::Role::outline, framed(frame));
        state.built.content = outline;
        std::vector<SimAX::NodeId> rows;
        double y = frame.y() + headerHeight;
        // The limit applies to elements, not to the selection: a selected item past it stays in
        // window.selection without a row.
        for (const QString& path : items.mid(0, shownItems)) {
            rows.push_back(buildRow(state, outline, path, QRectF(frame.x(), y, frame.width(), rowHeight),
                                    selection.contains(path)));
            y += rowHeight;
        }
        // Scrolling is not modelled, so every row built also counts as visible, although the pane
        // has room for (508 - 28) / 24 = 20 of them.
        ax.setAttribute(outline, AX::Attribute::rows, elements(rows));
        ax.setAttribute(outline, AX::Attribute::visibleRows, elements(rows));
        return;
    }
    const SimAX::NodeId list = ax.add(scroll, AX::Role::list, framed(frame));
    state.built.content = list;
    // At least one, because the position below divides by this number.
    const int perLine = std::max(1, int(frame.width() / iconCell));
    int index = 0;
    for (const QString& path : items.mid(0, shownItems)) {
        const QRectF cell(frame.x() + (index % perLine) * iconCell, frame.y() + (index / perLine) * iconCell, iconCell,
                          iconCell);
        const SimAX::NodeId icon = ax.add(list, AX::Role::icon,
                                          framed(cell, {{AX::Attribute::title, QFileInfo(path).fileName()},
                                                        {AX::Attribute::selected, selection.contains(path)}}));
        state.built.items.emplace_back(path, icon);
        ++index;
    }
}

void SimFinder::buildColumns(State& state, const QRectF& frame, SimAX::NodeId parent)
{
    auto& ax = Sim::instance().ax();
    const QString& target = state.window.target;
    // The columns: from the home folder down to the target when it lies inside, else the target
    // alone; then the contents of a single selected folder.
    QStringList chain;
    if (!target.isEmpty()) {
        // The added slash keeps /Users/me2 from counting as inside /Users/me. The home folder
        // itself does not match either and gets a single column in the other branch.
        if (target.startsWith(m_home + QLatin1Char('/'))) {
            // Walks up from the target, putting each parent in front: with the home /Users/me, the
            // target /Users/me/A/B gives the chain /Users/me, /Users/me/A, /Users/me/A/B. The test
            // above ensures that the walk meets m_home and ends.
            for (QString folder = target; folder != m_home; folder = QFileInfo(folder).path())
                chain.prepend(folder);
            chain.prepend(m_home);
        } else {
            chain.append(target);
        }
    }
    // Taken before a selected folder is appended, so it keeps pointing at the target's column. For
    // Recents it is -1, and then no column counts as the target's.
    const int targetColumn = int(chain.size()) - 1;
    if (state.window.selection.size() == 1 && QFileInfo(state.window.selection.front()).isDir())
        chain.append(state.window.selection.front());

    const SimAX::NodeId scroll = ax.add(parent, AX::Role::scrollArea, framed(frame));
    const SimAX::NodeId browser = ax.add(scroll, AX::Role::browser, framed(frame));
    for (int i = 0; i < chain.size(); ++i) {
        const QRectF columnFrame(frame.x() + i * columnWidth, frame.y(), columnWidth, frame.height());
        const SimAX::NodeId column = ax.add(browser, AX::Role::scrollArea, framed(columnFrame));
        // Lets a client resize the column.
        ax.setSettable(column, AX::Attribute::size);
        const SimAX::NodeId outline = ax.add(column, AX::Role::outline, framed(columnFrame));
        ax.setAttribute(column, AX::Attribute::contents, elements({outline}));
        std::vector<SimAX::NodeId> rows;
        double y = columnFrame.y();
        for (const QString& path : visibleItems(chain[i], m_showsHidden).mid(0, shownItems)) {
            // Left of the target, the next folder on the way down is marked: the column of
            // /Users/me marks A. The target's column shows the window's selection, and the column
            // of a selected folder marks nothing.
            const bool selected = i < targetColumn    ? path == chain[i + 1]
                                  : i == targetColumn ? state.window.selection.contains(path)
                                                      : false;
            const QRectF rowFrame(columnFrame.x(), y, columnWidth, rowHeight);
            const SimAX::NodeId row = buildRow(state, outline, path, rowFrame, selected);
            if (i != targetColumn)
                state.built.items.pop_back(); // only the target's items count as its items
            rows.push_back(row);
            y += rowHeight;
        }
        ax.setAttribute(outline, AX::Attribute::rows, elements(rows));
        ax.setAttribute(outline, AX::Attribute::visibleRows, elements(rows));
        state.built.columns.push_back(column);
        // Makes the target's column the content, and so the place of the focus, even if a selected
        // folder adds another column to its right.
        if (i == targetColumn)
            state.built.content = outline;
    }
}

void SimFinder::syncFocus()
{
    auto& ax = Sim::instance().ax();
    // Before start() there is no process whose attributes could be set.
    if (!m_started)
        return;
    const SimAX::NodeId app = ax.application(m_app.pid());
    std::vector<SimAX::NodeId> windows;
    if (m_quickLook)
        windows.push_back(m_quickLook);
    // The attribute lists the front window first, so m_windows is walked backwards, after the
    // Quick Look panel.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        windows.push_back(it->window.node);
    ax.setAttribute(app, AX::Attribute::windows, elements(windows));

    SimAX::NodeId focusedWindow = 0, focusedElement = 0;
    // While the panel is open it is the focused window, and no element inside a Finder window has
    // the focus.
    if (m_quickLook) {
        focusedWindow = m_quickLook;
    } else if (const State* front = frontState()) {
        focusedWindow = front->window.node;
        // A rename field goes before a sheet, and a sheet before the content.
        focusedElement = front->window.renameField ? front->window.renameField
                         : front->window.sheet     ? front->window.sheet
                                                   : front->built.content;
    }
    // An invalid QVariant stands for no focus and replaces the value from an earlier call.
    ax.setAttribute(app, AX::Attribute::focusedWindow,
                    focusedWindow ? QVariant::fromValue(ax.element(focusedWindow)) : QVariant());
    ax.setAttribute(app, AX::Attribute::focusedUIElement,
                    focusedElement ? QVariant::fromValue(ax.element(focusedElement)) : QVariant());
}

// Scripts.

std::optional<AppleScript::Result> SimFinder::answer(const QString& statements)
{
    auto& sim = Sim::instance();
    if (statements == selectionScript) {
        AppleScript::Result result;
        // Created up front, so an empty selection gives an empty list instead of a result without
        // a list.
        result.list.emplace();
        for (const QString& path : selection()) {
            // One selected item that is gone from disk fails the whole script, as the alias
            // coercion in its loop does; no partial list is returned.
            if (!present(path))
                return coercionFailure(path);
            result.list->append(posixPath(path));
        }
        return result;
    }
    if (statements == currentFolderScript) {
        if (m_windows.empty())
            return SimAppleScript::text(posixPath(m_desktop));
        const QString target = m_windows.back().window.target;
        // Recents has no path to return, so the script fails here instead of giving an empty text.
        if (target.isEmpty())
            return SimAppleScript::failure(AppleScript::errAECoercionFail,
                                           QStringLiteral("Can’t make target of Finder window 1 into type alias."));
        return SimAppleScript::text(posixPath(target));
    }
    if (statements == ensureWindow || statements == activateScript) {
        if (statements == activateScript)
            sim.workspace().bringToFront(m_app);
        // Both scripts open a window just when there is none, and it shows the home folder.
        if (m_windows.empty())
            openWindow(m_home);
        return done();
    }
    if (statements == invertScript) {
        if (m_windows.empty())
            return noWindow();
        const State& front = m_windows.back();
        if (front.window.target.isEmpty())
            return coercionFailure(QStringLiteral("Recents"));
        QStringList inverse;
        // Works from the folder's listing and not from the rows, so items past shownItems are
        // included. The list is complete before select() overwrites the selection it is computed
        // from.
        for (const QString& path : visibleItems(front.window.target, m_showsHidden))
            if (!front.window.selection.contains(path))
                inverse.append(path);
        select(inverse);
        return done();
    }
    if (statements == closeAllScript) {
        closeAll();
        return done();
    }
    if (statements == emptyTrashScript) {
        // Turns the exception into a script failure that carries its message, so the sender gets
        // an ordinary result.
        try {
            Trash::empty();
        } catch (const FileError& error) {
            return SimAppleScript::failure(-8003, QString::fromUtf8(error.what()));
        }
        return done();
    }
    if (const auto paths = SimAppleScript::match(statements, newWindowPattern)) {
        const QString path = paths->front();
        if (!present(path))
            return coercionFailure(path);
        // For a file, the window shows the folder that contains it, and the file is not selected.
        openWindow(QFileInfo(path).isDir() ? path : QFileInfo(path).path());
        sim.workspace().bringToFront(m_app);
        return done();
    }
    if (const auto paths = SimAppleScript::match(statements, setTargetPattern)) {
        // Checked before the path, so without a window the missing window is reported even if the
        // path does not exist either.
        if (m_windows.empty())
            return noWindow();
        const QString path = paths->front();
        if (!present(path))
            return coercionFailure(path);
        // As with a new window, a file leads to its folder. The front window's selection is
        // cleared on the way.
        setTarget(m_windows.back().window.node, QFileInfo(path).isDir() ? path : QFileInfo(path).path());
        return done();
    }
    if (const auto paths = SimAppleScript::match(statements, printPattern)) {
        if (!present(paths->front()))
            return coercionFailure(paths->front());
        // Printing is recorded as a path in m_printed and has no other effect here.
        m_printed.append(cleaned(paths->front()));
        return done();
    }
    if (const auto paths = SimAppleScript::match(statements, selectBackPattern)) {
        if (m_windows.empty())
            return done();
        // The checks below keep the order of the script's lines: another target folder ends it
        // quietly before the second path is looked at.
        const QString current = paths->at(0), previous = paths->at(1);
        if (!present(current))
            return coercionFailure(current);
        // The script's path may end with a slash, while the stored target is cleaned, so it is
        // cleaned before the comparison.
        if (m_windows.back().window.target != cleaned(current))
            return done();
        if (!present(previous))
            return coercionFailure(previous);
        // A selection made in the meantime is kept; the earlier item is selected just when nothing
        // is.
        if (m_windows.back().window.selection.isEmpty())
            select({previous});
        return done();
    }
    // No value means that the statements were not recognised, which is different from a recognised
    // script that failed.
    return std::nullopt;
}

} // namespace plat
