/*
 * Holds back the close and quit shortcuts until a second tap, a hold or an added Shift confirms
 * them, then sends the keystroke itself. `handle` receives the strokes and returns true for those
 * it claims; a claimed press stays in `m_suppressed` so that its repeats and release are claimed
 * too. One tap or hold is tracked at a time. Confirmed presses go through `fire`, which for a
 * close may also schedule quitting the application once its last window is gone.
 */
#include "windows/WindowGuards.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "platform/Clock.h"
#include "platform/EventState.h"
#include "platform/Sounds.h"
#include "windows/AppWindows.h"
#include "windows/WindowKeys.h"

namespace {

const QString off = QStringLiteral("Off");
const QString doubleTap = QStringLiteral("Double tap");
const QString hold = QStringLiteral("Hold");
const QString addShift = QStringLiteral("Add Shift");

const QString holdToClose = QStringLiteral("Hold to close");
const QString holdToQuit = QStringLiteral("Hold to quit");

const QString windowsAttribute = QStringLiteral("AXWindows");
const QString subroleAttribute = QStringLiteral("AXSubrole");
const QString standardWindow = QStringLiteral("AXStandardWindow");

QString mode(std::uint16_t key)
{
    const QString value =
        Pref::defaults().string(key == WindowGuards::closeKey ? WindowKeys::protect : WindowKeys::appsProtect);
    return value.isEmpty() ? off : value;
}

} // namespace

// Drops the tap or hold in progress but leaves `m_suppressed` alone: a key that is still down must
// have its release claimed even after its guard has ended.
void WindowGuards::clear()
{
    m_pending.cancel();
    m_pending = plat::Job();
    m_heldKey.reset();
    m_tap.reset();
    if (m_hud) {
        m_hud->orderOut();
        m_hud.reset();
    }
}

bool WindowGuards::handle(const plat::RunningApp& app, std::uint16_t key, plat::EventFlags flags, Stroke stroke)
{
    if (stroke == Stroke::up) {
        // Letting go early cancels the hold before `holdEnded` can fire the key.
        if (m_heldKey == key)
            clear();
        return m_suppressed.remove(key);
    }
    if (stroke == Stroke::repeated)
        return m_suppressed.contains(key);

    // A new press starts afresh. If an earlier release never arrived, the leftover entry would
    // claim the repeats and release of a press that is now let through.
    m_suppressed.remove(key);
    const QString chosen = mode(key);
    if (chosen == off)
        return false;
    const QString guarded = key == closeKey ? WindowKeys::guardApps : WindowKeys::appsGuardApps;
    if (!qvIn(app, guarded, WindowPolicy::EmptyList::matchesAll))
        return false;
    const plat::EventFlags modifiers = flags & plat::EventFlag::modifiers;
    bool shifted = false;
    if (modifiers == (plat::EventFlag::command | plat::EventFlag::shift) && chosen == addShift)
        shifted = true;
    else if (modifiers != plat::EventFlag::command)
        return false;

    m_suppressed.insert(key);
    const double now = plat::Clock::uptime();
    // Has to be worked out before `clear`, which forgets the earlier tap.
    const bool secondTap = m_tap && m_tap->key == key && m_tap->app == app && now - m_tap->time < doubleTapSeconds;
    clear();

    if (shifted || (chosen == doubleTap && secondTap)) {
        fire(app, key);
        return true;
    }
    if (chosen == hold) {
        m_heldKey = key;
        m_hud = WindowEffects::progress(key == closeKey ? holdToClose : holdToQuit);
        m_pending = plat::after(holdSeconds, this, [this, app, key] { holdEnded(app, key); });
        return true;
    }
    if (chosen != doubleTap) {
        // "Add Shift" pressed without Shift: the press is refused.
        plat::Sounds::beep();
        return true;
    }
    // A second tap that came too late also lands here and becomes a new first tap.
    m_tap = Tap{app, key, now};
    return true;
}

void WindowGuards::holdEnded(const plat::RunningApp& app, std::uint16_t key)
{
    if (m_heldKey != key)
        return;
    // Cleared before the checks, so the panel goes away even when the hold turns out not to count.
    clear();
    // Only a press still going on in the same application counts.
    if (app.isActive() && plat::EventState::isKeyDown(key) && (plat::EventState::flags() & plat::EventFlag::command))
        fire(app, key);
}

void WindowGuards::fire(const plat::RunningApp& app, std::uint16_t key)
{
    // The windows must be counted before the key is sent, while the one about to close is still
    // listed.
    if (key == closeKey)
        observeClose(app);
    QV::key(key, plat::EventFlag::command);
}

void WindowGuards::observeClose(const plat::RunningApp& app)
{
    auto& defaults = Pref::defaults();
    if (!defaults.boolean(WindowKeys::appsQuitLast))
        return;
    if (qvFinder(app) || qvIn(app, WindowKeys::appsExceptLast, WindowPolicy::EmptyList::matchesNone))
        return;
    const auto windows = WindowElement::application(app.pid()).list(windowsAttribute);
    if (!windows || windows->size() != 1 || windows->front().text(subroleAttribute) != standardWindow)
        return;
    // Checked again after a delay because the window may stay open, for example to ask about
    // unsaved changes, and the preference may have been switched off meanwhile.
    plat::after(lastWindowSeconds, nullptr, [app] {
        if (!Pref::defaults().boolean(WindowKeys::appsQuitLast) || !app.isOtherRegularApp())
            return;
        const auto left = WindowElement::application(app.pid()).list(windowsAttribute);
        // An unreadable list leaves the application running.
        if (left && left->empty())
            app.terminate();
    });
}
