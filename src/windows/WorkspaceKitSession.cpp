// Starting and ending a workspace session.

#include "windows/WorkspaceKit.h"

#include "app/Publish.h"
#include "app/QV.h"
#include "platform/AudioSystem.h"
#include "platform/Dialogs.h"
#include "platform/Privacy.h"
#include "platform/Timer.h"
#include "windows/WindowGeometry.h"
#include "windows/WorkspaceSession.h"
#include "windows/WorkspaceSound.h"
#include "windows/WorkspaceStart.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace {

// How close a volume must still be to the one the session set to count as untouched.
constexpr float volumeSlack = 0.015f;

} // namespace

// The entry to a session: refuses a second one, refuses a profile with nothing set up, and asks
// for Accessibility only when the profile arranges windows. Other profiles begin at once, without
// a prompt.
void WorkspaceKit::apply(const WorkspacePreset& preset)
{
    if (m_busy || m_session) {
        plat::Dialogs::showMessage(busyTitle, busyText);
        return;
    }
    if (!preset.configured()) {
        plat::Dialogs::showMessage(setUpTitle, setUpText);
        return;
    }
    if (preset.needsLayout()) {
        QPointer<WorkspaceKit> self = this;
        // The preset is captured by value, so begin can compare what was asked for with what is
        // stored once permission arrives.
        authorize(QStringLiteral("Start ") + preset.displayName(), [self, preset] {
            if (self)
                self->begin(preset);
        });
        return;
    }
    begin(preset);
}

void WorkspaceKit::trigger(const QString& id)
{
    const auto it =
        std::find_if(m_presets.begin(), m_presets.end(), [&](const WorkspacePreset& p) { return p.toolId() == id; });
    if (it == m_presets.end())
        return;
    // A copy is needed because setSelected emits a signal, and a handler that assigns the list
    // would invalidate the iterator.
    const WorkspacePreset preset = *it;
    // During a session the selection stays where it is; apply then only shows the busy message.
    if (!m_active)
        setSelected(preset.id);
    apply(preset);
}

void WorkspaceKit::begin(const WorkspacePreset& preset)
{
    // A profile edited since it was handed over (while the permission prompt was open) is not started.
    if (m_busy || m_session || std::find(m_presets.begin(), m_presets.end(), preset) == m_presets.end())
        return;
    // The session exists before anything is published, so a slot on activeChanged already sees
    // hasSession return true.
    m_session = std::make_shared<WorkspaceSession>(preset);
    const QString name = preset.displayName();
    publish(this, m_active, std::optional<QString>(name), &WorkspaceKit::activeChanged);
    publish(this, m_busy, true, &WorkspaceKit::busyChanged);
    report(QStringLiteral("Opening ") + name + QStringLiteral("…"), false);
    // The run is stored before it begins, so that a finish arriving while it works can find and
    // cancel it.
    m_launching = std::make_shared<WorkspaceStart>(*this, m_session);
    m_launching->begin();
}

// Ends the busy phase only: the session and the active name stay until finish. Issues do not undo
// the start; they replace the "is active" notice with a warning.
void WorkspaceKit::started(const std::shared_ptr<WorkspaceSession>& session, const QStringList& issues)
{
    if (m_session != session)
        return; // the session ended meanwhile
    publish(this, m_busy, false, &WorkspaceKit::busyChanged);
    const QString joined = issues.join(QStringLiteral("  "));
    report(issues.isEmpty() ? session->preset.displayName() + QStringLiteral(" is active") : joined, !issues.isEmpty());
    if (!issues.isEmpty() && !plat::Workspace::shared().isActive())
        plat::Dialogs::showMessage(attentionTitle, joined);
}

std::optional<QUrl> WorkspaceKit::shortcutURL(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("shortcuts"));
    url.setHost(QStringLiteral("run-shortcut"));
    QUrlQuery query;
    // QUrlQuery expects values already percent-encoded, so characters that would split the query
    // are escaped first. "Mail & Go" becomes name=Mail%20%26%20Go; with a bare "&" the name would
    // end after "Mail ".
    query.addQueryItem(QStringLiteral("name"), QString::fromUtf8(QUrl::toPercentEncoding(trimmed)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool WorkspaceKit::shortcut(const QString& name)
{
    const auto url = shortcutURL(name);
    // A blank name counts as success, since there is nothing to run.
    return !url || plat::Workspace::shared().openURL(*url);
}

void WorkspaceKit::restore()
{
    if (!m_session) {
        plat::Dialogs::showMessage(noSession, QString());
        return;
    }
    // With no moved windows to put back, Accessibility is not needed and the session ends
    // directly.
    if (m_session->windows.empty()) {
        finish(Ending::restore);
        return;
    }
    // Confirming ends the session with its windows left where they are. Declining falls through to
    // the permission gate below.
    if (!plat::Privacy::isTrusted() &&
        QV::confirm(QStringLiteral("Restore without moving windows?"),
                    QStringLiteral("Accessibility is off. You can end this session and restore sound now, or cancel "
                                   "to review window permissions."),
                    QStringLiteral("End session"))) {
        finish(Ending::restore);
        return;
    }
    QPointer<WorkspaceKit> self = this;
    // Held weakly, so a pending prompt neither keeps an ended session alive nor ends a later one
    // that took its place.
    std::weak_ptr<WorkspaceSession> session = m_session;
    authorize(QStringLiteral("Restore workspace"), [self, session] {
        if (self && self->m_session && self->m_session == session.lock())
            self->finish(Ending::restore);
    });
}

void WorkspaceKit::finish(Ending ending)
{
    if (!m_session)
        return;
    // Emptying m_session first makes a nested finish return at the check above, and makes a late
    // call to started fail its comparison.
    const std::shared_ptr<WorkspaceSession> session = std::move(m_session);
    if (m_launching) {
        // The run may be the caller; it goes on the next turn, and stops at its next check.
        m_launching->cancel();
        plat::post(nullptr, [run = std::move(m_launching)] {});
    }
    // Both states are cleared before end does its work, so the closing notice comes after the kit
    // already shows as idle.
    publish(this, m_active, std::optional<QString>(), &WorkspaceKit::activeChanged);
    publish(this, m_busy, false, &WorkspaceKit::busyChanged);
    end(ending, *session);
}

// Puts back what the session changed, but only where the current state still matches what it set;
// later changes by the user win. Each window or setting left alone adds one to skipped, and no
// failure stops the steps after it.
void WorkspaceKit::end(Ending ending, const WorkspaceSession& session)
{
    int skipped = 0;
    if (session.assertion != 0)
        plat::Power::releaseAssertion(session.assertion);

    if (plat::Privacy::isTrusted()) {
        const std::vector<Display> screens = displays();
        // Going backwards undoes repeated moves in order. A window moved from A to B and then from
        // B to C goes from C to B, and then to A.
        for (auto placed = session.windows.rbegin(); placed != session.windows.rend(); ++placed) {
            const auto now = placed->window.rect();
            // A window is not sent back to a place that no connected screen shows any more, such
            // as one on an unplugged display.
            const bool onScreen = std::any_of(screens.begin(), screens.end(),
                                              [&](const Display& d) { return placed->before.intersects(d.frame); });
            if (now && WindowGeometry::near(*now, placed->after) && onScreen)
                placed->window.apply(placed->before);
            else
                ++skipped;
        }
    } else {
        skipped += int(session.windows.size());
    }

    if (session.oldOutput || session.volume) {
        const std::vector<MixerOutput> outputs = MixerKit::outputs();
        const auto current = plat::AudioSystem::defaultDevice(plat::AudioSystem::Scope::output);
        if (session.oldOutput) {
            const auto previous = WorkspaceSound::withId(outputs, *session.oldOutput);
            const auto now = WorkspaceSound::onDevice(outputs, current);
            // The old output returns only if the session chose an output and that one is still the
            // system default.
            const bool stillOurs = session.setOutput && now && now->id == *session.setOutput;
            if (!previous || !stillOurs || !mixer.selectOutput(*previous, MixerKit::Origin::manual))
                ++skipped;
        }
        if (session.volume) {
            const auto output = WorkspaceSound::withId(outputs, session.volume->uid);
            const auto now = output ? WorkspaceSound::volume(output->device) : std::nullopt;
            // With a level set to 0.50, a reading of 0.51 is within the slack and is restored,
            // while 0.53 counts as the user's change and stays. The old level goes through
            // mixer.limited before it is set.
            if (!now || std::abs(*now - session.volume->set) >= volumeSlack ||
                !WorkspaceSound::setVolume(output->device, mixer.limited(session.volume->old, output->id)))
                ++skipped;
        }
    }

    if (ending == Ending::restore && !session.preset.leave.isEmpty() && !shortcut(session.preset.leave))
        ++skipped;

    if (skipped == 0)
        report(QStringLiteral("Session ended. Your apps and folders remain open."), false);
    else
        report(QStringLiteral("Session ended. ") + QString::number(skipped) +
                   QStringLiteral(" changed or unavailable settings were skipped."),
               true);
}
