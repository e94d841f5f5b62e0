/*
 * Holds the module's lifecycle, its settings tests and the lookups from an accessibility element
 * to its window or application. start() seeds the previous application and listens for workspace
 * activations; an activation of another regular application is remembered and may restore that
 * application's minimized windows. stop() ends the listening and drops pending presses and drags.
 * eventTypes() works out from the stored settings which input events are wanted, and the event
 * handlers test the same predicates again, so a behaviour added to one side needs its counterpart
 * on the other.
 */
#include "windows/WindowModule.h"

#include "app/Pref.h"
#include "platform/Clock.h"
#include "windows/AppWindows.h"
#include "windows/WindowKeys.h"

namespace {

const QString off = QStringLiteral("Off");
const QString first = QStringLiteral("First");

using Type = plat::EventType;

// Several settings can ask for the same type: with a guard and the modifier drag both on,
// flagsChanged is requested twice but listed once.
void addOnce(std::vector<Type>& types, std::initializer_list<Type> added)
{
    for (const Type type : added)
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
}

} // namespace

WindowModule::WindowModule() = default;

std::vector<Feature> WindowModule::features() const
{
    return catalogue();
}

void WindowModule::start()
{
    // An up still awaited from before is no longer coming this way.
    m_heldButtons = 0;
    // active() falls back on m_previous, so starting while this application is in front keeps an
    // application remembered earlier, if it still qualifies.
    m_previous = active();
    m_activation = connect(&plat::Workspace::shared(), &plat::Workspace::didActivate, this,
                           [this](const plat::RunningApp& app) { activated(app); });
    m_idle.refresh();
}

void WindowModule::stop()
{
    // A connection left in place would make activated() run twice per activation after the next
    // start().
    disconnect(m_activation);
    m_activation = {};
    m_idle.stop();
    m_guards.clear();
    m_drag.reset();
    // While the tap is gone the ups of consumed downs pass by unseen: holding them would
    // swallow the ups of later ordinary clicks.
    m_heldButtons = 0;
}

void WindowModule::activated(const plat::RunningApp& app)
{
    if (!app.isValid())
        return;
    // A press aimed at the application that was in front no longer counts.
    m_guards.clear();
    // This application coming forward ends here: the guards are cleared, but m_previous stays,
    // which lets active() go on naming the application used before it.
    if (!isTarget(app))
        return;
    m_previous = app;
    // Its background count starts over.
    m_idle.forget(app.pid());
    const double now = plat::Clock::uptime();
    // The stamp is taken and reset together, so a Dock click or ⌘Tab switch vouches for the next
    // target activation only, whichever application that is. Minus infinity gives an infinite
    // difference, which is never below explicitWindow. With a click at 100.0, Finder arriving at
    // 100.5 is restored (0.5 < 0.9); at 101.0 it is left alone unless a switch is still under way.
    const double since = m_explicitFinder;
    m_explicitFinder = -std::numeric_limits<double>::infinity();
    if (!enabled(WindowKeys::appsRestore))
        return;
    // Finder that comes forward by itself (another application quit or hid) keeps its windows
    // minimized; Finder the user asked for is restored.
    if (qvFinder(app) && !(now - since < explicitWindow) && !m_switching)
        return;
    qvRestore(app, Pref::defaults().string(WindowKeys::appsRestore) == first ? RestoreScope::one : RestoreScope::all);
}

void WindowModule::changed(const QString& id)
{
    if (id == WindowKeys::appsIdle || id == WindowKeys::appsRules)
        m_idle.refresh();
    if (id == WindowKeys::drag)
        m_drag.reset();
    // "window.protect", "apps.protect": a pending tap or hold was made under the old choice.
    if (id.endsWith(QLatin1String(".protect")))
        m_guards.clear();
}

std::vector<plat::EventType> WindowModule::eventTypes() const
{
    const auto& defaults = Pref::defaults();
    const bool mission = defaults.boolean(WindowKeys::mission);
    const bool restore = enabled(WindowKeys::appsRestore);
    std::vector<Type> types;
    // appsQuitLast needs keys as well as clicks, because key() reports a coming ⌘W close to
    // WindowGuards::observeClose().
    if (restore || enabled(WindowKeys::protect) || enabled(WindowKeys::appsProtect) ||
        defaults.boolean(WindowKeys::appsQuitLast) || mission)
        addOnce(types, {Type::keyDown, Type::keyUp, Type::flagsChanged});
    if (mission)
        addOnce(types, {Type::rightMouseDown, Type::rightMouseUp});
    // Restoring needs left clicks even with no click behaviour on: mouseDown() stamps Dock clicks
    // for activated(). Ups are requested along with downs because the up of a consumed down must
    // be consumed too.
    if (windowClicks() || dockClicks() || restore)
        addOnce(types, {Type::leftMouseDown, Type::leftMouseUp});
    if (enabled(WindowKeys::dockMiddle))
        addOnce(types, {Type::otherMouseDown, Type::otherMouseUp});
    if (enabled(WindowKeys::drag))
        addOnce(types, {Type::mouseMoved, Type::flagsChanged});
    if (defaults.boolean(WindowKeys::focus) || defaults.boolean(WindowKeys::dockExpose))
        addOnce(types, {Type::scrollWheel});
    return types;
}

bool WindowModule::enabled(const QString& key)
{
    const QString value = Pref::defaults().string(key);
    return !value.isEmpty() && value != off;
}

bool WindowModule::windowClicks()
{
    const auto& defaults = Pref::defaults();
    // appsQuitLast counts here because the red-button branch of trafficLight() is where a close by
    // mouse is observed.
    return enabled(WindowKeys::red) || defaults.boolean(WindowKeys::green) || defaults.boolean(WindowKeys::yellow) ||
           defaults.boolean(WindowKeys::poof) || defaults.boolean(WindowKeys::appsQuitLast);
}

bool WindowModule::dockClicks()
{
    const auto& defaults = Pref::defaults();
    return enabled(WindowKeys::dockActive) || enabled(WindowKeys::dockMiddle) || enabled(WindowKeys::dockFinder) ||
           defaults.boolean(WindowKeys::dockNew) || defaults.boolean(WindowKeys::dockFolder);
}

bool WindowModule::isTarget(const plat::RunningApp& app)
{
    return app.isOtherRegularApp();
}

std::optional<plat::RunningApp> WindowModule::active() const
{
    if (auto front = plat::Workspace::shared().frontmostApplication(); front && isTarget(*front))
        return front;
    if (m_previous && isTarget(*m_previous))
        return m_previous;
    return std::nullopt;
}

std::vector<plat::RunningApp> WindowModule::running()
{
    std::vector<plat::RunningApp> apps = plat::Workspace::shared().runningApplications();
    apps.erase(std::remove_if(apps.begin(), apps.end(), [](const plat::RunningApp& app) { return !isTarget(app); }),
               apps.end());
    return apps;
}

std::optional<plat::RunningApp> WindowModule::targetOf(const WindowElement& element)
{
    qint64 pid = 0;
    // Without a process identifier the element cannot be matched, so the caller gets none, just as
    // for a process that is not a target.
    if (element.raw().pid(pid) != plat::AX::success)
        return std::nullopt;
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications())
        if (app.pid() == pid)
            return isTarget(app) ? std::optional(app) : std::nullopt;
    return std::nullopt;
}

std::optional<WindowElement> WindowModule::windowOf(const WindowElement& element)
{
    // A control names its window through this attribute; the role test below covers an element
    // that is itself the window.
    if (auto window = element.child(QStringLiteral("AXWindow")))
        return window;
    if (element.text(QStringLiteral("AXRole")) == QLatin1String("AXWindow"))
        return element;
    return std::nullopt;
}
