/*
 * Hides an idle pointer, reveals it on activity, centres it, and starts and stops the whole
 * module. One repeating timer drives `tick`, which hides the pointer after the chosen delay or,
 * while it is hidden, looks for activity. The timer's rate depends on whether the pointer is
 * hidden and on the idle setting, so code that changes either calls `schedule` afterwards.
 * Settings are read from the stored preferences at each use, and changes to the gesture settings
 * also restart the trackpad readers.
 */
#include "input/PointerModule.h"

#include "app/Pref.h"
#include "input/PointerKeys.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventState.h"
#include "platform/Events.h"
#include "platform/Notices.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString off = QStringLiteral("Off");

// A gesture setting's value; absent or empty counts as "Off".
QString choice(const QString& key)
{
    const QString value = Pref::defaults().string(key);
    return value.isEmpty() ? off : value;
}

// The event types whose recency counts as pointer activity (keys do not).
constexpr plat::EventType activityTypes[] = {
    plat::EventType::mouseMoved,        plat::EventType::leftMouseDown,     plat::EventType::leftMouseDragged,
    plat::EventType::rightMouseDown,    plat::EventType::rightMouseDragged, plat::EventType::otherMouseDown,
    plat::EventType::otherMouseDragged, plat::EventType::scrollWheel,
};

// Asked before an idle hide because a button held still produces no new events and would otherwise
// pass for idleness.
bool anyButtonDown()
{
    for (int button = 0; button < 32; ++button)
        if (plat::EventState::isButtonDown(button))
            return true;
    return false;
}

} // namespace

// Counts as a reveal, so the idle delay runs from construction at the earliest.
PointerModule::PointerModule() : m_revealed(plat::Clock::uptime()) {}

PointerModule::~PointerModule() = default;

std::vector<Feature> PointerModule::features() const
{
    return catalogue();
}

bool PointerModule::gesturesEnabled() const
{
    return choice(PointerKeys::middle) != off || choice(PointerKeys::volume) != off ||
           choice(PointerKeys::brightness) != off;
}

std::optional<int> PointerModule::middleCount() const
{
    // Takes the leading digit: "3 fingers" gives 3, while "Off" or an absent value gives none.
    const QString value = Pref::defaults().string(PointerKeys::middle);
    if (value.isEmpty() || !value.front().isDigit())
        return std::nullopt;
    return value.front().digitValue();
}

std::optional<double> PointerModule::idleDelay() const
{
    bool ok = false;
    // "10 seconds" is cut at the first space and gives 10; "Off" is no number and gives none. The
    // negated comparison below refuses NaN as well as zero and negative values.
    const double seconds = Pref::defaults().string(PointerKeys::idle).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    if (!ok || !(seconds > 0))
        return std::nullopt;
    return seconds;
}

void PointerModule::start()
{
    auto& notices = plat::Notices::shared();
    m_observers.push_back(connect(&notices, &plat::Notices::didWake, this, &PointerModule::wokeOrUnlocked));
    m_observers.push_back(connect(&notices, &plat::Notices::screenUnlocked, this, &PointerModule::wokeOrUnlocked));
    schedule();
    refreshGestures();
}

void PointerModule::stop()
{
    for (const auto& observer : m_observers)
        disconnect(observer);
    m_observers.clear();
    // Done here because the timer that would notice activity and reveal the pointer stops next.
    reveal();
    m_timer.stop();
    m_reader.stop();
    m_gestures.clear();
    m_devicesActive = false;
    m_hud.hide();
}

void PointerModule::run(const QString& id)
{
    if (id == PointerKeys::center) {
        reveal();
        centre();
        schedule();
    } else if (id == PointerKeys::hide) {
        if (isHidden())
            reveal();
        else
            hidePointer();
        schedule();
    }
}

void PointerModule::changed(const QString& id)
{
    if (id == PointerKeys::idle) {
        // Even with a visible pointer this restarts the time since the last reveal, so the new
        // delay counts from now.
        reveal();
        schedule();
        return;
    }
    // Must come before the refresh and the check below, which read the settings it may turn off.
    if (id == PointerKeys::volume || id == PointerKeys::brightness)
        reassign(id);
    if (id == PointerKeys::volume || id == PointerKeys::brightness || id == PointerKeys::middle ||
        id == PointerKeys::method) {
        refreshGestures();
        if (gesturesEnabled() && !m_devicesActive)
            plat::Dialogs::showMessage(noTrackpadTitle, noTrackpadText);
    }
}

void PointerModule::reassign(const QString& key)
{
    // The setting just changed wins: choosing "Left edge" for volume while brightness has "Left
    // edge" turns brightness off. Two settings at "Off" do not conflict.
    const QString other = key == PointerKeys::volume ? PointerKeys::brightness : PointerKeys::volume;
    const QString value = choice(key);
    if (value == off || value != choice(other))
        return;
    Pref::set(other, off);
    plat::Dialogs::showMessage(reassignedTitle, reassignedText);
}

void PointerModule::reveal()
{
    if (m_hiddenDisplay) {
        // A cursor the system would not show again stays ours to show: the hidden state (and the
        // fast timer) remain, so the next activity tries again.
        if (plat::Pointer::show(*m_hiddenDisplay) != plat::Pointer::success)
            return;
    }
    m_hiddenDisplay.reset();
    m_hiddenAt.reset();
    m_revealed = plat::Clock::uptime();
}

void PointerModule::hidePointer()
{
    if (m_hiddenDisplay)
        return;
    // The location is needed before hiding: without it `tick` would have nothing to compare later
    // positions with, so the pointer stays visible.
    const auto probe = plat::Events::empty();
    if (!probe)
        return;
    const quint32 display = plat::Screens::shared().main().displayId;
    if (plat::Pointer::hide(display) != plat::Pointer::success)
        return;
    // Set together, and only after the system has hidden the cursor: `reveal` needs the display to
    // undo the hide, and `isHidden` goes by the location.
    m_hiddenDisplay = display;
    m_hiddenAt = probe->location;
}

void PointerModule::centre()
{
    const QRectF bounds = plat::Screens::flipped(plat::Screens::shared().main().frame);
    plat::Pointer::warp(bounds.center());
}

void PointerModule::schedule()
{
    m_timer.stop();
    double interval = 0;
    if (isHidden())
        interval = hiddenTick;
    else if (idleDelay())
        interval = shownTick;
    else
        return;
    m_timer.start(interval, plat::Repeat::repeating, [this] { tick(); });
}

void PointerModule::tick()
{
    // Ends as the time since the most recent of the listed events, so one recent event of one type
    // is enough to count as active.
    double idle = 1e9;
    for (plat::EventType type : activityTypes)
        idle = std::min(idle, plat::EventState::secondsSinceLast(type));

    if (!isHidden()) {
        const auto delay = idleDelay();
        // The time since the last reveal is checked too, or a pointer just revealed by a command
        // or a wake would vanish at the next tick. With a delay of 5, input 20 seconds ago and a
        // reveal 1 second ago, it stays.
        if (delay && idle >= *delay && plat::Clock::uptime() - m_revealed > *delay && !anyButtonDown()) {
            hidePointer();
            schedule();
        }
        return;
    }
    const auto probe = plat::Events::empty();
    const bool moved = probe && (probe->location.x() != m_hiddenAt->x() || probe->location.y() != m_hiddenAt->y());
    // The activity window of 0.055 is a little longer than the 0.05 tick, so an event between two
    // ticks is still seen. The position check catches moves that left no recent event, and without
    // a probe the pointer is shown rather than left hidden.
    if (!probe || idle < activityWindow || moved) {
        reveal();
        schedule();
    }
}

void PointerModule::wokeOrUnlocked()
{
    reveal();
    if (Pref::defaults().boolean(PointerKeys::centerWake))
        centre();
    schedule();
    // The trackpads are restarted after sleep.
    refreshGestures();
}
