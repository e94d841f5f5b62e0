#pragma once

#include "platform/Timer.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace plat {

class MovieAudioOutput;
class MovieDecodeThread;

// Plays one local movie at a time. Its time runs on the host clock, `plat::Clock::uptime()`, so
// two players given the same host time start on the same frame, and under the virtual clock every
// behaviour is deterministic: the playhead moves only when the clock does. Main thread only.
class MoviePlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { unknown, readyToPlay, failed };

    explicit MoviePlayer(QObject* parent = nullptr);
    ~MoviePlayer() override;

    // The host clock the start times are given on.
    static double hostTime();

    // Puts the movie at `path` in the player, replacing any other, at time 0 and paused. The file
    // is opened on a worker; `statusChanged` follows on the main thread. An empty path empties it.
    void replaceItem(const QString& path);
    bool hasItem() const { return !m_path.isEmpty(); }
    Status status() const { return m_status; }
    // Why the item failed; empty when the decoder gave no reason.
    QString errorText() const { return m_error; }
    // Seconds; 0 until the item is ready.
    double duration() const { return m_duration; }
    // Frames per second of the video; 0 when unknown (then the item cannot step).
    double frameRate() const { return m_fps; }

    // The item time now, in seconds.
    double currentTime() const;
    // The rate asked for; 0 while paused. A player whose item is not ready yet holds its time.
    double rate() const { return m_rate; }
    // Plays at `rate` from `itemTime`, starting at `hostTime` (the item holds `itemTime` until then).
    void setRate(double rate, double itemTime, double hostTime);
    // Plays at `rate` from the current time, now.
    void playImmediately(double rate);
    void pause();
    // Exact: the playhead lands on `seconds` (clamped to the item), playing on when it played.
    void seek(double seconds);

    bool canStepForward() const { return m_status == Status::readyToPlay && m_fps > 0; }
    bool canStepBackward() const { return canStepForward(); }
    // Pauses and moves by whole frames from the frame on screen, within the item.
    void step(int count);

    // Where forward playback ends (`playedToEnd` then); none plays to the item's end.
    void setForwardEndTime(std::optional<double> seconds);
    std::optional<double> forwardEndTime() const { return m_forwardEnd; }

    // The sound (off at first) plays through the default output device while the player plays
    // at rate 1 unmuted; without a device or sound the player is silent, which is no error.
    void setMuted(bool muted);
    bool isMuted() const { return m_muted; }
    // Whether sound is being sent to the device now.
    bool isSounding() const;

    // Pictures: off, the player is a transport alone (headless and deterministic). On, a decode
    // thread keeps a few frames ahead of the playhead and the frame due is handed out on a display
    // tick (`pictureChanged`), fitted inside `maxSize` squared (0: full size).
    void setPictures(bool on, int maxSize = 0);
    bool picturesOn() const { return m_pictures; }
    const QImage& picture() const { return m_picture; }
    // The shown frame's own time; below 0 before the first.
    double pictureTime() const { return m_pictureTime; }
    // Frames shown more than one frame period after their time, since the item was put in.
    int lateFrames() const { return m_late; }
    // Shows the frame due now if it is decoded; the display tick calls it.
    void showDue();
    // Waits for the decoder to reach the playhead (tests and measurements).
    void waitForPicture();

Q_SIGNALS:
    void statusChanged(plat::MoviePlayer::Status status);
    // Playback reached the forward end time or the item's end and paused there.
    void playedToEnd();
    // The playhead jumped (seek, step, new item); continuous playback does not signal.
    void timeJumped(double seconds);
    void pictureChanged(const QImage& picture, double time);

private:
    double limit() const;
    void fold();
    void schedule();
    void reachEnd();
    void jumped();
    void startDecoder();
    void pace();
    void updateSound();

    QString m_path;
    quint64 m_generation = 0;
    Status m_status = Status::unknown;
    QString m_error;
    double m_duration = 0;
    double m_fps = 0;
    // The item time `m_time` holds at host time `m_host`; from then on it moves at `m_rate`.
    double m_time = 0;
    double m_host = 0;
    double m_rate = 0;
    std::optional<double> m_forwardEnd;
    bool m_muted = true;
    Job m_end;
    bool m_pictures = false;
    int m_pictureSize = 0;
    std::unique_ptr<MovieDecodeThread> m_decoder;
    Timer m_display;
    QImage m_picture;
    double m_pictureTime = -1;
    int m_late = 0;
    std::unique_ptr<MovieAudioOutput> m_audio;
    bool m_audioTried = false;
    Job m_audioStart;
};

} // namespace plat
