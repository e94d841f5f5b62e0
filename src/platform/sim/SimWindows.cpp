/*
 * Keeps a record for each window of the simulated applications and mirrors it into the
 * accessibility tree. Title-bar buttons, attribute writes, key presses and direct calls end in the
 * same few methods, which change the record first. `show` then copies one window's frame and flags
 * to its nodes, and `sync` rewrites the application's window list and focus wherever order or
 * visibility may have changed. The front-to-back order comes from a rising stamp in each record,
 * not from the position in the list.
 */
#include "platform/sim/SimWindows.h"

#include "platform/AX.h"
#include "platform/KeyCodes.h"
#include "platform/Screens.h"
#include "platform/Sim.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

const QString windowRole = QStringLiteral("AXWindow");
const QString windowsAttribute = QStringLiteral("AXWindows");
const QString focusedWindow = QStringLiteral("AXFocusedWindow");
const QString mainWindow = QStringLiteral("AXMainWindow");
const QString minimizedAttribute = QStringLiteral("AXMinimized");
const QString fullScreenAttribute = QStringLiteral("AXFullScreen");
const QString mainAttribute = QStringLiteral("AXMain");
const QString focusedAttribute = QStringLiteral("AXFocused");
const QString enabledAttribute = QStringLiteral("AXEnabled");
const QString windowAttribute = QStringLiteral("AXWindow");
const QString raiseAction = QStringLiteral("AXRaise");

// Title-bar buttons: 14-point circles 20 points apart, from the left edge of the title bar.
constexpr double buttonSide = 14;
constexpr double buttonInset = 8;
constexpr double buttonPitch = 20;
constexpr double buttonTop = 6;

// ⌘M: the Code table names only the keys several places use.
constexpr std::uint16_t keyM = 46;

SimAX& ax()
{
    return Sim::instance().ax();
}

// How far below a screen's top a title bar must stay.
double topInset(const Screen& screen)
{
    // The two insets overlap rather than add up: a 24-point menu bar on a screen with a 32-point
    // safe area gives 32.
    return std::max(screen.menuBarHeight, screen.safeAreaTop);
}

// The screen a window's centre lies on, else the main screen, top-left.
QRectF screenOf(const QRectF& window, bool visible)
{
    const auto& screens = Screens::shared().screens();
    for (const Screen& screen : screens)
        if (Screens::flipped(screen.frame).contains(window.center()))
            return Screens::flipped(visible ? screen.visibleFrame : screen.frame);
    // Reached when the centre lies on no screen, for instance after a window was moved mostly off
    // the edge.
    const Screen& main = Screens::shared().main();
    return Screens::flipped(visible ? main.visibleFrame : main.frame);
}

QString subroleOf(SimWindows::Button which, SimWindows::Green green)
{
    switch (which) {
    case SimWindows::Button::close:
        return QStringLiteral("AXCloseButton");
    case SimWindows::Button::minimize:
        return QStringLiteral("AXMinimizeButton");
    case SimWindows::Button::green:
        break;
    }
    // Only the green button's name depends on what it does; `open` uses the same name for the
    // button's subrole and for the window's attribute that points to it.
    return green == SimWindows::Green::zoom ? QStringLiteral("AXZoomButton") : QStringLiteral("AXFullScreenButton");
}

} // namespace

QPointF SimWindows::placed(const QPointF& topLeft)
{
    // Walks the screens in place: every move of a window comes here, and a drag moves one often.
    std::optional<std::pair<QRectF, double>> below;
    for (const Screen& screen : Screens::shared().screens()) {
        const QRectF frame = Screens::flipped(screen.frame);
        // The left edge counts and the right one does not, so a point on the border of two
        // adjoining screens belongs to one of them only.
        if (topLeft.x() < frame.left() || topLeft.x() >= frame.right())
            continue;
        // With a screen top at 0 and an inset of 24, a y of 10 becomes 24 and a y of 300 stays.
        if (topLeft.y() >= frame.top() && topLeft.y() < frame.bottom())
            return QPointF(topLeft.x(), std::max(topLeft.y(), frame.top() + topInset(screen)));
        // The point is above this screen. The smallest top wins, which is the first screen a
        // window would meet on its way down.
        if (topLeft.y() < frame.top() && (!below || frame.top() < below->first.top()))
            below = std::pair(frame, topInset(screen));
    }
    if (below)
        return QPointF(topLeft.x(), below->first.top() + below->second);
    // No screen lies at this point or below it in this column, so there is nothing to keep clear
    // of and the point stays as it is.
    return topLeft;
}

SimWindows::NodeId SimWindows::open(const RunningApp& app, const Description& description)
{
    State state;
    state.app = app;
    state.description = description;
    state.minimized = description.minimized;
    // A fresh stamp is higher than all those given out before, which puts the new window in front
    // of the application's others.
    state.stamp = ++m_stamp;
    QVariantMap attributes{{AX::Attribute::title, description.title},
                           {minimizedAttribute, description.minimized},
                           {fullScreenAttribute, false},
                           {mainAttribute, false},
                           {focusedAttribute, false}};
    if (!description.subrole.isEmpty())
        attributes.insert(AX::Attribute::subrole, description.subrole);
    state.node = ax().add(ax().application(app.pid()), windowRole, attributes);
    ax().setLayer(state.node, description.layer);
    ax().setOnScreen(state.node, !description.minimized);
    // The minimum is applied first, so the maximum wins if the two conflict. With the default
    // limits a 50 × 50 request becomes 120 × 80.
    const QSizeF size = description.frame.size().expandedTo(description.minSize).boundedTo(description.maxSize);
    state.frame = QRectF(placed(description.frame.topLeft()), size);
    for (const auto& [name, settable] :
         {std::pair{AX::Attribute::position, description.movable},
          std::pair{AX::Attribute::size, description.resizable}, std::pair{minimizedAttribute, description.minimizable},
          std::pair{fullScreenAttribute, description.green == Green::fullScreen}, std::pair{mainAttribute, true},
          std::pair{focusedAttribute, true}})
        ax().setSettable(state.node, name, settable);
    // The callbacks below capture the node's id, not the record: `state` is a local that is copied
    // into `m_windows`, where records move as windows open and close.
    const NodeId node = state.node;
    ax().setWriter(node, [this, node](const QString& name, const QVariant& value) { return write(node, name, value); });
    ax().addAction(node, raiseAction, QStringLiteral("raise"), [this, node] { raise(node); });
    if (description.hasButtons) {
        // In the order of the `Button` enumerators, because the loop turns its index into a
        // `Button` and `buttons` is indexed the same way.
        const bool enabled[3] = {description.closable, description.minimizable,
                                 description.green == Green::zoom || description.resizable};
        for (int i = 0; i < 3; ++i) {
            const auto which = Button(i);
            const NodeId button = ax().add(node, AX::Role::button,
                                           {{AX::Attribute::subrole, subroleOf(which, description.green)},
                                            {enabledAttribute, enabled[i]},
                                            {windowAttribute, QVariant::fromValue(ax().element(node))}});
            ax().addAction(button, AX::Action::press, QStringLiteral("press"), [this, node, which] {
                // Looked up at each press, since the window may have closed after the button was
                // made.
                const State* window = find(node);
                if (!window)
                    return;
                switch (which) {
                case Button::close:
                    if (window->description.closable)
                        close(node);
                    break;
                case Button::minimize:
                    if (window->description.minimizable)
                        setMinimized(node, true);
                    break;
                case Button::green:
                    // A zoom button enlarges the window or puts it back; otherwise the press
                    // enters or leaves full screen.
                    if (window->description.green == Green::zoom)
                        toggleZoom(node);
                    else
                        setFullScreen(node, !window->fullScreen);
                    break;
                }
            });
            state.buttons[i] = button;
            // The window names its buttons too, under their subroles.
            ax().setAttribute(node, subroleOf(which, description.green), QVariant::fromValue(ax().element(button)));
        }
    }
    // Copied only now that `buttons` is filled, because `show` places the buttons from the stored
    // record. It also writes the position and size, which the initial attributes left out.
    m_windows.push_back(state);
    show(m_windows.back());
    sync(app);
    return node;
}

void SimWindows::close(NodeId window)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const State& s) { return s.node == window; });
    if (it == m_windows.end())
        return;
    // Copied before the erase, which destroys the record that `it` points to; `sync` still needs
    // to know whose list to rewrite.
    const RunningApp app = it->app;
    m_windows.erase(it);
    ax().remove(window);
    sync(app);
}

void SimWindows::raise(NodeId window)
{
    State* state = find(window);
    if (!state)
        return;
    // The stamp orders the window within its application, while the call below reorders its node.
    // A minimized window stays minimized: it moves to the head of `windows`, but `focused` still
    // passes over it.
    state->stamp = ++m_stamp;
    ax().raise(window);
    sync(state->app);
}

void SimWindows::setContent(NodeId window, Content content)
{
    if (State* state = find(window)) {
        state->description.content = std::move(content);
        // Counts up even when the new content equals the old, as the two are not compared.
        ++m_contentRevision;
    }
}

double SimWindows::scrollPage(NodeId window, double offset)
{
    State* state = find(window);
    if (!state || state->description.content.page.isNull())
        return 0;
    Content& content = state->description.content;
    // A 600-point window shows 572 points of its page. With a page 1000 points high the last
    // offset is 428, so a request for 500 gives 428 and one for -10 gives 0.
    const double visible = std::max(0.0, state->frame.height() - titleBarHeight);
    // The page is measured in points, not pixels, to match the frame. A page shorter than the
    // window gives 0, which also keeps the bounds of the clamp in order.
    const double last = std::max(0.0, content.page.deviceIndependentSize().height() - visible);
    const double placed = std::clamp(offset, 0.0, last);
    // Scrolling on at either end changes nothing and so leaves the revision alone.
    if (placed != content.pageOffset) {
        content.pageOffset = placed;
        ++m_contentRevision;
    }
    return placed;
}

const SimWindows::Content* SimWindows::content(NodeId window) const
{
    const State* state = find(window);
    return state ? &state->description.content : nullptr;
}

void SimWindows::setMinimized(NodeId window, bool minimized)
{
    State* state = find(window);
    // Asking for the state the window already has must not go on: restoring a window that is not
    // minimized would otherwise raise it.
    if (!state || state->minimized == minimized)
        return;
    state->minimized = minimized;
    ax().setOnScreen(window, !minimized);
    if (!minimized) {
        // A window coming back from the Dock comes to the front.
        state->stamp = ++m_stamp;
        ax().raise(window);
    }
    show(*state);
    // Passes the focus on: to the next window that is not minimized, or to this one if it has just
    // come back.
    sync(state->app);
}

void SimWindows::setFullScreen(NodeId window, bool fullScreen)
{
    State* state = find(window);
    // Windows whose green button zooms never get full screen, whichever way the request comes.
    // Zooming is reached only from such a button, so a window uses `savedFrame` for one of the two
    // purposes and they cannot overwrite each other's frame.
    if (!state || state->fullScreen == fullScreen || state->description.green != Green::fullScreen)
        return;
    if (fullScreen) {
        state->savedFrame = state->frame;
        // Set directly instead of through `place`, as full screen covers the menu bar area and
        // ignores the size limits.
        state->frame = screenOf(state->frame, false);
    } else {
        state->frame = state->savedFrame;
    }
    state->fullScreen = fullScreen;
    show(*state);
}

void SimWindows::setFrame(NodeId window, const QRectF& frame)
{
    if (State* state = find(window)) {
        place(*state, frame);
        show(*state);
    }
}

void SimWindows::toggleZoom(NodeId window)
{
    State* state = find(window);
    if (!state)
        return;
    if (state->zoomed) {
        // `setFrame` and position writes leave `zoomed` as it is, so a window moved while zoomed
        // still returns to the frame it had before the zoom.
        place(*state, state->savedFrame);
    } else {
        state->savedFrame = state->frame;
        // Going through `place` keeps the size limits: a window with a maximum width of 500 zooms
        // to no more than 500.
        place(*state, screenOf(state->frame, true));
    }
    state->zoomed = !state->zoomed;
    show(*state);
}

void SimWindows::place(State& state, const QRectF& frame)
{
    if (state.fullScreen)
        return; // a full-screen window keeps the whole screen
    // `movable` and `resizable` are not consulted here; `open` hands them to the accessibility
    // tree as settable flags. The top-left corner is corrected apart from the size, so a corrected
    // position does not shrink the window.
    const QSizeF size = frame.size().expandedTo(state.description.minSize).boundedTo(state.description.maxSize);
    state.frame = QRectF(placed(frame.topLeft()), size);
}

// Applies an attribute write and answers with an accessibility result code. The value's type is
// checked before anything changes, so a refused write leaves the window as it was.
int SimWindows::write(NodeId window, const QString& name, const QVariant& value)
{
    State* state = find(window);
    if (!state)
        return AX::invalidElement;
    if (name == AX::Attribute::position || name == AX::Attribute::size) {
        const bool isPosition = name == AX::Attribute::position;
        if (value.typeId() != (isPosition ? QMetaType::QPointF : QMetaType::QSizeF))
            return AX::illegalArgument;
        // Starts from the current frame, so that a position write keeps the size and a size write
        // keeps the corner.
        QRectF frame = state->frame;
        if (isPosition)
            frame.moveTopLeft(value.toPointF());
        else
            frame.setSize(value.toSizeF());
        // Has to come before `place`: the default maximum size is infinite, so the limits would
        // not cut an infinite width.
        if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width()) ||
            !std::isfinite(frame.height()))
            return AX::illegalArgument;
        place(*state, frame);
        // Publishes the frame after the limits were applied, so a reader sees where the window
        // ended up and not what was asked for.
        show(*state);
        return AX::success;
    }
    if (value.typeId() != QMetaType::Bool)
        return AX::illegalArgument;
    const bool on = value.toBool();
    if (name == minimizedAttribute)
        setMinimized(window, on);
    else if (name == fullScreenAttribute)
        setFullScreen(window, on);
    else if (on) // "AXMain", "AXFocused"
        raise(window);
    // A false for "AXMain" or "AXFocused" also ends here without effect: a window loses the focus
    // when another is raised, or when it is minimized or closed.
    return AX::success;
}

void SimWindows::show(const State& state)
{
    ax().setAttribute(state.node, AX::Attribute::position, state.frame.topLeft());
    ax().setAttribute(state.node, AX::Attribute::size, state.frame.size());
    ax().setAttribute(state.node, minimizedAttribute, state.minimized);
    ax().setAttribute(state.node, fullScreenAttribute, state.fullScreen);
    for (int i = 0; i < 3; ++i) {
        // Zero marks a button that was never made, as in a window opened without buttons.
        if (!state.buttons[i])
            continue;
        // For a window at (100, 100) the buttons start at x 108, 128 and 148, all at y 106.
        const QPointF at = state.frame.topLeft() + QPointF(buttonInset + i * buttonPitch, buttonTop);
        ax().setAttribute(state.buttons[i], AX::Attribute::position, at);
        ax().setAttribute(state.buttons[i], AX::Attribute::size, QSizeF(buttonSide, buttonSide));
    }
}

void SimWindows::sync(const RunningApp& app)
{
    const NodeId root = ax().application(app.pid());
    const auto list = windows(app);
    QVariantList elements;
    for (NodeId node : list)
        elements.append(QVariant::fromValue(ax().element(node)));
    ax().setAttribute(root, windowsAttribute, elements);
    const auto front = focused(app);
    // With no window, or only minimized ones, the application gets an empty value and not the
    // element of an earlier window.
    const QVariant frontElement = front ? QVariant::fromValue(ax().element(*front)) : QVariant();
    ax().setAttribute(root, focusedWindow, frontElement);
    ax().setAttribute(root, mainWindow, frontElement);
    // Goes through all the application's windows, so that the one that had the focus before loses
    // its flags.
    for (NodeId node : list) {
        ax().setAttribute(node, mainAttribute, front && node == *front);
        ax().setAttribute(node, focusedAttribute, front && node == *front);
    }
}

std::vector<SimWindows::NodeId> SimWindows::windows(const RunningApp& app) const
{
    std::vector<const State*> own;
    for (const State& state : m_windows)
        if (state.app == app)
            own.push_back(&state);
    // Each stamp is given out once, so no two compare equal and the order is the same on every
    // call.
    std::sort(own.begin(), own.end(), [](const State* a, const State* b) { return a->stamp > b->stamp; });
    std::vector<NodeId> nodes;
    for (const State* state : own)
        nodes.push_back(state->node);
    return nodes;
}

std::optional<SimWindows::NodeId> SimWindows::focused(const RunningApp& app) const
{
    // The first hit is the front one. The ids come straight from `m_windows`, so the lookup in the
    // loop cannot fail.
    for (NodeId node : windows(app))
        if (!find(node)->minimized)
            return node;
    return std::nullopt;
}

QRectF SimWindows::frame(NodeId window) const
{
    const State* state = find(window);
    return state ? state->frame : QRectF();
}

bool SimWindows::isMinimized(NodeId window) const
{
    const State* state = find(window);
    return state && state->minimized;
}

bool SimWindows::isFullScreen(NodeId window) const
{
    const State* state = find(window);
    return state && state->fullScreen;
}

SimWindows::NodeId SimWindows::button(NodeId window, Button which) const
{
    const State* state = find(window);
    return state ? state->buttons[int(which)] : 0;
}

void SimWindows::reach(const Event& event)
{
    // ⌘ must be the only modifier of the mask that is down: ⌘W closes a window, ⇧⌘W does nothing
    // here.
    if (event.type != EventType::keyDown || (event.flags & EventFlag::modifiers) != EventFlag::command)
        return;
    const auto front = Sim::instance().workspace().frontmost();
    // While this program is in front, its key presses do not act on the simulated windows.
    if (!front || front->isCurrent())
        return;
    // Handled before a window is looked for, so that ⌘Q also works on an application with no
    // window open.
    if (event.keyCode == KeyCodes::Code::q) {
        Sim::instance().workspace().terminate(*front);
        return;
    }
    const auto window = focused(*front);
    if (!window)
        return;
    // The shortcuts keep to the same permissions as the title-bar buttons: a window that is not
    // closable ignores ⌘W.
    if (event.keyCode == KeyCodes::Code::w && find(*window)->description.closable)
        close(*window);
    else if (event.keyCode == keyM && find(*window)->description.minimizable)
        setMinimized(*window, true);
}

void SimWindows::reset()
{
    m_windows.clear();
    // Stamps may start again because no record with an old one is left.
    m_stamp = 0;
}

// The pointer leads into `m_windows` and holds only until a window is opened or closed or the
// model is reset.
SimWindows::State* SimWindows::find(NodeId window)
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const State& s) { return s.node == window; });
    return it == m_windows.end() ? nullptr : &*it;
}

const SimWindows::State* SimWindows::find(NodeId window) const
{
    const auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const State& s) { return s.node == window; });
    return it == m_windows.end() ? nullptr : &*it;
}

} // namespace plat
