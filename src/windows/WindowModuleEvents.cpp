/*
 * Routes input events to the module's behaviours; a true result consumes the event. Presses go to
 * the Dock first and then to the title-bar buttons, and a consumed press is noted in m_heldButtons
 * so that release() swallows its up. Pointer movement drives modifier drags, keys go to Mission
 * Control and then to the guards, and scrolling goes to the Dock or brings a window forward.
 * flagsChanged() ends a drag and, once Command is up, pending guards and the ⌘Tab switch whose end
 * activated() looks for.
 */
#include "windows/WindowModule.h"

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "windows/AppWindows.h"
#include "windows/WindowDock.h"
#include "windows/WindowGeometry.h"
#include "windows/WindowKeys.h"

namespace {

using Type = plat::EventType;
namespace Flag = plat::EventFlag;

// The modifiers a drag choice names; Shift is free (it switches to resizing).
constexpr plat::EventFlags dragMask = Flag::control | Flag::alternate | Flag::command;
constexpr std::uint16_t tabKey = 48;
constexpr int middleButton = 2;

const QString applicationDockItem = QStringLiteral("AXApplicationDockItem");
const QString positionAttribute = QStringLiteral("AXPosition");
const QString fullScreenAttribute = QStringLiteral("AXFullScreen");
const QString raiseAction = QStringLiteral("AXRaise");

struct DragChoice {
    QString title;
    plat::EventFlags flags;
};
// The stored setting is compared with these titles, so changing one turns the drag off for anyone
// who has the old text stored.
const DragChoice dragChoices[] = {
    {QStringLiteral("⌃⌘"), Flag::control | Flag::command},
    {QStringLiteral("⌃⌥"), Flag::control | Flag::alternate},
    {QStringLiteral("⌥⌘"), Flag::alternate | Flag::command},
    {QStringLiteral("⌃⌥⌘"), Flag::control | Flag::alternate | Flag::command},
};

// The modifiers the stored "window.drag" choice requires; none when it asks for no drag.
std::optional<plat::EventFlags> dragFlags()
{
    const QString chosen = Pref::defaults().string(WindowKeys::drag);
    for (const DragChoice& choice : dragChoices)
        if (chosen == choice.title)
            return choice.flags;
    return std::nullopt;
}

} // namespace

bool WindowModule::handle(plat::EventType type, plat::Event& event)
{
    switch (type) {
    case Type::leftMouseDown:
    case Type::otherMouseDown:
        return mouseDown(type, event);
    case Type::leftMouseUp:
    case Type::rightMouseUp:
    case Type::otherMouseUp:
        return release(type);
    case Type::rightMouseDown:
        // A new press: an up still held for this button is not coming.
        release(Type::rightMouseUp);
        // Any modifier leaves the right-click to the system. The up is held only after the press
        // was consumed, so ordinary right-clicks keep both halves.
        if (Pref::defaults().boolean(WindowKeys::mission) && (event.flags & Flag::modifiers) == 0 &&
            m_mission.handle(event.location, std::nullopt, 0, false)) {
            hold(Type::rightMouseUp);
            return true;
        }
        return false;
    case Type::mouseMoved:
        return mouseMoved(event);
    case Type::keyDown:
    case Type::keyUp:
        return key(type, event);
    case Type::flagsChanged:
        return flagsChanged(event);
    case Type::scrollWheel:
        return scroll(event);
    default:
        return false;
    }
}

// Reading also clears the bit, so a held up is swallowed once. mouseDown() and the right-button
// case call it for the clearing alone and ignore the result.
bool WindowModule::release(plat::EventType up)
{
    const bool held = m_heldButtons & bit(up);
    m_heldButtons &= ~bit(up);
    return held;
}

bool WindowModule::mouseDown(plat::EventType type, const plat::Event& event)
{
    m_drag.reset();
    const bool middle = type == Type::otherMouseDown;
    // Other extra buttons share this event type; they return before release(), so they leave a
    // held middle up in place.
    if (middle && event.buttonNumber != middleButton)
        return false;
    const Type up = middle ? Type::otherMouseUp : Type::leftMouseUp;
    // A new press of this button: an up held from an earlier press never came this way (the tap
    // was off, or an earlier module took it), and swallowing this press's up would leave the
    // button down in the application under the pointer.
    release(up);
    const std::optional<WindowElement> element = WindowElement::hit(event.location);
    if (!element)
        return false;
    const plat::EventFlags modifiers = event.flags & Flag::modifiers;
    // Stamped before the Dock behaviours run, so the click counts as a request even if it is
    // consumed just below. Any application's Dock item sets it; activated() uses it only for
    // Finder.
    if (!middle && enabled(WindowKeys::appsRestore) &&
        element->text(QStringLiteral("AXSubrole")) == applicationDockItem)
        m_explicitFinder = plat::Clock::uptime();
    // The Dock is asked first, and with all modifiers; the title-bar buttons accept only a bare
    // press or Option alone.
    if (dockClicks() &&
        WindowDock::click(*element, modifiers, middle ? WindowDock::Button::middle : WindowDock::Button::left)) {
        hold(up);
        return true;
    }
    if (!middle && windowClicks() && (modifiers == 0 || modifiers == Flag::alternate) &&
        trafficLight(*element, modifiers == Flag::alternate ? Press::option : Press::plain)) {
        hold(up);
        return true;
    }
    return false;
}

bool WindowModule::mouseMoved(const plat::Event& event)
{
    // Runs for every pointer movement: one setting and the flags before any Accessibility request.
    const std::optional<plat::EventFlags> required = dragFlags();
    if (!required)
        return false;
    // The match is exact within dragMask: with ⌃⌘ chosen, ⌃⌘⇧ still matches and resizes, while ⌃⌥⌘
    // does not and ends the drag.
    if ((event.flags & dragMask) != *required) {
        m_drag.reset();
        return false;
    }
    const bool resizing = event.flags & Flag::shift;
    // Pressing or releasing Shift starts afresh from the current frame and pointer, so the window
    // does not jump when the mode changes.
    if (!m_drag || m_drag->resizing != resizing)
        return startDrag(event.location, resizing);
    const Drag& drag = *m_drag;
    const QPointF location = event.location;
    if (resizing)
        drag.window.apply(WindowGeometry::resize(drag.frame, drag.start, location));
    else
        drag.window.raw().set(positionAttribute, drag.frame.topLeft() + (location - drag.start));
    return false;
}

// Records the window and its frame as the base for later movements. It returns false even on
// success, as the pointer movement itself is never consumed. When a check fails m_drag is not set,
// so the next matching movement tries again.
bool WindowModule::startDrag(const QPointF& location, bool resizing)
{
    const std::optional<WindowElement> element = WindowElement::hit(location);
    if (!element)
        return false;
    const std::optional<WindowElement> window = windowOf(*element);
    if (!window || window->flag(fullScreenAttribute) == true)
        return false;
    bool settable = false;
    if (window->raw().isSettable(positionAttribute, settable) != plat::AX::success || !settable)
        return false;
    const std::optional<plat::RunningApp> app = targetOf(*window);
    // An empty exclusion list matches none, so every target application can be dragged until some
    // are listed.
    if (!app || qvIn(*app, WindowKeys::dragExclude, WindowPolicy::EmptyList::matchesNone))
        return false;
    const std::optional<QRectF> frame = window->rect();
    if (!frame)
        return false;
    m_drag = Drag{*window, location, *frame, resizing};
    if (Pref::defaults().boolean(WindowKeys::raise)) {
        app->activate();
        // Activation brings the application forward; the raise puts this particular window above
        // its others.
        window->raw().perform(raiseAction);
    }
    return false;
}

bool WindowModule::key(plat::EventType type, const plat::Event& event)
{
    const bool down = type == Type::keyDown;
    const plat::EventFlags modifiers = event.flags & Flag::modifiers;
    // Only noted, not consumed: the system still performs the switch, and flagsChanged() ends it
    // when Command is released.
    if (down && event.keyCode == tabKey && (event.flags & Flag::command) && enabled(WindowKeys::appsRestore))
        m_switching = true; // a ⌘Tab switch has begun
    // Mission Control comes before the guards, so a ⌘W or ⌘Q it consumes for a thumbnail does not
    // also reach the guard of the frontmost application.
    if (down && Pref::defaults().boolean(WindowKeys::mission) &&
        m_mission.handle(event.location, event.keyCode, modifiers, event.autorepeat))
        return true;
    // The remaining work concerns two keys, so ordinary typing returns here without looking up the
    // frontmost application.
    if (event.keyCode != WindowGuards::quitKey && event.keyCode != WindowGuards::closeKey)
        return false;
    const std::optional<plat::RunningApp> front = plat::Workspace::shared().frontmostApplication();
    if (!front || !isTarget(*front))
        return false;
    // The guards get key-ups and repeats as strokes of their own, because a pending tap or hold
    // depends on telling them from a fresh press.
    const auto stroke = !down              ? WindowGuards::Stroke::up
                        : event.autorepeat ? WindowGuards::Stroke::repeated
                                           : WindowGuards::Stroke::down;
    if (m_guards.handle(*front, event.keyCode, modifiers, stroke))
        return true;
    // ⌘W is about to close the front window.
    if (down && event.keyCode == WindowGuards::closeKey && modifiers == Flag::command && !event.autorepeat)
        WindowGuards::observeClose(*front);
    return false;
}

bool WindowModule::flagsChanged(const plat::Event& event)
{
    // Any modifier change ends the drag, Shift included; mouseMoved() starts a new one if the
    // remaining flags still match.
    m_drag.reset();
    if (event.flags & Flag::command)
        return false;
    m_guards.clear();
    // The stamp covers an activation that arrives after Command is released; m_switching covers
    // one that arrives before.
    if (m_switching)
        m_explicitFinder = plat::Clock::uptime(); // the ⌘Tab switch has ended
    m_switching = false;
    return false;
}

bool WindowModule::scroll(const plat::Event& event)
{
    const double now = plat::Clock::uptime();
    const double gap = now - m_lastScroll;
    // Updated on every event, so a gesture lasts as long as its events stay close: at 10.0, 10.2
    // and 10.4 all three belong together, since each gap is 0.2. Only the first event of a burst
    // pays for the accessibility lookup.
    m_lastScroll = now;
    // A burst belongs to one gesture: all of it is swallowed when its first event was.
    if (gap <= scrollGap)
        return m_exposeScroll;
    // A new gesture starts unswallowed; an early return below therefore lets the rest of its burst
    // through as well.
    m_exposeScroll = false;
    if (event.flags & Flag::modifiers)
        return false;
    const std::optional<WindowElement> element = WindowElement::hit(event.location);
    if (!element)
        return false;
    const auto& defaults = Pref::defaults();
    if (defaults.boolean(WindowKeys::dockExpose) && WindowDock::swipe(*element, event)) {
        m_exposeScroll = true;
        return true;
    }
    if (defaults.boolean(WindowKeys::focus)) {
        const std::optional<WindowElement> window = windowOf(*element);
        if (!window)
            return false;
        // An application that is already active is left alone, so scrolling does not reorder its
        // windows.
        if (const std::optional<plat::RunningApp> app = targetOf(*window); app && !app->isActive())
            plat::post(this, [app = *app, window = *window] {
                app.activate();
                window.raw().perform(raiseAction);
            });
    }
    // The scroll itself always goes on to its target.
    return false;
}
