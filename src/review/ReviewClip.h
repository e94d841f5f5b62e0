#pragma once

#include "platform/Cancellation.h"
#include "platform/MoviePlayer.h"
#include "platform/Timer.h"
#include "review/ReviewInfo.h"
#include "review/ReviewMovie.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The player of one movie on the review stage: its facts and filmstrip, the playhead, In and Out,
// mute, loop and speed, and a comparison partner that plays, seeks and steps along with it.
class ReviewClip : public QObject {
    Q_OBJECT

public:
    using Range = std::pair<double, double>; // In … Out, seconds
    using RangeCallback = std::function<void(std::optional<Range>)>;

    static inline const QString decodeFailure = QStringLiteral("QuickTime can’t decode this clip.");
    static constexpr int filmstripCount = 12;
    static constexpr int filmstripSize = 190;
    static constexpr double filmstripTolerance = 0.12; // seconds, before and after each frame's time
    static constexpr double reportInterval = 1.0 / 20;
    static constexpr double syncDelay = 0.1;

    // Starts loading the movie's facts, its item and its filmstrip at once. `range` is the trim
    // stored for the movie; every later change of the trim is told to `onChangeRange`.
    ReviewClip(const ReviewMovie& movie, std::optional<Range> range, RangeCallback onChangeRange);
    ~ReviewClip() override;

    const ReviewMovie& movie() const { return m_movie; }
    plat::MoviePlayer& player() { return m_player; }
    const plat::MoviePlayer& player() const { return m_player; }

    // The partner is held weakly; the review sets it.
    ReviewClip* other() const { return m_other; }
    void setOther(ReviewClip* partner) { m_other = partner; }
    bool isReference() const { return m_isReference; }
    void setReference(bool reference) { m_isReference = reference; }

    const std::optional<ReviewInfo>& info() const { return m_info; }
    const std::optional<QString>& error() const { return m_error; }
    // Twelve pictures or none.
    const QList<QImage>& frames() const { return m_frames; }
    double position() const { return m_position; }
    double start() const { return m_start; }
    double end() const { return m_end; }
    bool muted() const { return m_muted; }
    // Also mutes the player.
    void setMuted(bool muted);
    bool playing() const { return m_playing; }
    bool repeatRange() const { return m_repeatRange; }
    void setRepeatRange(bool repeat);
    float speed() const { return m_speed; }
    // A clip that plays takes the new rate at once, its partner started in sync again.
    void setSpeed(float speed);

    bool trimActive() const;
    QString trimAction() const;

    void play();
    void stop();
    void seek(double seconds);
    void step(int count);
    void markStart();
    void markEnd();
    void clearTrim();

Q_SIGNALS:
    void infoChanged();
    void errorChanged();
    void framesChanged();
    void positionChanged(double seconds);
    void trimChanged();
    void mutedChanged(bool muted);
    void playingChanged(bool playing);
    void repeatRangeChanged(bool repeat);
    void speedChanged(float speed);

private:
    void load();
    void install(const QString& asset, const ReviewInfo& info);
    void report();
    void ended();
    void setPlaying(bool playing);
    void setPosition(double seconds);
    void setError(const QString& text);
    void reportRange();
    double duration() const { return m_info ? m_info->duration : 0; }
    double frameRate() const;

    const ReviewMovie m_movie;
    plat::MoviePlayer m_player;
    QPointer<ReviewClip> m_other;
    std::optional<ReviewInfo> m_info;
    std::optional<QString> m_error;
    QList<QImage> m_frames;
    double m_position = 0;
    double m_start = 0;
    double m_end = 0;
    bool m_muted = true;
    bool m_playing = false;
    bool m_repeatRange = false;
    float m_speed = 1.0f;
    bool m_awaitingStep = false;
    bool m_isReference = false;
    plat::Cancellation m_loading = plat::Cancellation::make();
    plat::Timer m_observer;
    const std::optional<Range> m_initialRange;
    const RangeCallback m_onChangeRange;
};
