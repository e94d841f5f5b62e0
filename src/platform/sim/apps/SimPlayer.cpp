/*
 * Matches a script against two fixed forms, volume and track, and applies it to the player's
 * state. `answer` picks the form and checks the addressee, `deliver` decides whether the event
 * gets through and how long the caller would wait, and only then does `volumeCommand` or
 * `trackCommand` change the state and write the journal. Media keys go straight to `trackCommand`,
 * without permission or latency.
 */
#include "platform/sim/apps/SimPlayer.h"

#include "platform/Privacy.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <QRegularExpression>

#include <algorithm>

namespace plat {

namespace {

AppleScript::Result failure(int number, QString message)
{
    AppleScript::Result result;
    result.errorNumber = number;
    result.errorMessage = std::move(message);
    return result;
}

AppleScript::Result value(QString text)
{
    AppleScript::Result result;
    result.value = std::move(text);
    return result;
}

// The volume script: read the volume, or set it and read it back, within a time-out.
const QRegularExpression& volumeScript()
{
    // Captures 1 the time-out, 2 the bundle id and 3 the volume, absent for a plain read. Only the
    // "set" command is optional, not its line: a read still carries a line of eight spaces there.
    // Nine digits at most keep the volume within an int.
    static const QRegularExpression pattern(QStringLiteral("\\Awith timeout of (\\d{1,6}) seconds\\n"
                                                           "    tell application id \"([^\"\\\\]*)\"\\n"
                                                           "        (?:set sound volume to (-?\\d{1,9}))?\\n"
                                                           "        return sound volume as integer\\n"
                                                           "    end tell\\n"
                                                           "end timeout\\z"));
    return pattern;
}

// A media key's command: tell application "Music" to playpause.
const QRegularExpression& trackScript()
{
    // This form addresses the player by name, whereas the volume script uses the bundle id.
    static const QRegularExpression pattern(
        QStringLiteral("\\Atell application \"([^\"\\\\]*)\" to (playpause|play|pause|next track|previous track)\\z"));
    return pattern;
}

} // namespace

SimPlayer::SimPlayer(QString bundleId, QString name) : m_bundleId(std::move(bundleId)), m_name(std::move(name)) {}

void SimPlayer::setVolume(int percent)
{
    m_volume = std::clamp(percent, 0, 100);
}

void SimPlayer::reset()
{
    // Fields are reset one by one because the bundle id and name given at construction must
    // survive.
    m_volume = 50;
    m_playing = false;
    m_latency = 0;
    m_journal.clear();
}

std::optional<AppleScript::Result> SimPlayer::answer(const QString& source, double& blocked)
{
    if (const auto match = volumeScript().match(source); match.hasMatch()) {
        // A well-formed script for another player gets no answer, and `blocked` is left untouched.
        if (match.captured(2) != m_bundleId)
            return std::nullopt;
        const AppleScript::Result delivered = deliver(match.captured(1).toDouble(), blocked);
        if (!delivered.ok())
            return delivered;
        std::optional<int> requested;
        // Asks whether the group took part in the match, so that setting the volume to 0 is not
        // mistaken for a read.
        if (match.hasCaptured(3))
            requested = match.captured(3).toInt();
        return volumeCommand(requested);
    }
    if (const auto match = trackScript().match(source); match.hasMatch()) {
        if (match.captured(1) != m_name)
            return std::nullopt;
        const AppleScript::Result delivered = deliver(std::nullopt, blocked);
        if (!delivered.ok())
            return delivered;
        return trackCommand(match.captured(2));
    }
    return std::nullopt;
}

AppleScript::Result SimPlayer::deliver(std::optional<double> timeout, double& blocked)
{
    // Cleared first, so a refusal for a stopped player or a missing permission reports no wait.
    blocked = 0;
    if (!Workspace::shared().running(m_bundleId))
        return failure(Privacy::procNotFound, QStringLiteral("Application isn’t running."));
    auto& privacy = Sim::instance().privacy();
    const auto status = privacy.automationStatus(m_bundleId, true, true);
    bool allowed = status.status == Privacy::noErr;
    // An undecided target is settled by the prompt, whose answer replaces the status found above.
    if (status.needsPrompt)
        allowed = privacy.prompt(m_bundleId, std::nullopt, m_bundleId);
    if (!allowed)
        return failure(Privacy::errAEEventNotPermitted,
                       QStringLiteral("Not authorized to send Apple events to %1.").arg(m_name));
    // The caller would wait for the reply, or until its time-out: modelled, never slept.
    const double limit = timeout.value_or(defaultTimeout);
    // The wait ends at the reply or the time-out, whichever is sooner: latency 5 with time-out 2
    // gives 2 and fails, latency 1 gives 1 and succeeds. A latency equal to the limit still
    // succeeds.
    blocked = std::min(m_latency, limit);
    // Fails before any command runs, so a timed-out script changes neither the state nor the
    // journal.
    if (m_latency > limit)
        return failure(errAETimeout, QStringLiteral("%1 got an error: AppleEvent timed out.").arg(m_name));
    return {};
}

AppleScript::Result SimPlayer::volumeCommand(std::optional<int> requested)
{
    if (requested) {
        setVolume(*requested);
        // The journal keeps the number as requested while the reply gives the clamped one: a
        // request for 140 is recorded as "volume 140" and answered with 100.
        m_journal.append(QStringLiteral("volume %1").arg(*requested));
    } else {
        m_journal.append(QStringLiteral("volume"));
    }
    return value(QString::number(m_volume));
}

AppleScript::Result SimPlayer::trackCommand(const QString& word)
{
    m_journal.append(word);
    // Track changes match none of these branches: they are journaled and leave the playing state
    // alone.
    if (word == QLatin1String("playpause"))
        m_playing = !m_playing;
    else if (word == QLatin1String("play"))
        m_playing = true;
    else if (word == QLatin1String("pause"))
        m_playing = false;
    return {};
}

} // namespace plat
