// Guided permission setup, the first-run welcome, and relaunching for permissions that apply only
// to a new process.

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pages.h"

#include "app/Pref.h"
#include "app/Publish.h"
#include "app/QV.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"

namespace {

// Gives the key's index in PermissionKey::all(), or -1 for a key not listed there. saveGuide
// stores this index and restoreGuide turns it back into a key.
int positionInAll(const PermissionKey& key)
{
    const auto& all = PermissionKey::all();
    const auto it = std::find(all.begin(), all.end(), key);
    return it == all.end() ? -1 : int(it - all.begin());
}

// Checked before toLongLong(), which would also convert text and doubles. Any of the four integer
// types passes, whichever one the settings hand back.
bool isInteger(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
           value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::UInt;
}

// A record is trusted only within its lifetime: between now and 300 s from now.
bool fresh(const QVariant& expires)
{
    if (expires.typeId() != QMetaType::QDateTime)
        return false;
    const QDateTime now = plat::Clock::now();
    const QDateTime date = expires.toDateTime();
    // The upper bound refuses an expiry further ahead than a new record could have. A record saved
    // at 12:00:00 expires at 12:05:00: it passes at 12:04, fails at 12:06, and also fails if the
    // clock was set back to 11:50.
    return date >= now && date <= now.addMSecs(qint64(Center::recordLifetime * 1000));
}

} // namespace

// A given key makes a plan of one step; without a key the plan holds everything outstanding()
// returns. With nothing to ask for it returns before closeSetup, so a setup already open stays as
// it is.
void Center::beginSetup(const std::optional<PermissionKey>& key)
{
    if (m_pendingAccess)
        return;
    std::vector<PermissionKey> keys = key ? std::vector<PermissionKey>{*key} : outstanding();
    if (keys.empty())
        return;
    closeSetup();
    m_setup = PermissionPlan{keys, 0};
    Q_EMIT setupChanged();
    checkAccess(Survey::forced);
}

// Moves to the next key of the plan that is still missing or denied, or ends the setup when there
// is none. The search only goes forward, so a key that was skipped earlier is not offered again.
void Center::advanceSetup()
{
    if (!m_setup)
        return;
    // A copy, because closeSetup resets m_setup.
    const PermissionPlan plan = *m_setup;
    closeSetup();
    // With four keys, index 1, key 2 granted and key 3 denied, the new index is 3.
    for (size_t i = plan.index + 1; i < plan.keys.size(); ++i) {
        const PermissionState current = state(plan.keys[i]);
        if (current == PermissionState::missing || current == PermissionState::denied) {
            m_setup = PermissionPlan{plan.keys, i};
            Q_EMIT setupChanged();
            return;
        }
    }
    // Reached only when no later key needs attention. A plan of one key leaves the user on the
    // current page, even during the welcome.
    if (m_welcome && plan.keys.size() > 1)
        navigate(Pages::overview);
}

// May be called with no setup open; then only the access help is closed. The saved guide goes
// together with the setup, so a later start does not bring back a setup that was closed.
void Center::closeSetup()
{
    if (m_setup) {
        cancelRequest();
        m_setup.reset();
        // While relaunching, the guide must stay in the settings, because the next process reads
        // it in resumeAfterRestart.
        if (!m_isRelaunching)
            Pref::defaults().remove(CenterKeys::permissionsGuide);
        Q_EMIT setupChanged();
    }
    publish(this, m_accessHelp, false, &Center::accessHelpChanged);
}

void Center::showWelcomeIfNeeded()
{
    // The seen flag is written only after all these checks pass, so a welcome held back by a
    // pending request, another page or a search can still appear on a later call.
    if (Pref::defaults().boolean(CenterKeys::guidedSetupSeen) || m_pendingAccess || m_page != Pages::overview ||
        !m_query.isEmpty())
        return;
    Pref::defaults().set(CenterKeys::guidedSetupSeen, true);
    Pref::defaults().set(CenterKeys::welcomed, true);
    navigate(Pages::permissions);
    publish(this, m_welcome, true, &Center::welcomeChanged);
}

// Stores the plan for restoreGuide as positions in PermissionKey::all(), so the order of that list
// must be the same when the record is read. While an access request is pending nothing is saved
// here; rememberRestart covers that case.
void Center::saveGuide()
{
    if (!m_setup || m_pendingAccess)
        return;
    QVariantList keys;
    for (const PermissionKey& key : m_setup->keys)
        if (const int position = positionInAll(key); position >= 0)
            keys.append(qint64(position));
    Pref::defaults().set(CenterKeys::permissionsGuide,
                         QVariantMap{{"keys", keys},
                                     {"step", qint64(m_setup->index)},
                                     {"welcome", m_welcome},
                                     {"connections", m_connections},
                                     {"expires", plat::Clock::now().addMSecs(qint64(recordLifetime * 1000))}});
}

// Remembers the tool or choice that was waiting for access, but only for the screen and input
// permissions and only if the pending request includes this key. It needs m_pendingAccess while
// saveGuide needs its absence, so one call of reopenForAccess writes at most one of the two
// records.
void Center::rememberRestart(const PermissionKey& key)
{
    if (!m_pendingAccess || (key != PermissionKey::screen() && key != PermissionKey::input()))
        return;
    const auto& keys = m_pendingAccess->keys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return;
    // The expiry is the pending request's own, so restarting does not extend it. No selection is
    // stored as an empty choice.
    Pref::defaults().set(CenterKeys::permissionsResume,
                         QVariantMap{{"id", m_pendingAccess->feature.id},
                                     {"choice", m_pendingAccess->selection.value_or(QString())},
                                     {"expires", m_pendingAccess->expires}});
}

void Center::reopenForAccess()
{
    const auto key = expandedPermission();
    if (!key || m_isRelaunching || m_requesting)
        return;
    if (!QV::confirm(QStringLiteral("Quit and reopen Quorvantelis?"),
                     QStringLiteral("Save any work first. Temporary items and unsaved edits will be cleared. "
                                    "Quorvantelis will check access again when it opens."),
                     QStringLiteral("Quit & Reopen")))
        return;
    saveGuide();
    rememberRestart(*key);
    // On disk before the helper can start the new process that reads them.
    Pref::defaults().synchronize();
    if (plat::Process::executablePath().isEmpty())
        return;
    if (plat::Process::startSelf({QStringLiteral("--reopen-after-setup"), QString::number(plat::Process::pid())})) {
        // Set only after the helper has started, so a failed start leaves the user free to try
        // again, and before terminate(), so that closeSetup keeps the saved guide if it runs
        // during the quit.
        m_isRelaunching = true;
        plat::Application::shared().terminate();
        return;
    }
    plat::Dialogs::showMessage(QStringLiteral("Couldn’t reopen automatically"),
                               QStringLiteral("Quit Quorvantelis and open it again from Applications."));
}

// Takes up what reopenForAccess left behind. Each record is removed before it is checked, so it is
// used at most once, and a start that is not interactive discards both. A resume record wins over
// the guide: once one is found the guide is not restored, even if the resume record is then
// refused.
void Center::resumeAfterRestart(Launch launch)
{
    const bool interactive = launch == Launch::interactive;
    const QVariant guide = Pref::defaults().object(CenterKeys::permissionsGuide);
    Pref::defaults().remove(CenterKeys::permissionsGuide);
    const QVariant resume = Pref::defaults().object(CenterKeys::permissionsResume);
    if (resume.isValid()) {
        Pref::defaults().remove(CenterKeys::permissionsResume);
        if (!interactive || m_pendingAccess || resume.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap record = resume.toMap();
        const auto entry = feature(record.value("id").toString());
        if (!fresh(record.value("expires")) || record.value("id").typeId() != QMetaType::QString || !entry)
            return;
        const auto keys = entry->requirements(std::nullopt);
        const QString choice = record.value("choice").toString();
        // Runs the tool again only if screen access is its sole requirement; one that also needs
        // Accessibility is not started here. For input access the saved choice is applied instead,
        // provided the entry still offers it.
        if (keys == std::vector<PermissionKey>{PermissionKey::screen()})
            perform(entry->id);
        else if (std::find(keys.begin(), keys.end(), PermissionKey::input()) != keys.end() &&
                 entry->kind.is(Feature::Kind::Case::choice) && entry->kind.options.contains(choice))
            change(*entry, choice);
        return;
    }
    if (interactive && !m_pendingAccess && guide.typeId() == QMetaType::QVariantMap)
        restoreGuide(guide.toMap());
}

// Checks the whole record before changing any state, so a single bad entry, a repeated key or an
// expired date drops all of it and leaves the page and setup untouched.
void Center::restoreGuide(const QVariantMap& record)
{
    const QVariant keysValue = record.value("keys");
    const QVariant step = record.value("step");
    if (keysValue.typeId() != QMetaType::QVariantList || !isInteger(step))
        return;
    const QVariantList positions = keysValue.toList();
    const auto& all = PermissionKey::all();
    // Repeats are refused below, so a valid list cannot be longer than all(). The last test also
    // refuses an empty list, since even step 0 is not below size 0; two positions with step 2 fail
    // too.
    if (positions.size() > qsizetype(all.size()) || step.toLongLong() < 0 || step.toLongLong() >= positions.size())
        return;
    std::vector<PermissionKey> keys;
    QSet<qint64> seen;
    for (const QVariant& position : positions) {
        if (!isInteger(position))
            return;
        const qint64 index = position.toLongLong();
        if (index < 0 || index >= qint64(all.size()) || seen.contains(index))
            return;
        seen.insert(index);
        keys.push_back(all[size_t(index)]);
    }
    if (!fresh(record.value("expires")))
        return;
    navigate(Pages::permissions);
    const QVariant welcome = record.value("welcome");
    const QVariant connections = record.value("connections");
    m_setup = PermissionPlan{keys, size_t(step.toLongLong())};
    // A permission that is still not granted after the restart is marked as already attempted.
    if (state(keys[m_setup->index]) != PermissionState::granted)
        m_attempted.insert(keys[m_setup->index]);
    // The type is checked first because toBool() also accepts numbers and text. A missing or
    // mistyped value becomes false.
    publish(this, m_welcome, welcome.typeId() == QMetaType::Bool && welcome.toBool(), &Center::welcomeChanged);
    publish(this, m_connections, connections.typeId() == QMetaType::Bool && connections.toBool(),
            &Center::connectionsChanged);
    Q_EMIT setupChanged();
    Q_EMIT permissionsChanged();
}
