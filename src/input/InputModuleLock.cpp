// The input lock: pauses keyboard, mouse, trackpad and media keys for two minutes, with every way
// out kept open (Escape, six presses of Command, the time limit, the watchdog).

#include "input/InputModule.h"

#include "app/QV.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventState.h"
#include "platform/Privacy.h"
#include "platform/Workspace.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString cleanTitle = QStringLiteral("Cleaning mode");
const QString catTitle = QStringLiteral("Cat mode");

} // namespace

// Asks first, opens the session next, and only then checks that a way out exists. If that check
// fails, the session is undone through unlock() and the user is told. The watchdog starts only
// once the check has passed.
void InputModule::lock(LockMode mode)
{
    const bool clean = mode == LockMode::cleaning;
    if (m_session || m_confirming)
        return;
    m_confirming = true;
    // `m_confirming` turns away a second lock() made while the dialog is open. The guard clears it
    // on every return path, or no later lock could start.
    const auto confirmed = qScopeGuard([this] { m_confirming = false; });

    const QString title = clean ? cleanTitle : catTitle;
    plat::Alert alert = QV::alert(
        QStringLiteral("Start ") + title + QStringLiteral("?"),
        (clean ? QStringLiteral("All displays will go dark.") : QStringLiteral("Your screens will stay visible.")) +
            QStringLiteral(" Clicks, scrolling and typing will pause for two minutes. Press Escape or tap Command six "
                           "times to resume immediately."));
    alert.buttons = {{QStringLiteral("Pause input"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    alert.hasDefaultButton = false; // Return confirms nothing
    plat::Workspace::shared().current().unhide();
    if (plat::Dialogs::runAlert(alert) != 0)
        return;

    // Taken after the dialog and by value, so the panels are checked below against the same list
    // they were made for.
    const std::vector<plat::Screen> screens = plat::Screens::shared().screens();
    if (screens.empty() || !plat::Privacy::isTrusted()) {
        lockFailed(QStringLiteral("Check Accessibility access and try again."));
        return;
    }
    m_hyper.clearHeld();
    if (showCards)
        m_cards = showCards(clean, title, screens);
    m_lockTitle = title;
    // Records whether Command is already held, so that holding it as the lock begins does not
    // count as a press. The session must exist before unlock() can undo anything.
    m_session = InputLockSafety{plat::Clock::uptime(), bool(plat::EventState::flags() & plat::EventFlag::command), 0};
    if (refreshRouter)
        refreshRouter();
    // Each screen needs its own visible panel: with two screens and one panel the lock is undone.
    const bool shown = m_cards && m_cards->panelCount() == int(screens.size()) && m_cards->allVisible();
    if (isReady && isReady() && shown) {
        m_timeout.setMode(plat::TimerMode::Common); // fires through menus and alerts too
        m_timeout.start(InputLockSafety::watchdogInterval, plat::Repeat::repeating, [this] { watchdogTick(); });
        return;
    }
    unlock(AfterUnlock::refreshRoutes);
    lockFailed(QStringLiteral("Quorvantelis couldn’t show the exit instructions or verify input access."));
}

void InputModule::lockFailed(const QString& reason)
{
    plat::Dialogs::showMessage(QStringLiteral("Input stayed on"), reason);
}

void InputModule::watchdogTick()
{
    if (!m_session) {
        m_timeout.stop();
        return;
    }
    const auto& screens = plat::Screens::shared().screens();
    // Panels must still match the screens in number: two panels facing a third, newly connected
    // screen end the lock.
    const bool broken =
        screens.empty() || !m_cards || m_cards->panelCount() != int(screens.size()) || m_cards->anyBroken();
    if (!isReady || !isReady() || !plat::Privacy::isTrusted() || broken || m_session->isOver()) {
        unlock(AfterUnlock::refreshRoutes);
        return;
    }
    m_cards->setStatus(InputLockSafety::statusLine(m_lockTitle, m_session->remaining()));
}

// Answering true swallows the event, since InputRouter::route() then stops it; false lets the
// router go on with it.
bool InputModule::handleLocked(plat::EventType type, const plat::Event& event)
{
    if (m_session->isOver()) {
        unlock(AfterUnlock::refreshRoutes);
        return false; // the watchdog missed the end: this event passes
    }
    if (type == plat::EventType::flagsChanged) {
        const bool command = event.flags & plat::EventFlag::command;
        // Only the change from up to down counts, so pressing Shift while Command stays held adds
        // nothing. Other keys in between do not reset the count.
        if (command && !m_session->commandDown)
            ++m_session->presses;
        m_session->commandDown = command;
    }
    // Must return here: unlock() has emptied `m_session`, which the check below reads.
    if (type == plat::EventType::keyDown && event.keyCode == InputLockSafety::escapeKey) {
        unlock(AfterUnlock::refreshRoutes);
        return true;
    }
    if (m_session->presses >= InputLockSafety::exitPresses)
        unlock(AfterUnlock::refreshRoutes);
    return true;
}

void InputModule::unlock(AfterUnlock after)
{
    // A repeated call ends here, so each session is torn down once.
    if (!m_session)
        return;
    m_session.reset();
    m_timeout.stop();
    m_hyper.clearHeld();
    m_cards.reset(); // orders every panel out
    if (after == AfterUnlock::keepRoutes)
        return;
    // Never inside the tap's callback: on the next turn.
    plat::post(this, [this] {
        // A lock begun before this turn has already refreshed the routes itself.
        if (m_session || !isReady || !isReady() || !refreshRouter)
            return;
        refreshRouter();
    });
}
