// The permission survey and the gate: what Center knows of each permission, how it keeps that
// fresh, and how tool runs wait for access.

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pages.h"

#include "app/Pref.h"
#include "app/Publish.h"
#include "audio/AudioKeys.h"
#include "audio/AudioModule.h"
#include "finder/FinderKeys.h"
#include "finder/FinderModule.h"
#include "input/InputModule.h"
#include "input/InputRouter.h"
#include "input/PointerModule.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

#include <QPointer>

#include <utility>

namespace {

// The test is strict: with 1.5 seconds the limit is 1500 ms, and a date exactly 1500 ms back is
// not yet older. An invalid date never counts as old for a limit of zero or more, because msecsTo
// returns 0 for it.
bool olderThan(const QDateTime& date, double seconds)
{
    return date.msecsTo(plat::Clock::now()) > qint64(seconds * 1000);
}

// These keys are read at once through m_probes.status(). Automation keys answer through a callback
// instead, so verify() can only re-read the keys accepted here.
bool isSystemKey(const PermissionKey& key)
{
    return !key.isAutomation();
}

bool contains(const std::vector<PermissionKey>& keys, const PermissionKey& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Any one of these settings being on makes checkAccess() keep probing the Finder permission
// between full surveys.
const QStringList finderBehaviours{FinderKeys::newOnFocus, FinderKeys::menu, FinderKeys::reopen,
                                   FinderKeys::newText,    FinderKeys::quit, FinderKeys::pasteFile};

} // namespace

// A key that was never measured reads as unknown, so callers cannot tell it from one measured as
// unknown. update() does tell them apart, by looking for the entry itself.
PermissionState Center::state(const PermissionKey& key) const
{
    return m_permissions.value(key, PermissionState::unknown);
}

// Anything but granted counts as missing, including keys not measured yet. Requirements are asked
// for without a chosen value, and their order is kept.
std::vector<PermissionKey> Center::missing(const Feature& entry) const
{
    std::vector<PermissionKey> result;
    for (const PermissionKey& key : entry.requirements(std::nullopt))
        if (m_permissions.value(key, PermissionState::unknown) != PermissionState::granted)
            result.push_back(key);
    return result;
}

bool Center::routerStarted() const
{
    return !m_router->modules.empty();
}

// Stops at the first PointerModule in m_modules.
void Center::refreshGestures()
{
    for (Module* module : m_modules)
        if (auto* pointer = dynamic_cast<PointerModule*>(module)) {
            pointer->refreshGestures();
            return;
        }
}

// Expires overdue requests and probes first, then measures, and last lets a pending intent try
// again on the new states. A forced survey ignores the spacing and whether the app is active;
// other calls run the full survey only in the active app once surveySpacing has passed, and
// otherwise probe at most one key.
void Center::checkAccess(Survey survey)
{
    if (m_requestStarted && olderThan(*m_requestStarted, requestTimeout))
        cancelRequest();

    // Iterates over a copy, because the loop removes entries and a continuation may start new
    // probes, which insert into the member.
    const auto probes = m_pendingProbeIDs;
    for (auto it = probes.begin(); it != probes.end(); ++it) {
        if (!olderThan(it.value(), probeTimeout))
            continue;
        const PermissionKey key = it.key();
        m_pendingProbeIDs.remove(key);
        // Dropping the check id makes a late answer from this probe fail the comparison in
        // inspect(), so it cannot overwrite the unknown state set here. The continuation still
        // runs, since a verification waiting on it would otherwise leave m_checkInProgress set.
        m_activeChecks.remove(key);
        update(key, PermissionState::unknown);
        if (auto then = m_probeContinuations.take(key))
            then();
    }

    // Read on each call, whatever the spacing, which is why the survey loop and the view check
    // below leave this key out.
    update(PermissionKey::accessibility(), m_probes.status(PermissionKey::accessibility()));

    const bool active = plat::Workspace::shared().isActive();
    if (survey == Survey::forced || (active && olderThan(m_lastSurvey, surveySpacing))) {
        m_lastSurvey = plat::Clock::now();
        for (const PermissionKey& key : PermissionKey::all()) {
            // A key with a running check must be skipped: inspecting it again without a
            // continuation would discard the one that waits for the answer.
            if (key == PermissionKey::accessibility() || m_requesting == key || m_activeChecks.contains(key))
                continue;
            // Keys of the pending intent are left to verify() at the end, whose own probe would
            // make one started here for the same key stale.
            if (m_pendingAccess && contains(m_pendingAccess->keys, key))
                continue;
            if (key.isAutomation() && m_appChecksHeld) {
                // Remembers that a survey was cut short, so releaseAppChecks() knows it has to run
                // another.
                m_appChecksWaiting = true;
                continue;
            }
            inspect(key, {});
        }
        // Marks the end of the loop, not of the probes: automation answers may still arrive later
        // and are announced one by one through update().
        m_lastChecked = plat::Clock::now();
        Q_EMIT permissionsChanged();
    } else {
        const auto inView = expandedPermission();
        // Between surveys, the key that guided setup is showing is followed until it is granted.
        // While the app is inactive this happens only for keys the user has already tried to
        // grant, since the grant may be made in another app. A pending intent is excluded because
        // verify() handles it.
        const bool viewKey = !m_pendingAccess && m_page == Pages::permissions && inView &&
                             *inView != PermissionKey::accessibility() && m_requesting != *inView &&
                             !m_activeChecks.contains(*inView) && state(*inView) != PermissionState::granted &&
                             (active || m_attempted.contains(*inView));
        if (viewKey) {
            inspect(*inView, {});
        } else {
            // With no key in view, Finder access is probed if the delete key is set to "Go back"
            // or one of finderBehaviours is on, so that a changed grant is noticed while those
            // settings depend on it.
            bool finderNeeded = Pref::defaults().string(FinderKeys::deleteKey) == QLatin1String("Go back");
            for (const QString& setting : finderBehaviours)
                finderNeeded = finderNeeded || Pref::defaults().boolean(setting);
            const PermissionKey finder = PermissionKey::finder();
            if (finderNeeded && !m_activeChecks.contains(finder) && m_requesting != finder &&
                olderThan(m_lastSurvey, finderSpacing)) {
                inspect(finder, {});
                // The Finder probe shares this time stamp with the full survey, so it restarts the
                // wait for both.
                m_lastSurvey = plat::Clock::now();
            }
        }
    }

    // Retries the waiting intent on each call until it expires. It holds off while a permission
    // request is open or an earlier verification has not answered, so only one verification runs
    // at a time.
    if (m_pendingAccess) {
        if (m_pendingAccess->expires > plat::Clock::now()) {
            if (!m_requesting && !m_checkInProgress)
                verify(*m_pendingAccess);
        } else {
            dismissAccess();
        }
    }
}

// The hold is lifted before the survey, which would otherwise skip the automation keys again. No
// survey runs if none was cut short in the meantime.
void Center::releaseAppChecks()
{
    m_appChecksHeld = false;
    if (std::exchange(m_appChecksWaiting, false))
        checkAccess(Survey::forced);
}

// Stores a measured state and passes its effects on. An unchanged state ends here without a
// signal, but a first result of unknown still counts as a change, because the key had no entry
// before.
void Center::update(const PermissionKey& key, PermissionState newState)
{
    auto it = m_permissions.constFind(key);
    if (it != m_permissions.constEnd() && it.value() == newState)
        return;
    // Must be read before insert(), which can invalidate the iterator.
    const bool first = it == m_permissions.constEnd();
    m_permissions.insert(key, newState);
    bool helpEnds = false;
    if (newState == PermissionState::granted) {
        // The attempt is forgotten once granted, so if access is lost later the next request
        // counts as a first attempt again.
        m_attempted.remove(key);
        const PermissionKey* setupKey = m_setup ? m_setup->current() : nullptr;
        // During guided setup only a grant of the step on show ends the help; otherwise a grant of
        // any key the pending intent needs does. It is worked out before the signal, so slots
        // reacting to that cannot alter the result.
        helpEnds = m_setup ? (setupKey && *setupKey == key) : (m_pendingAccess && contains(m_pendingAccess->keys, key));
    }
    Q_EMIT permissionsChanged();
    if (helpEnds)
        publish(this, m_accessHelp, false, &Center::accessHelpChanged);
    // The first result only sets the starting state. Router, hyper key and gestures react to later
    // changes.
    if (first)
        return;
    if (key == PermissionKey::accessibility() && routerStarted()) {
        m_router->update();
        m_input->hyper().sync();
    }
    if ((key == PermissionKey::accessibility() || key == PermissionKey::input()) && routerStarted())
        refreshGestures();
}

// System keys are measured at once, and the continuation runs before this returns. Automation keys
// answer later; a second call for the same key replaces both the check id and the continuation, so
// the earlier answer is ignored and its continuation never runs. Callers without a continuation
// should therefore first make sure no check is active.
void Center::inspect(const PermissionKey& key, std::function<void()> then)
{
    if (!key.isAutomation()) {
        const PermissionState measured = m_probes.status(key);
        const bool waits =
            measured != PermissionState::granted && m_probes.afterRelaunch && m_probes.afterRelaunch(key);
        // update() stays silent when the state itself is unchanged, so a change in this flag alone
        // needs its own signal.
        if (waits != m_afterRelaunch.contains(key)) {
            if (waits)
                m_afterRelaunch.insert(key);
            else
                m_afterRelaunch.remove(key);
            Q_EMIT permissionsChanged();
        }
        update(key, measured);
        if (then)
            then();
        return;
    }
    // Id, start time and continuation are all stored before the probe starts, so an answer given
    // within the call itself would still be matched.
    const QUuid check = QUuid::createUuid();
    m_activeChecks.insert(key, check);
    m_pendingProbeIDs.insert(key, plat::Clock::now());
    if (then)
        m_probeContinuations.insert(key, std::move(then));
    else
        m_probeContinuations.remove(key);
    QPointer<Center> self = this;
    m_probes.automation(key, [self, key, check](PermissionState measured) {
        if (!self || self->m_activeChecks.value(key) != check)
            return; // timed out or replaced meanwhile
        // All bookkeeping is cleared before the continuation runs, so it can start a new probe of
        // the same key without having it wiped afterwards.
        self->m_activeChecks.remove(key);
        self->m_pendingProbeIDs.remove(key);
        self->update(key, measured);
        if (auto continuation = self->m_probeContinuations.take(key))
            continuation();
    });
}

// Lists only keys measured as missing or denied. Unlike missing(), it leaves out unknown and not
// installed ones, so the summary does not ask the user to set up something that was never checked.
std::vector<PermissionKey> Center::outstanding() const
{
    std::vector<PermissionKey> result;
    for (const PermissionKey& key : PermissionKey::all()) {
        const auto it = m_permissions.constFind(key);
        if (it != m_permissions.constEnd() &&
            (it.value() == PermissionState::missing || it.value() == PermissionState::denied))
            result.push_back(key);
    }
    return result;
}

// One outstanding key gives "1 permission to set up", two give "2 permissions to set up".
// Unverified keys are mentioned only when nothing is outstanding.
QString Center::permissionSummary() const
{
    const size_t count = outstanding().size();
    if (count > 0)
        return QStringLiteral("%1 permission%2 to set up").arg(count).arg(count == 1 ? "" : "s");
    for (const PermissionKey& key : PermissionKey::all())
        if (state(key) == PermissionState::unknown)
            return QStringLiteral("Some permissions are unverified");
    return QStringLiteral("No permissions need attention");
}

// A pending intent takes precedence over guided setup, and its first key not yet granted is the
// one shown. requestPermission() accepts no other key than this.
std::optional<PermissionKey> Center::expandedPermission() const
{
    if (!m_pendingAccess) {
        if (m_setup && m_setup->current())
            return *m_setup->current();
        return std::nullopt;
    }
    for (const PermissionKey& key : m_pendingAccess->keys)
        if (m_permissions.value(key, PermissionState::unknown) != PermissionState::granted)
            return key;
    return std::nullopt;
}

void Center::recheckPermissions()
{
    checkAccess(Survey::forced);
    // The survey above reads accessibility synchronously, so this state is already fresh.
    if (state(PermissionKey::accessibility()) != PermissionState::granted)
        return;
    if (routerStarted() && (m_router->suspended || !m_router->hasTap() || !m_router->isTapEnabled()))
        m_router->update();
    if (state(PermissionKey::input()) != PermissionState::granted)
        return;
    refreshGestures();
}

// Runs the step once all required access is granted, or parks it as the pending intent. The step
// may run before this returns, or much later from checkAccess(); its argument is true only if it
// had to wait as a pending intent. Just one intent exists at a time, so a new call drops the step
// of the previous one.
void Center::gate(const Feature& entry, const std::optional<QVariant>& value, std::function<void(bool resumed)> step,
                  const QString& title, Feature::Selection selection)
{
    const std::vector<PermissionKey> keys = entry.requirements(value, selection);
    // The intent dropped here and the one that takes its place are announced together, once the
    // sequence has run: the same attempt made again does not take its prompt down only to put it
    // back up.
    m_holdingAccessNews = true;
    dismissAccess();
    if (keys.empty()) {
        // Announces the dropped intent before the step runs, so listeners are up to date when the
        // tool starts.
        releasePendingAccess();
        step(false);
        return;
    }
    closeSetup();
    AccessIntent intent;
    intent.id = QUuid::createUuid();
    intent.feature = entry;
    intent.keys = keys;
    if (value && value->typeId() == QMetaType::QString)
        intent.selection = value->toString();
    intent.title = title.isEmpty() ? entry.title : title;
    intent.expires = plat::Clock::now().addMSecs(qint64(AccessIntent::lifetime * 1000));
    intent.run = std::move(step);
    // Has to be set before verify(), whose continuation gives up when the generation does not
    // match the intent.
    m_accessGeneration = intent.id;
    verify(intent);
    // If the probe is still running, this announces the dropped intent now, and a later prompt is
    // announced directly. If verify() already released the news, nothing more is sent.
    releasePendingAccess();
}

void Center::announcePendingAccess()
{
    if (m_holdingAccessNews)
        m_accessNewsOwed = true;
    else
        Q_EMIT pendingAccessChanged();
}

void Center::releasePendingAccess()
{
    // Cleared before the signal, so a change made by a slot is announced directly instead of being
    // owed.
    m_holdingAccessNews = false;
    if (std::exchange(m_accessNewsOwed, false))
        Q_EMIT pendingAccessChanged();
}

// Measures the intent's keys and then runs it, parks it or drops it. Only the first automation key
// is probed; further ones are judged by their stored state.
void Center::verify(const AccessIntent& intent)
{
    m_checkInProgress = true;
    QPointer<Center> self = this;
    // The intent is captured by value because the argument may be *m_pendingAccess, which
    // dismissAccess() destroys before the step is run.
    auto continuation = [self, intent] {
        if (!self || self->m_accessGeneration != intent.id)
            return; // a newer intent or a dismissal made this verification stale
        self->m_checkInProgress = false;
        // Read again here, since an automation probe may have taken long enough for these states
        // to change.
        for (const PermissionKey& key : intent.keys)
            if (isSystemKey(key))
                self->update(key, self->m_probes.status(key));
        if (intent.expires <= plat::Clock::now()) {
            self->dismissAccess();
            return;
        }
        const bool allGranted = std::all_of(intent.keys.begin(), intent.keys.end(), [&](const PermissionKey& k) {
            return self->m_permissions.value(k, PermissionState::unknown) == PermissionState::granted;
        });
        if (allGranted) {
            // Must be read before dismissAccess() clears the intent. It becomes the "resumed"
            // argument of the step.
            const bool wasPending = self->m_pendingAccess.has_value();
            self->dismissAccess();
            if (wasPending)
                Q_EMIT self->revealRequested();
            self->releasePendingAccess(); // the prompt is gone before the tool runs
            intent.run(wasPending);
            return;
        }
        const auto first = std::find_if(intent.keys.begin(), intent.keys.end(), [&](const PermissionKey& k) {
            return self->m_permissions.value(k, PermissionState::unknown) != PermissionState::granted;
        });
        // Help open for another key is closed when the prompt moves on. With keys A and B,
        // granting A makes B the first one missing.
        if (self->expandedPermission() != std::optional<PermissionKey>(*first))
            publish(self.data(), self->m_accessHelp, false, &Center::accessHelpChanged);
        // A retry of an intent already pending leaves it in place, so its expiry is not extended
        // and the window is not brought up again each time.
        if (!self->m_pendingAccess) {
            self->m_pendingAccess = intent;
            self->announcePendingAccess();
            Q_EMIT self->revealRequested();
        }
    };
    const auto automationKey =
        std::find_if(intent.keys.begin(), intent.keys.end(), [](const PermissionKey& k) { return k.isAutomation(); });
    if (automationKey != intent.keys.end())
        inspect(*automationKey, continuation);
    else
        continuation();
}

// The new generation makes a running verification stale even when no intent is pending yet, which
// is the case while the first probe is still out.
void Center::dismissAccess()
{
    m_accessGeneration = QUuid::createUuid();
    m_checkInProgress = false;
    if (!m_pendingAccess)
        return;
    m_pendingAccess.reset();
    cancelRequest();
    // During a relaunch the stored entry is kept so that it outlives this process.
    if (!m_isRelaunching)
        Pref::defaults().remove(CenterKeys::permissionsResume);
    announcePendingAccess();
    publish(this, m_accessHelp, false, &Center::accessHelpChanged);
}

// The token goes first, so an answer arriving later no longer matches. Also used to close a
// request that has been answered.
void Center::cancelRequest()
{
    m_requestToken.reset();
    m_requestStarted.reset();
    publish(this, m_requesting, std::optional<PermissionKey>(), &Center::requestingChanged);
}

// Accepts one request at a time, and only for the key currently expanded. A denied key goes
// straight to settings, as does any key when the caller asks for it.
void Center::requestPermission(const PermissionKey& key, bool settings)
{
    if (m_requesting || expandedPermission() != std::optional<PermissionKey>(key) ||
        state(key) == PermissionState::notInstalled)
        return;
    // The removal comes first in the condition so that it always happens. Were m_checkInProgress
    // left set, checkAccess() would not verify the intent again before it expired.
    if (m_activeChecks.remove(key) > 0 && m_pendingAccess && contains(m_pendingAccess->keys, key))
        m_checkInProgress = false; // the verification that waited on it is abandoned
    m_pendingProbeIDs.remove(key);
    m_probeContinuations.remove(key);
    const bool attempted = state(key) != PermissionState::granted && !m_attempted.contains(key);
    if (attempted)
        m_attempted.insert(key);
    saveGuide();
    rememberRestart(key);
    if (attempted)
        Q_EMIT permissionsChanged();
    // This road leaves m_requesting empty, so checkAccess() keeps measuring the key while the user
    // is in settings.
    if (settings || state(key) == PermissionState::denied) {
        m_probes.settings(key);
        return;
    }
    const QUuid token = QUuid::createUuid();
    m_requestToken = token;
    m_requestStarted = plat::Clock::now();
    publish(this, m_requesting, std::optional<PermissionKey>(key), &Center::requestingChanged);
    QPointer<Center> self = this;
    m_probes.request(key, [self, token] {
        if (!self || self->m_requestToken != token)
            return; // cancelled or timed out meanwhile
        // Must come before the survey, which skips the key held in m_requesting and does not
        // verify a pending intent while one is set.
        self->cancelRequest();
        self->checkAccess(Survey::forced);
    });
}

// Asks for the access an entry lacks by using it as intended: actions run, toggles are switched
// on. Choices and fields keep their value, and their module is only told to apply it once access
// is there.
void Center::resolveLock(const Feature& entry)
{
    switch (entry.kind.tag) {
    case Feature::Kind::Case::action:
    case Feature::Kind::Case::config:
        perform(entry.id);
        return;
    case Feature::Kind::Case::toggle:
        change(entry, true);
        return;
    case Feature::Kind::Case::choice:
    case Feature::Kind::Case::field:
        break;
    }
    QPointer<Center> self = this;
    const QString id = entry.id;
    gate(entry, std::nullopt, [self, id](bool) {
        if (!self)
            return;
        // Looked up again because the wait for access may have been long and the setting may have
        // changed since.
        if (auto current = self->feature(id); current && current->modified())
            if (Module* module = self->owner(id))
                module->changed(id);
        self->bump();
    });
}

void Center::choose(const QString& id)
{
    const auto entry = feature(id);
    if (!entry)
        return;
    // A toggle that is on but lacks access goes to resolveLock(), which keeps it on and asks for
    // access; perform() would flip it off.
    if (!missing(*entry).empty())
        resolveLock(*entry);
    else
        perform(id);
}

// Hands modules the callbacks through which they reach the gate. They hold a QPointer, so they do
// nothing once Center is gone.
void Center::configureAccess()
{
    QPointer<Center> self = this;
    for (Module* module : m_modules) {
        auto* finder = dynamic_cast<FinderModule*>(module);
        if (!finder)
            continue;
        finder->authorize = [self](const QString& id, Feature::Selection selection, std::function<void()> then) {
            if (!self)
                return;
            const auto entry = self->feature(id);
            if (!entry)
                return;
            self->gate(
                *entry, std::nullopt, [then](bool) { then(); }, {}, selection);
        };
        // Answers from the stored state without starting a probe, so it is only as fresh as the
        // last check.
        finder->finderAuthorized = [self] {
            return self && self->m_permissions.value(PermissionKey::finder(), PermissionState::unknown) ==
                               PermissionState::granted;
        };
        break;
    }
    m_audio->authorizePlayer = [self](const QString& player, std::function<void()> then) {
        if (!self)
            return;
        const auto entry = self->feature(AudioKeys::player);
        if (!entry)
            return;
        // The player is passed as the value, so the requirements are those of this player rather
        // than of the entry in general.
        self->gate(*entry, QVariant(player), [player, then](bool) {
            // An older request for another player does nothing once the setting moved on.
            if (Pref::defaults().string(AudioKeys::player) == player)
                then();
        });
    };
    checkAccess(Survey::forced);
}
