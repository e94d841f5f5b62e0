/*
 * Shows the simulated Mac's main display in a window and turns the mouse and keyboard input it
 * gets into input for that Mac. While the window is visible a timer calls `refresh`, which
 * compares a signature of the simulated state with the last one drawn and makes a new picture only
 * when they differ; `paintEvent` just scales that picture to fit. Input goes the other way: view
 * points become screen points, events are injected, and a left press that no tap took then acts on
 * the Dock or a window and may begin a drag.
 */
#include "platform/SimulatedMacView.h"

#include "platform/AX.h"
#include "platform/AppIcons.h"
#include "platform/KeyCodes.h"
#include "platform/Screens.h"
#include "platform/Sim.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

namespace plat {

namespace {

// How often an open window looks for changes; drawing happens only when something changed.
constexpr double lookInterval = 0.25;
constexpr double dockTile = 52;  // points
constexpr double dockGap = 8;    // points
constexpr double dockBottom = 6; // points above the display's bottom edge

// Gives an invalid `RunningApp` when no running application has this pid, so callers check
// `isValid()` before using it.
RunningApp appOf(qint64 pid)
{
    for (const RunningApp& app : Workspace::shared().runningApplications())
        if (app.pid() == pid)
            return app;
    return {};
}

void drawDock(QPainter& painter, const std::vector<SimulatedMacView::Tile>& tiles)
{
    if (tiles.empty())
        return;
    // Spans the first to the last tile, so the tiles must come in left-to-right order. The margin
    // is 8 points at the sides and top and 4 below: two tiles cover 112 by 52 points and their
    // shelf 128 by 64.
    const QRectF shelf = QRectF(tiles.front().frame.topLeft(), tiles.back().frame.bottomRight())
                             .adjusted(-dockGap, -dockGap, dockGap, dockGap / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
    painter.setBrush(QColor(235, 235, 240, 170));
    painter.drawRoundedRect(shelf, 16, 16);
    const auto front = Workspace::shared().frontmostApplication();
    for (const auto& tile : tiles) {
        // Only the icon of a hidden application is faded; opacity goes back to full before its dot
        // is drawn.
        painter.setOpacity(tile.app.isHidden() ? 0.45 : 1);
        AppIcons::forApplication(tile.app.bundleIdentifier(), tile.app.localizedName())
            .paint(&painter, tile.frame.toRect());
        painter.setOpacity(1);
        painter.setPen(Qt::NoPen);
        // Every tile is a running application; the frontmost one's dot is darker.
        painter.setBrush(front && *front == tile.app ? QColor(30, 30, 30) : QColor(90, 90, 90, 150));
        painter.drawEllipse(QPointF(tile.frame.center().x(), tile.frame.bottom() + 3.5), 2, 2);
    }
    painter.restore();
}

} // namespace

SimulatedMacView::SimulatedMacView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Simulated Mac"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(480, 320);
    // Opens at three quarters of the main display's size: 1440 by 900 points gives a window of
    // 1080 by 675.
    const Screen& main = Screens::shared().main();
    resize(int(main.frame.width() * 0.75), int(main.frame.height() * 0.75));
}

namespace {
// The `QPointer` turns null by itself when the window is deleted, so no caller is left with a
// dangling pointer after it closes.
QPointer<SimulatedMacView>& shownWindow()
{
    static QPointer<SimulatedMacView> window;
    return window;
}
} // namespace

void SimulatedMacView::present()
{
    QPointer<SimulatedMacView>& window = shownWindow();
    // Closing deletes the window, so the next call makes a new one; a window that is still there
    // is only brought forward.
    if (!window) {
        window = new SimulatedMacView;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

std::vector<SimulatedMacView::Tile> SimulatedMacView::dockTiles()
{
    std::vector<RunningApp> apps;
    // This process is left out of its own simulated Dock, as are background applications and ones
    // that have ended.
    for (const RunningApp& app : Workspace::shared().runningApplications())
        if (app.activationPolicy() == ActivationPolicy::regular && !app.isCurrent() && !app.isTerminated())
            apps.push_back(app);
    const QRectF display = Screens::flipped(Screens::shared().main().frame);
    // Three applications take 3 * 52 + 2 * 8 = 172 points. The empty case is kept apart because
    // `size()` is unsigned and 0 - 1 would wrap to a huge number.
    const double width = apps.size() * dockTile + (apps.empty() ? 0 : (apps.size() - 1) * dockGap);
    double x = display.center().x() - width / 2;
    // Leaves room for the shelf's 4 points below the tiles, so the shelf, not the tile, ends 6
    // points above the edge. On a display 900 points high the tile spans 838 to 890 and the shelf
    // ends at 894.
    const double y = display.bottom() - dockBottom - dockGap / 2 - dockTile;
    std::vector<Tile> tiles;
    for (const RunningApp& app : apps) {
        tiles.push_back({app, QRectF(x, y, dockTile, dockTile)});
        x += dockTile + dockGap;
    }
    return tiles;
}

QRectF SimulatedMacView::displayRect() const
{
    const QSizeF display = Screens::shared().main().frame.size();
    if (display.isEmpty())
        return rect();
    // Keeps the display's proportions and centres it. A 1440 by 900 display in a 1080 by 800 view
    // is shown at 1080 by 675, with a band of 62.5 above and below.
    const QSizeF fitted = display.scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

// Takes off the band around the picture, then scales up. With the 1440 by 900 display at the
// origin and shown at (0, 62.5) in 1080 by 675, the view point (540, 400) becomes (720, 450).
// Nothing is clamped: a point in the bands lands outside the display.
QPointF SimulatedMacView::toScreen(const QPointF& viewPoint) const
{
    const QRectF shown = displayRect();
    const QRectF display = Screens::flipped(Screens::shared().main().frame);
    return display.topLeft() + QPointF((viewPoint.x() - shown.left()) * display.width() / shown.width(),
                                       (viewPoint.y() - shown.top()) * display.height() / shown.height());
}

// The inverse of `toScreen`; both must use the same two rectangles, or drawing positions and
// clicks drift apart.
QPointF SimulatedMacView::fromScreen(const QPointF& screenPoint) const
{
    const QRectF shown = displayRect();
    const QRectF display = Screens::flipped(Screens::shared().main().frame);
    return shown.topLeft() + QPointF((screenPoint.x() - display.left()) * shown.width() / display.width(),
                                     (screenPoint.y() - display.top()) * shown.height() / display.height());
}

QPoint SimulatedMacView::onDesktop(const QPointF& screenPoint)
{
    const SimulatedMacView* window = shownWindow();
    // With no visible window there is no picture to map into, so the simulated coordinates are
    // used directly, rounded to whole points.
    if (!window || !window->isVisible() || window->displayRect().isEmpty())
        return screenPoint.toPoint();
    return window->mapToGlobal(window->fromScreen(screenPoint)).toPoint();
}

SimulatedMacView::Signature SimulatedMacView::signature()
{
    auto& sim = Sim::instance();
    QList<qint64> running, hidden;
    for (const RunningApp& app : Workspace::shared().runningApplications()) {
        running.append(app.pid());
        if (app.isHidden())
            hidden.append(app.pid());
    }
    const auto front = Workspace::shared().frontmostApplication();
    // Holds whatever decides if the picture is drawn again: a change that alters none of these
    // values stays unseen until one of them changes. 0 stands for no frontmost application. The
    // lists compare in order, so a reordering counts as a change too.
    return {sim.ax().revision(), sim.windows().contentRevision(), front ? front->pid() : 0, running, hidden};
}

void SimulatedMacView::refresh()
{
    // Finder follows its folders as on a Mac: a file made by a tool shows in its window.
    Sim::instance().finder().refresh();
    // Taken after Finder's refresh so that changes made there can count in this comparison instead
    // of waiting for the next look.
    const Signature now = signature();
    if (m_drawn && *m_drawn == now)
        return;
    m_drawn = now;
    const Screen& main = Screens::shared().main();
    m_frame = Screens::shared().pixels(main.displayId);
    if (!m_frame.isNull()) {
        QPainter painter(&m_frame);
        const QRectF display = Screens::flipped(main.frame);
        // The image is in pixels while Dock tiles are in screen points. A point has the display's
        // origin subtracted first and is then scaled: at scale 2 with the origin at (0, 0), a tile
        // at (634, 838) is drawn at pixel (1268, 1676).
        painter.scale(main.scale, main.scale);
        painter.translate(-display.topLeft());
        drawDock(painter, dockTiles());
    }
    update();
}

void SimulatedMacView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 24, 26));
    // Without a picture, only the dark background is shown.
    if (m_frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(displayRect(), m_frame);
}

void SimulatedMacView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Draws at once, so the window does not stay empty until the timer first fires.
    refresh();
    m_look.start(lookInterval, Repeat::repeating, [this] { refresh(); });
}

void SimulatedMacView::hideEvent(QHideEvent* event)
{
    // A hidden window does no looking; `showEvent` catches up when it comes back.
    m_look.stop();
    QWidget::hideEvent(event);
}

// Callers let only the left and right buttons through, so a button that is not the right one
// counts as the left. The simulated pointer is moved first, so it is already at the click's place
// when taps see the event.
bool SimulatedMacView::injectMouse(QMouseEvent* event, bool down)
{
    const QPointF point = toScreen(event->position());
    Sim::instance().pointer().moveTo(point);
    Event input;
    const bool right = event->button() == Qt::RightButton;
    input.type = right ? (down ? EventType::rightMouseDown : EventType::rightMouseUp)
                       : (down ? EventType::leftMouseDown : EventType::leftMouseUp);
    input.buttonNumber = right ? 1 : 0;
    input.clickState = 1;
    input.location = point;
    input.flags = KeyCodes::flagsFromQt(event->modifiers());
    // False: a tap took the click, the window server never sees it.
    return Sim::instance().events().inject(input);
}

void SimulatedMacView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // A press taken by a tap must not raise, select or drag anything either.
    if (!injectMouse(event, true))
        return;
    // A right press is only injected; it neither changes the front window nor begins a drag.
    if (event->button() == Qt::LeftButton)
        click(toScreen(event->position()), event);
    refresh();
}

void SimulatedMacView::click(const QPointF& point, QMouseEvent* event)
{
    auto& sim = Sim::instance();
    // The Dock is drawn over the windows, so its tiles are tested first and a hit ends the click
    // there.
    for (const Tile& tile : dockTiles())
        if (tile.frame.contains(point)) {
            sim.workspace().bringToFront(tile.app); // unhides it too
            // As the Dock does, the application's windows come in front of the others, in their order.
            auto& ax = sim.ax();
            for (const SimAX::NodeId window : ax.children(ax.application(tile.app.pid())))
                sim.windows().isOpen(window) ? sim.windows().raise(window) : ax.raise(window);
            return;
        }
    // 0 means no window is under the point; the click then leaves the front application as it is.
    const quint64 window = sim.screens().windowAt(point);
    if (!window)
        return;
    const RunningApp app = appOf(sim.ax().owner(window));
    // A window whose owner is not a running application can still be raised below, but there is no
    // application to bring forward.
    if (app.isValid())
        sim.workspace().bringToFront(app);
    auto& finder = sim.finder();
    // Finder's windows go through Finder's own model, which also keeps the selection and the
    // folder shown.
    if (finder.isStarted() && app == finder.app()) {
        finder.focus(window);
        const QString item = finder.itemAt(point);
        if (!item.isEmpty()) {
            QStringList selection = finder.selection();
            if (event->modifiers() & Qt::MetaModifier) // ⌘
                selection.contains(item) ? void(selection.removeAll(item)) : selection.append(item);
            else
                selection = {item};
            finder.select(selection);
        } else if (const QString place = finder.placeAt(point);
                   !place.isEmpty() && !(event->modifiers() & Qt::MetaModifier) && QFileInfo(place).isDir()) {
            finder.setTarget(window, place); // ⌘-click opens it in a new window instead, as Finder's own
        }
    } else if (sim.windows().isOpen(window)) {
        sim.windows().raise(window);
    } else {
        sim.ax().raise(window);
    }
    // Windows move by their title bar.
    const QPointF corner = sim.ax().attribute(window, AX::Attribute::position).toPointF();
    const bool movable = sim.windows().isOpen(window) || (finder.isStarted() && app == finder.app());
    if (movable && point.y() - corner.y() < SimWindows::titleBarHeight) {
        m_dragged = window;
        // Remembers where in the window the pointer took hold, so the window does not jump to the
        // pointer. A corner at (100, 80) pressed at (130, 90) gives (30, 10); moving to (200, 150)
        // then puts the corner at (170, 140).
        m_grab = point - corner;
    }
}

void SimulatedMacView::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls the page of the window under the pointer: a notch is 40 points.
    auto& windows = Sim::instance().windows();
    const quint64 window = Sim::instance().screens().windowAt(toScreen(event->position()));
    const SimWindows::Content* content = window ? windows.content(window) : nullptr;
    if (!content || content->page.isNull())
        return;
    // Trackpads may report pixels, which are used as they are. Otherwise a notch of 120 angle
    // units gives 120 / 3 = 40 points. Turning the wheel up gives a positive delta and lowers the
    // offset, from 100 to 60 for one notch.
    const double delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 3.0 : event->pixelDelta().y();
    windows.scrollPage(window, content->pageOffset - delta);
    refresh();
}

void SimulatedMacView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragged)
        return;
    auto& sim = Sim::instance();
    const QPointF corner = toScreen(event->position()) - m_grab;
    // Looked up on each move because the window can close in mid-drag. One that is not open in
    // `windows()` but still exists can only be Finder's, as `click` starts drags for these two
    // kinds; if it is gone, the drag is dropped.
    if (sim.windows().isOpen(m_dragged)) {
        sim.windows().setFrame(m_dragged, QRectF(corner, sim.windows().frame(m_dragged).size()));
    } else if (sim.ax().exists(m_dragged)) {
        sim.finder().moveWindow(m_dragged, corner);
    } else {
        m_dragged = 0;
        return;
    }
    refresh();
}

void SimulatedMacView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing any button ends the drag, even one whose release is not injected.
    m_dragged = 0;
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        injectMouse(event, false);
    refresh();
}

// Qt sends this in place of the second press, after the first click was handled as a normal press
// and release. That first press has normally focused the Finder window, so `front()` is the one
// clicked. Folders open in that same window; files are left alone.
void SimulatedMacView::mouseDoubleClickEvent(QMouseEvent* event)
{
    auto& finder = Sim::instance().finder();
    const QPointF point = toScreen(event->position());
    if (event->button() != Qt::LeftButton || !finder.isStarted() || !finder.front())
        return;
    const QString item = finder.itemAt(point);
    if (!item.isEmpty() && QFileInfo(item).isDir())
        finder.setTarget(finder.front()->node, item);
    refresh();
}

void SimulatedMacView::keyPressEvent(QKeyEvent* event)
{
    const auto code = KeyCodes::fromKeyEvent(*event);
    // A key with no Mac key code cannot be injected, so Qt's default handling gets it.
    if (!code)
        return QWidget::keyPressEvent(event);
    Event input;
    input.type = EventType::keyDown;
    input.keyCode = *code;
    input.flags = KeyCodes::flagsFromQt(event->modifiers());
    input.autorepeat = event->isAutoRepeat();
    // The Qt key event carries no position, so the simulated pointer's is used.
    input.location = Sim::instance().pointer().location();
    Sim::instance().events().inject(input);
    refresh();
}

void SimulatedMacView::keyReleaseEvent(QKeyEvent* event)
{
    const auto code = KeyCodes::fromKeyEvent(*event);
    // Follows the same rule as a press: without a key code the release goes to Qt.
    if (!code)
        return QWidget::keyReleaseEvent(event);
    Event input;
    input.type = EventType::keyUp;
    input.keyCode = *code;
    input.flags = KeyCodes::flagsFromQt(event->modifiers());
    input.location = Sim::instance().pointer().location();
    Sim::instance().events().inject(input);
    refresh();
}

} // namespace plat
