/*
 * Builds ready-made Accessibility scenes in the shared simulator: a Dock, an application's menu
 * bar and Mission Control, plus a second display added to the simulated screens. The builders hang
 * nodes under an application's element and return their ids, so the returned structs are handles
 * into the shared tree and do not follow later changes to it. Positions are worked out in top-left
 * coordinates, from the flipped frame of the main screen where its place matters. A `Dock` must
 * come from `dock` before `dockFolder` can extend it, and `closeMissionControl` needs the result
 * of `missionControl`.
 */
#include "platform/sim/WindowScenes.h"

#include "platform/AX.h"
#include "platform/Process.h"
#include "platform/Sim.h"

#include <QUrl>
#include <QVersionNumber>

#include <algorithm>

namespace plat::scene {

Dock dock(const std::vector<RunningApp>& apps)
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    Dock built;
    // Goes through `SimDock`, so a Dock that already runs is reused. The list node is new on each
    // call.
    built.app = sim.dock().start();
    const QRectF screen = Screens::flipped(Screens::shared().main().frame);
    // Eight points of margin on each side of the row: three apps give 3 * 56 + 16 = 184, with
    // items at offsets 8, 64 and 120. An empty Dock keeps the width of one item, 72, so its list
    // never has an empty frame.
    const double width = dockItemWidth * double(std::max<std::size_t>(apps.size(), 1)) + 16;
    const QPointF origin(screen.center().x() - width / 2, screen.bottom() - dockHeight);
    built.list = ax.add(ax.application(built.app.pid()), QStringLiteral("AXList"),
                        {{AX::Attribute::position, origin}, {AX::Attribute::size, QSizeF(width, dockHeight)}});
    ax.setLayer(built.list, SimAX::dockLayer);
    double x = origin.x() + 8;
    for (const RunningApp& app : apps) {
        const SimAX::NodeId item = ax.add(built.list, QStringLiteral("AXDockItem"),
                                          {{AX::Attribute::subrole, QStringLiteral("AXApplicationDockItem")},
                                           {AX::Attribute::title, app.localizedName()},
                                           {AX::Attribute::position, QPointF(x, origin.y() + 4)},
                                           {AX::Attribute::size, QSizeF(dockItemWidth, dockHeight - 8)}});
        // An app without a bundle path gets no "AXURL" at all, so readers must cope with its
        // absence. The trailing slash makes the URL name a folder, which a bundle is.
        if (const QString path = app.bundlePath(); !path.isEmpty())
            ax.setAttribute(item, QStringLiteral("AXURL"), QUrl::fromLocalFile(path + QLatin1Char('/')));
        ax.addAction(item, AX::Action::press, QStringLiteral("press"));
        built.items.push_back(item);
        x += dockItemWidth;
    }
    return built;
}

// Takes the next free slot by counting `dock.items`, so the new node must be appended there or a
// second folder would land on the first. With three items already present it starts at offset 8 +
// 3 * 56 = 176. `macPath` must not end in a slash, because the title is whatever follows the last
// one.
SimAX::NodeId dockFolder(Dock& dock, const QString& macPath)
{
    auto& ax = Sim::instance().ax();
    const QPointF listOrigin = ax.attribute(dock.list, AX::Attribute::position).toPointF();
    const double x = listOrigin.x() + 8 + dockItemWidth * double(dock.items.size());
    const SimAX::NodeId item = ax.add(dock.list, QStringLiteral("AXDockItem"),
                                      {{AX::Attribute::subrole, QStringLiteral("AXFolderDockItem")},
                                       {AX::Attribute::title, macPath.section(QLatin1Char('/'), -1)},
                                       {QStringLiteral("AXURL"), QUrl::fromLocalFile(macPath + QLatin1Char('/'))},
                                       {AX::Attribute::position, QPointF(x, listOrigin.y() + 4)},
                                       {AX::Attribute::size, QSizeF(dockItemWidth, dockHeight - 8)}});
    ax.addAction(item, AX::Action::press, QStringLiteral("press"));
    dock.items.push_back(item);
    return item;
}

MenuBar menuBar(const RunningApp& app, const QStringList& titles)
{
    auto& ax = Sim::instance().ax();
    const Screen& main = Screens::shared().main();
    // On a screen whose top safe area is taller than the menu bar, the bar fills that whole area.
    const double height = std::max(main.menuBarHeight, main.safeAreaTop);
    MenuBar built;
    built.bar =
        ax.add(ax.application(app.pid()), AX::Role::menuBar,
               {{AX::Attribute::position, QPointF(0, 0)}, {AX::Attribute::size, QSizeF(main.frame.width(), height)}});
    ax.setLayer(built.bar, SimAX::menuBarLayer);
    double x = 40; // after the Apple menu
    for (const QString& title : titles) {
        // Width is estimated from the number of characters, not measured: "File" takes 16 + 4 * 8
        // = 48 points, so as the first title it spans 40 to 88 and the next starts at 88.
        const double width = 16 + 8 * double(title.size());
        const SimAX::NodeId item = ax.add(built.bar, AX::Role::menuBarItem,
                                          {{AX::Attribute::title, title},
                                           {AX::Attribute::position, QPointF(x, 0)},
                                           {AX::Attribute::size, QSizeF(width, height)}});
        ax.addAction(item, AX::Action::press, QStringLiteral("press"));
        built.items.push_back(item);
        x += width;
    }
    return built;
}

MissionControl missionControl(const std::vector<MissionThumbnail>& thumbnails, int spaces, ThumbnailGrouping grouping)
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    // This one flag decides the owning application, the depth of the tree and the meaning of a
    // Space button's position, so the three always agree.
    const bool modern = Process::systemVersion() >= QVersionNumber(27);
    const QString ownerId = modern ? QStringLiteral("com.apple.WindowManager") : QStringLiteral("com.apple.dock");
    MissionControl shown;
    const auto running = Workspace::shared().running(ownerId);
    // An owner that already runs is reused. Otherwise it is launched as an accessory application,
    // since neither owner is a regular one.
    shown.owner =
        running ? *running
                : sim.workspace().launch(ownerId, modern ? QStringLiteral("WindowManager") : QStringLiteral("Dock"),
                                         ActivationPolicy::accessory);
    SimAX::NodeId parent = ax.application(shown.owner.pid());
    // The older tree has an extra "mc" group between the application and the display, and that
    // group becomes the root. In the newer tree the display itself is the root, set once it exists
    // below.
    if (!modern) {
        parent = ax.add(parent, AX::Role::group, {{AX::Attribute::identifier, QStringLiteral("mc")}});
        shown.root = parent;
    }
    const QRectF screen = Screens::flipped(Screens::shared().main().frame);
    shown.display = ax.add(parent, AX::Role::group,
                           {{AX::Attribute::identifier, QStringLiteral("mc.display")},
                            {AX::Attribute::position, screen.topLeft()},
                            {AX::Attribute::size, screen.size()}});
    ax.setLayer(shown.display, SimAX::statusLayer + 1);
    if (modern)
        shown.root = shown.display;
    const SimAX::NodeId bar =
        ax.add(shown.display, AX::Role::group, {{AX::Attribute::identifier, QStringLiteral("mc.spaces")}});
    const SimAX::NodeId list =
        ax.add(bar, AX::Role::list, {{AX::Attribute::identifier, QStringLiteral("mc.spaces.list")}});
    for (int index = 0; index < spaces; ++index) {
        // Buttons repeat every 180 points, the width of 160 plus a gap of 20. The second has its
        // corner at (220, 10), and reports (300, 55) when positions are centres.
        const QRectF frame = firstSpaceButton.translated(index * (firstSpaceButton.width() + 20), 0);
        const SimAX::NodeId button = ax.add(list, AX::Role::button,
                                            {{AX::Attribute::title, QStringLiteral("Desktop %1").arg(index + 1)},
                                             {AX::Attribute::position, modern ? frame.center() : frame.topLeft()},
                                             {AX::Attribute::size, frame.size()}});
        // The action captures the node id by value and looks the tree up when it runs, as this
        // function has returned by then. The removed id stays in the caller's `spaces`.
        ax.addAction(button, QStringLiteral("AXRemoveDesktop"), QStringLiteral("remove desktop"),
                     [button] { Sim::instance().ax().remove(button); });
        shown.spaces.push_back(button);
    }
    // Direct thumbnails become siblings of the Spaces bar under the display; grouped ones go one
    // level deeper.
    SimAX::NodeId holder = shown.display;
    if (grouping == ThumbnailGrouping::grouped) {
        shown.windows =
            ax.add(shown.display, AX::Role::group, {{AX::Attribute::identifier, QStringLiteral("mc.windows")}});
        holder = shown.windows;
    }
    for (const MissionThumbnail& thumbnail : thumbnails) {
        const SimAX::NodeId node = ax.add(holder, AX::Role::button,
                                          {{AX::Attribute::identifier, thumbnail.identifier},
                                           {AX::Attribute::title, thumbnail.title},
                                           {AX::Attribute::position, thumbnail.frame.topLeft()},
                                           {AX::Attribute::size, thumbnail.frame.size()},
                                           {AX::Attribute::focused, false}});
        // Starts unfocused but settable, so the program can move the focus to a thumbnail without
        // pressing it.
        ax.setSettable(node, AX::Attribute::focused);
        ax.addAction(node, AX::Action::press, QStringLiteral("open"));
        shown.thumbnails.push_back(node);
    }
    return shown;
}

// Removes only the root element and does not quit the owner, so a later `missionControl` finds it
// running and reuses it.
void closeMissionControl(const MissionControl& shown)
{
    Sim::instance().ax().remove(shown.root);
}

Screen secondDisplay(const QRectF& frame, quint32 displayId)
{
    Screen screen;
    screen.displayId = displayId;
    screen.name = QStringLiteral("External Display %1").arg(displayId);
    screen.frame = frame;
    screen.menuBarHeight = 24;
    // The frame has its origin at the bottom left, so the rectangle's far vertical edge is the top
    // of the display, where the menu bar sits. A height of 1080 leaves 1056 visible, with the
    // origin unchanged.
    screen.visibleFrame = frame.adjusted(0, 0, 0, -screen.menuBarHeight);
    screen.scale = 1;
    // The id is padded to twelve decimal digits, so display 2 ends in 000000000002 and different
    // ids give different identifiers.
    screen.uuid = QStringLiteral("6B3F2E10-5D1C-4E8A-9A41-%1").arg(displayId, 12, 10, QLatin1Char('0'));
    Sim::instance().screens().add(screen);
    return screen;
}

} // namespace plat::scene
