/*
 * Drives one movie player and keeps the state that the stage shows beside it. A pool thread reads
 * the facts and decodes the strip, then posts results to the main thread, where install() hands
 * the asset to the player and starts a repeating timer. That timer's report() carries the player's
 * time into the playhead. Playing, seeking and stepping also steer the partner's player directly,
 * without changing the partner's own position or playing flag. Until the facts arrive, the
 * duration counts as 0 and play() does nothing.
 */
#include "review/ReviewClip.h"

#include "app/FileActionError.h"
#include "platform/FrameGrabber.h"

#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

// A FileActionError carries a text meant for display; other exceptions give their what(), read as
// UTF-8.
QString describe(const std::exception& error)
{
    if (const auto* action = dynamic_cast<const FileActionError*>(&error))
        return action->localizedDescription();
    return QString::fromUtf8(error.what());
}

// Times given to the player are whole 1/60000 s, as the movie's own time base would take them.
double onTimeScale(double seconds)
{
    // 0.1234567 s is 7407.402 ticks, rounded to 7407, which gives 0.12345 s.
    return std::round(seconds * 60'000) / 60'000;
}

} // namespace

ReviewClip::ReviewClip(const ReviewMovie& movie, std::optional<Range> range, RangeCallback onChangeRange)
    : m_movie(movie), m_initialRange(range), m_onChangeRange(std::move(onChangeRange))
{
    m_player.setMuted(true);
    // A failed player may have no text of its own, so a fixed one stands in. Once the error is
    // set, play() refuses to start the clip again.
    connect(&m_player, &plat::MoviePlayer::statusChanged, this, [this](plat::MoviePlayer::Status status) {
        if (status != plat::MoviePlayer::Status::failed)
            return;
        const QString text = m_player.errorText();
        setError(text.isEmpty() ? decodeFailure : text);
        stop();
    });
    connect(&m_player, &plat::MoviePlayer::playedToEnd, this, &ReviewClip::ended);
    load();
}

ReviewClip::~ReviewClip()
{
    m_loading.cancel();
    m_observer.stop();
    m_player.pause();
}

void ReviewClip::load()
{
    // The worker hands `self` back unread: it is checked on the main thread only, where the clip dies.
    QPointer<ReviewClip> self = this;
    // The movie and the cancellation are captured by value, so the worker touches no member of the
    // clip, which may be gone before the decoding ends.
    QThreadPool::globalInstance()->start([self, movie = m_movie, loading = m_loading] {
        QString asset;
        ReviewInfo info;
        try {
            asset = movie.asset();
            info = ReviewInfo::load(asset);
        } catch (const std::exception& error) {
            const QString text = describe(error);
            plat::post(nullptr, [self, loading, text] {
                if (self && !loading.isCancelled())
                    self->setError(text);
            });
            return;
        }
        // The facts are posted before the strip is decoded, so the clip can play while its
        // pictures are still being made.
        plat::post(nullptr, [self, loading, asset, info] {
            if (self && !loading.isCancelled())
                self->install(asset, info);
        });

        // One small frame at a time, the first decoded within the tolerance of its time, on a decoder
        // of one thread closed before the next: the strip never holds a playback decoder's frames.
        plat::FrameGrabber grabber(asset);
        grabber.setMaximumSize(filmstripSize);
        grabber.setTolerance(filmstripTolerance);
        QList<QImage> frames;
        for (int i = 0; i < filmstripCount; ++i) {
            if (loading.isCancelled())
                return;
            try {
                // Each picture comes from the middle of one of twelve equal slices: a 24 s movie
                // is sampled at 1, 3, 5 … 23 s. That avoids the very first and last instants.
                const double time = onTimeScale((i + 0.5) * info.duration / filmstripCount);
                const QImage frame = grabber.frames({time}, loading).constFirst().image;
                if (!frame.isNull())
                    frames.append(frame);
            } catch (const plat::Cancelled&) {
                return;
            } catch (const plat::MovieError&) {
                // Skipped; the strip is then never shown.
            }
        }
        // A strip with a hole is never shown.
        if (frames.size() != filmstripCount)
            return;
        plat::post(nullptr, [self, loading, frames] {
            if (!self || loading.isCancelled())
                return;
            self->m_frames = frames;
            Q_EMIT self->framesChanged();
        });
    });
}

void ReviewClip::install(const QString& asset, const ReviewInfo& info)
{
    // The facts go in first because duration() reads them, and seek() below clamps to it. With Out
    // at the full duration the trim counts as inactive.
    m_info = info;
    m_end = info.duration;
    Q_EMIT infoChanged();
    m_player.replaceItem(asset);
    if (m_initialRange) {
        const auto [lower, upper] = *m_initialRange;
        // A stored range that no longer fits the movie is dropped without an error, leaving the
        // whole movie selected. A reference clip takes the marks but neither the player's end time
        // nor the seek to In.
        if (lower >= 0 && lower < upper && upper <= info.duration) {
            m_start = lower;
            m_end = upper;
            if (!m_isReference) {
                m_player.setForwardEndTime(onTimeScale(m_end));
                seek(m_start);
            }
        }
    }
    // Sent even without a stored range, since Out has moved from 0 to the duration. The range
    // callback is not called here: it hears of later changes, not of the value it supplied.
    Q_EMIT trimChanged();
    m_observer.start(reportInterval, plat::Repeat::repeating, [this] { report(); });
}

void ReviewClip::report()
{
    const double time = m_player.currentTime();
    if (!std::isfinite(time))
        return;
    setPosition(std::clamp(time, 0.0, duration()));
    // After a frame step the new time is known from the player's own clock, so the partner follows
    // at this report, not in step(). Lowering the flag first makes it one seek per step; a shorter
    // partner is held at its end.
    if (m_awaitingStep && m_other) {
        m_awaitingStep = false;
        m_other->m_player.seek(onTimeScale(std::min(m_position, m_other->duration())));
    }
}

void ReviewClip::ended()
{
    // Looping goes through seek() and play(), so the partner is brought back to In and started
    // again as well.
    if (m_repeatRange && m_playing) {
        seek(m_start);
        play();
    } else {
        stop();
    }
}

void ReviewClip::play()
{
    if (!m_info || m_error)
        return;
    // Playback from outside the trim begins at In. The last millisecond counts as the end: with
    // Out at 10 s, a playhead at 9.9995 s starts over instead of stopping almost at once.
    if (m_position < m_start || m_position >= m_end - 0.001)
        seek(m_start);
    const auto ready = [](const ReviewClip& clip) {
        return clip.m_player.status() == plat::MoviePlayer::Status::readyToPlay;
    };
    // When both players are ready they get the same host time, 0.1 s ahead, so they start at one
    // instant and not one call after the other. Otherwise each starts as soon as it can.
    if (m_other && ready(*this) && ready(*m_other)) {
        const double host = plat::MoviePlayer::hostTime() + syncDelay;
        m_other->setMuted(true);
        const double partnerEnd = m_other->duration();
        // A shorter partner waits paused at its end.
        const double partnerRate = m_position < partnerEnd ? m_speed : 0;
        m_other->m_player.setRate(partnerRate, onTimeScale(std::min(m_position, partnerEnd)), host);
        m_player.setRate(m_speed, onTimeScale(m_position), host);
    } else {
        if (m_other)
            m_other->m_player.playImmediately(m_speed);
        m_player.playImmediately(m_speed);
    }
    setPlaying(true);
}

void ReviewClip::stop()
{
    m_player.pause();
    if (m_other)
        m_other->m_player.pause();
    setPlaying(false);
}

void ReviewClip::seek(double seconds)
{
    // This seek places the partner itself, so a step still waiting for its report must not move it
    // again.
    m_awaitingStep = false;
    // Clamping does not catch NaN, so a time that is not finite becomes 0 first. Before the facts
    // are known the duration is 0, and so is the result.
    const double time = std::clamp(std::isfinite(seconds) ? seconds : 0, 0.0, duration());
    setPosition(time);
    m_player.seek(onTimeScale(time));
    if (m_other)
        m_other->m_player.seek(onTimeScale(std::min(time, m_other->duration())));
}

double ReviewClip::frameRate() const
{
    // The rate is a divisor in step(), so it is kept at 1 or more; 30 stands in until the facts
    // are loaded.
    return m_info ? std::max(1.0, double(m_info->fps)) : 30.0;
}

void ReviewClip::step(int count)
{
    stop();
    if (!m_player.hasItem())
        return;
    const bool can = count < 1 ? m_player.canStepBackward() : m_player.canStepForward();
    if (can) {
        m_awaitingStep = m_other != nullptr;
        m_player.step(count);
    } else {
        // Where the player cannot step, the move is worked out from the frame rate: -2 at 25
        // frames a second goes back 0.08 s. seek() moves the partner too, so nothing is left
        // waiting.
        seek(m_position + count / frameRate());
    }
}

bool ReviewClip::trimActive() const
{
    // Exact comparison works because an untouched Out is a copy of the duration, not a value
    // computed again.
    return m_start != 0 || m_end != duration();
}

QString ReviewClip::trimAction() const
{
    return m_info && m_info->hasAudio ? QStringLiteral("Export trim with original audio…")
                                      : QStringLiteral("Export trimmed movie…");
}

void ReviewClip::reportRange()
{
    // Marks that span the whole movie are told as no range at all, the same as after clearTrim().
    if (m_onChangeRange)
        m_onChangeRange(trimActive() ? std::optional<Range>(Range{m_start, m_end}) : std::nullopt);
}

void ReviewClip::markStart()
{
    // In must stay before Out, so a mark on Out itself is ignored; markEnd() holds the same rule
    // from the other side.
    if (!(m_position < m_end))
        return;
    stop();
    m_start = m_position;
    Q_EMIT trimChanged();
    reportRange();
}

void ReviewClip::markEnd()
{
    if (!(m_position > m_start))
        return;
    stop();
    m_end = m_position;
    Q_EMIT trimChanged();
    reportRange();
    // The player stops by itself at this time and reports playedToEnd, which is what makes ended()
    // loop or stop at Out.
    m_player.setForwardEndTime(onTimeScale(m_end));
}

void ReviewClip::clearTrim()
{
    m_start = 0;
    m_end = duration();
    Q_EMIT trimChanged();
    if (m_onChangeRange)
        m_onChangeRange(std::nullopt);
    m_player.setForwardEndTime(std::nullopt);
}

void ReviewClip::setMuted(bool muted)
{
    // Set before the early return, so the player follows the request even when the flag already
    // matches.
    m_player.setMuted(muted);
    if (m_muted == muted)
        return;
    m_muted = muted;
    Q_EMIT mutedChanged(muted);
}

void ReviewClip::setRepeatRange(bool repeat)
{
    if (m_repeatRange == repeat)
        return;
    m_repeatRange = repeat;
    Q_EMIT repeatRangeChanged(repeat);
}

void ReviewClip::setSpeed(float speed)
{
    if (!std::isfinite(speed) || speed <= 0)
        return;
    const bool differs = m_speed != speed;
    m_speed = speed;
    if (differs)
        Q_EMIT speedChanged(speed);
    // Calling play() again gives both players the new rate and a new common start time; changing
    // one rate alone would let them drift apart.
    if (m_playing)
        play();
}

void ReviewClip::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged(playing);
}

void ReviewClip::setPosition(double seconds)
{
    // Reports come twenty times a second, also while paused; an unchanged time sends no signal.
    if (m_position == seconds)
        return;
    m_position = seconds;
    Q_EMIT positionChanged(seconds);
}

void ReviewClip::setError(const QString& text)
{
    m_error = text;
    Q_EMIT errorChanged();
}
