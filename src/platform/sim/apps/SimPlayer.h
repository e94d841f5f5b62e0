#pragma once

#include "platform/AppleScript.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plat {

// A scriptable music player of the simulated Mac (Music, Spotify): its sound volume and playing
// state, driven by the scripts the program sends it. It answers only while it runs, only once
// Automation of it is allowed (an undecided target prompts, as on a Mac), and only as fast as its
// latency allows: a reply slower than the script's "with timeout of" fails at once with the time-out
// error, and the wait is journaled as blocked, never slept.
class SimPlayer {
public:
    SimPlayer(QString bundleId, QString name);

    const QString& bundleId() const { return m_bundleId; }
    const QString& name() const { return m_name; }

    // Arranging.
    void setVolume(int percent); // clamped to 0...100
    void setPlaying(bool playing) { m_playing = playing; }
    // Seconds each reply takes.
    void setLatency(double seconds) { m_latency = seconds; }

    int volume() const { return m_volume; }
    bool isPlaying() const { return m_playing; }
    // The commands carried out, in order: "volume", "volume 40", "playpause", "next track", …
    const QStringList& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

    void reset();

    // A media key the system handed to this player (it plays, pauses or changes track without a
    // script): "playpause", "next track" or "previous track".
    void mediaKey(const QString& word) { trackCommand(word); }

    // Used by the simulated AppleScript: the answer to a script addressed to this player, none for
    // any other script. `blocked` receives how long the caller would have waited.
    std::optional<AppleScript::Result> answer(const QString& source, double& blocked);

    // A time-out of Apple Events that name none (two minutes).
    static constexpr double defaultTimeout = 120;
    static constexpr int errAETimeout = -1712;

private:
    AppleScript::Result deliver(std::optional<double> timeout, double& blocked);
    AppleScript::Result volumeCommand(std::optional<int> value);
    AppleScript::Result trackCommand(const QString& word);

    QString m_bundleId;
    QString m_name;
    int m_volume = 50;
    bool m_playing = false;
    double m_latency = 0;
    QStringList m_journal;
};

} // namespace plat
