#pragma once

#include "platform/AppleScript.h"
#include "platform/Event.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plat {

// The simulated Finder: windows on real folders in icon, list or column view, the selection in the
// order it was made, the front window's folder (the Desktop without a window), the sidebar, sheets,
// the Quick Look panel and the rename field, all kept in its accessibility tree; and the answers to
// the scripts the program sends it. Started by `scene::finder()`; paths are local paths.
class SimFinder {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.finder");
    enum class View { icon, list, column };

    // One window, front first in `windows()`. Its accessibility node stays while it is open.
    struct Window {
        SimAX::NodeId node = 0;
        QString target; // the folder shown; empty for a place without a folder (Recents)
        View view = View::column;
        QStringList selection; // in the order selected
        SimAX::NodeId sheet = 0;
        SimAX::NodeId renameField = 0;
        QStringList history; // folders shown before, for Back (most recent last)
    };

    // Finder runs (launched when it does not) with its Desktop; answers scripts from now on.
    void start(const QString& desktop, const QString& home);
    bool isStarted() const { return m_started; }
    RunningApp app() const { return m_app; }
    QString desktop() const { return m_desktop; }
    QString home() const { return m_home; }

    // Windows. A new window comes to the front; an empty target opens a place without a folder.
    SimAX::NodeId openWindow(const QString& folder, View view = View::column);
    void closeWindow(SimAX::NodeId window);
    void closeAll();
    void setTarget(SimAX::NodeId window, const QString& folder);
    void setView(SimAX::NodeId window, View view);
    // The window comes to the front.
    void focus(SimAX::NodeId window);
    // The window and everything in it move so that its top-left corner is at `topLeft`, as the
    // person drags it by its title bar.
    void moveWindow(SimAX::NodeId window, const QPointF& topLeft);
    std::vector<Window> windows() const;
    const Window* front() const;

    // The selection of the front window, or of the Desktop when no window is open.
    void select(const QStringList& paths);
    QStringList selection() const;
    // The folder the front window shows, or the Desktop.
    QString currentFolder() const;

    // The first selected item of the front window gets a focused rename field; ends with `endRename`.
    SimAX::NodeId beginRename();
    void endRename();
    // A sheet on the front window (as a Get Info or a conflict dialog would open), focused.
    SimAX::NodeId openSheet();
    void closeSheet();
    // The Quick Look panel, in front of the windows and focused.
    SimAX::NodeId showQuickLook();
    void closeQuickLook();

    // Nodes of the front window's tree, for hit tests and reads: an item's row or icon (0: none shown),
    // a sidebar row by its title, the view's focusable element, the columns of a column view.
    SimAX::NodeId itemNode(const QString& path) const;
    SimAX::NodeId sidebarRow(const QString& title) const;
    SimAX::NodeId content() const;
    std::vector<SimAX::NodeId> columns() const;
    // The centre of a node's frame, top-left coordinates.
    static QPointF centre(SimAX::NodeId node);

    // Journal: files printed, in order.
    const QStringList& printed() const { return m_printed; }
    // Journal: files opened with ⌘O, in order.
    const QStringList& opened() const { return m_openedFiles; }

    // Finder's answer to input that reached the system while it is the frontmost application: its
    // shortcuts (⌘C, ⌘V, ⌥⌘V, ⌘O, ⌘T, ⌘W, ⌘[, ⌘↑, ⌘⌫, ⇧⌘., Return, Escape) and a ⌘-click on a
    // place of the sidebar. True when Finder was frontmost: the key was its own (⌘Q does not quit it).
    bool reach(const Event& event);
    // Whether items hidden from Finder are listed (⇧⌘. switches).
    bool showsHidden() const { return m_showsHidden; }

    // A file manager's copy and paste of files: the items' file URLs go to the general pasteboard
    // (one change; none for no items), and the pasteboard's files are copied or moved into a
    // folder, a taken name left alone (the real application would ask). Answers what arrived.
    static void copyItems(const QStringList& paths);
    static QStringList pasteItems(const QString& folder, bool moving);

    // The script host: answers the statements the program sends inside a "tell" block.
    std::optional<AppleScript::Result> answer(const QString& statements);

    // The item of the front window under a point (top-left coordinates), as a path; empty for none.
    QString itemAt(const QPointF& point) const;
    // The folder of the front window's sidebar place under a point; empty for none.
    QString placeAt(const QPointF& point) const;

    // Windows whose folder lists other items than when they were drawn (a file made or removed
    // by someone else) are drawn again, as Finder follows its folders.
    void refresh();

    // The window ⇧⌘R opened on AirDrop (0 before it, or once it closed).
    SimAX::NodeId airDropWindow() const;

    void reset() { *this = SimFinder(); }

private:
    void pasteFiles(bool moving);
    void openSelection();
    void goBack();
    void goUp();
    void trashSelection();
    void openPlaceAt(const QPointF& point);

    struct Built {
        std::vector<SimAX::NodeId> tops; // the nodes below the window made for its contents
        SimAX::NodeId sidebar = 0;
        SimAX::NodeId content = 0; // what takes the focus: the list, outline or column
        std::vector<SimAX::NodeId> columns;
        std::vector<std::pair<QString, SimAX::NodeId>> items;         // path, node
        std::vector<std::pair<QString, SimAX::NodeId>> sidebarRows;   // title, node
        std::vector<std::pair<SimAX::NodeId, QString>> sidebarPlaces; // node, folder
        QStringList listing;                                          // the target's items when built
    };
    struct State {
        Window window;
        Built built;
    };

    State* find(SimAX::NodeId window);
    const State* frontState() const;
    // Rebuilds the inside of a window's tree from its state, and the application's focus.
    void rebuild(State& state);
    void syncFocus();
    void buildSidebar(State& state, const QRectF& frame, SimAX::NodeId parent);
    void buildItems(State& state, const QRectF& frame, SimAX::NodeId parent);
    void buildColumns(State& state, const QRectF& frame, SimAX::NodeId parent);
    SimAX::NodeId buildRow(State& state, SimAX::NodeId parent, const QString& path, const QRectF& frame, bool selected);

    bool m_started = false;
    RunningApp m_app;
    QString m_desktop;
    QString m_home;
    std::vector<State> m_windows; // oldest first; the last is in front
    QStringList m_desktopSelection;
    SimAX::NodeId m_quickLook = 0;
    int m_opened = 0; // windows opened so far: each new one is offset a little
    QStringList m_printed;
    QStringList m_openedFiles;
    bool m_showsHidden = false;
    SimAX::NodeId m_airDrop = 0;
};

} // namespace plat
