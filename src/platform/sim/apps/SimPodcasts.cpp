/*
 * Reacts to key events posted to a simulated media app. An event must first match the pid of the
 * running app; a key press then flips the playing state or only adds to the journal.
 */
#include "platform/sim/apps/SimPodcasts.h"

#include "platform/KeyCodes.h"
#include "platform/Workspace.h"

namespace plat {

namespace {

constexpr std::uint16_t rightArrow = 124;
constexpr std::uint16_t leftArrow = 123;

} // namespace

void SimPodcasts::reset()
{
    m_playing = false;
    m_journal.clear();
}

bool SimPodcasts::receive(qint64 pid, const Event& event)
{
    const auto app = Workspace::shared().running(bundleId);
    if (!app || app->pid() != pid)
        return false;
    // Other event types still return true, because the result tells whether the pid matched, not
    // whether anything happened.
    if (event.type != EventType::keyDown)
        return true;
    // Only the modifiers a person could hold count, not the device bits beside them.
    const EventFlags held = event.flags & EventFlag::modifiers;
    // The held modifiers must match exactly: → with both Command and Shift is journaled as "key
    // 124", not as a skip.
    if (event.keyCode == KeyCodes::Code::space && held == 0) {
        m_playing = !m_playing;
        m_journal.append(QStringLiteral("playpause"));
    } else if (event.keyCode == rightArrow && held == EventFlag::command) {
        m_journal.append(QStringLiteral("next track"));
    } else if (event.keyCode == leftArrow && held == EventFlag::command) {
        m_journal.append(QStringLiteral("previous track"));
    } else {
        m_journal.append(QStringLiteral("key %1").arg(event.keyCode));
    }
    return true;
}

} // namespace plat
