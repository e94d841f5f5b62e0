#pragma once

#include "platform/Event.h"

#include <QString>
#include <QStringList>

namespace plat {

// Podcasts on the simulated Mac: it has no scripting, but reacts to keys posted to its process
// while it runs, as its window would: Space plays or pauses, ⌘→ skips ahead, ⌘← goes back.
class SimPodcasts {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.podcasts");
    static inline const QString name = QStringLiteral("Podcasts");

    bool isPlaying() const { return m_playing; }
    // What the keys did, in order: "playpause", "next track", "previous track"; other keys are
    // journaled as "key <code>".
    const QStringList& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

    void reset();

    // Used by the simulated event system: an event posted to `pid`; false when that process is
    // not a running Podcasts.
    bool receive(qint64 pid, const Event& event);

private:
    bool m_playing = false;
    QStringList m_journal;
};

} // namespace plat
