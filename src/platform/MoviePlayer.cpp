/*
 * Plays a movie against the host clock: the position is an anchor, m_time at host time m_host,
 * plus the host time gone by since then multiplied by the rate. Changes of rate, place or end
 * first fold the time reached into that anchor, then alter it and set the end timer anew; the
 * decoder and the sound are brought into line where the change affects them. A display tick pulls
 * the due picture from the decode thread, while sound runs through an output of its own, started
 * at the playhead.
 */
#include "platform/MoviePlayer.h"

#include "platform/Clock.h"
#include "platform/MovieAudioOutput.h"
#include "platform/MovieDecodeThread.h"
#include "platform/MovieProbe.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace plat {

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent) {}

MoviePlayer::~MoviePlayer()
{
    // The callbacks use this object, so they are ended before its members go.
    m_end.cancel();
    m_audioStart.cancel();
    m_display.stop();
}

bool MoviePlayer::isSounding() const
{
    return m_audio && m_audio->isRunning();
}

void MoviePlayer::updateSound()
{
    m_audioStart.cancel();
    // Sound is played at normal speed only; any other rate, including a pause, stops it.
    const bool wanted =
        !m_muted && m_status == Status::readyToPlay && std::abs(m_rate - 1) < 1e-9 && currentTime() < limit();
    if (!wanted) {
        if (m_audio)
            m_audio->stop();
        return;
    }
    // One attempt per movie, so that a movie without sound is not opened again at every change.
    if (!m_audio && !m_audioTried) {
        m_audioTried = true;
        m_audio = MovieAudioOutput::open(m_path);
    }
    if (!m_audio)
        return;
    m_audio->stop();
    // A start set for later delays the sound too: with m_host 0.5 s ahead, it begins in 0.5 s.
    const double wait = m_host - hostTime();
    m_audioStart = after(std::max(0.0, wait), this, [this] {
        if (m_audio)
            m_audio->start(currentTime());
    });
}

void MoviePlayer::setPictures(bool on, int maxSize)
{
    m_pictures = on;
    m_pictureSize = std::max(0, maxSize);
    m_decoder.reset();
    m_display.stop();
    if (!on)
        return;
    startDecoder();
    // A display tick; the frame shown is the one due on the host clock, whatever the tick's lateness.
    m_display.setMode(TimerMode::Common);
    m_display.start(1.0 / 120, Repeat::repeating, [this] { showDue(); });
}

void MoviePlayer::startDecoder()
{
    m_decoder.reset();
    m_picture = QImage();
    // Negative until a picture has been shown, which keeps showDue() from counting the first one
    // as late.
    m_pictureTime = -1;
    m_late = 0;
    if (!m_pictures || m_path.isEmpty())
        return;
    m_decoder = std::make_unique<MovieDecodeThread>(m_path, m_pictureSize);
    // A new decoder assumes that it is playing, so a paused player says so before the jump;
    // otherwise frames could be decoded ahead for nothing.
    pace();
    m_decoder->restart(m_time);
}

void MoviePlayer::pace()
{
    if (m_decoder)
        m_decoder->setPlaying(m_rate != 0 && m_status != Status::failed, m_time);
}

void MoviePlayer::jumped()
{
    if (m_decoder)
        m_decoder->restart(m_time);
    Q_EMIT timeJumped(m_time);
}

void MoviePlayer::showDue()
{
    if (!m_decoder)
        return;
    const double now = currentTime();
    std::optional<MovieDecodeThread::Frame> frame = m_decoder->take(now);
    if (!frame)
        return;
    const double period = m_fps > 0 ? 1 / m_fps : 1.0 / 30;
    // Late means more than one frame period behind: at 25 fps and rate 1, the frame of 2.00 s is
    // late after 2.04 s. At rate 2 the allowance doubles to 0.08 s of movie time.
    if (m_rate > 0 && now - frame->time > period * std::max(1.0, m_rate) + 1e-6 && m_pictureTime >= 0)
        ++m_late;
    m_picture = std::move(frame->image);
    m_pictureTime = frame->time;
    Q_EMIT pictureChanged(m_picture, m_pictureTime);
}

void MoviePlayer::waitForPicture()
{
    if (m_decoder)
        m_decoder->waitFor(currentTime());
}

double MoviePlayer::hostTime()
{
    return Clock::uptime();
}

void MoviePlayer::replaceItem(const QString& path)
{
    m_end.cancel();
    m_path = path;
    // A probe still running for an earlier movie carries an older number, so its result is
    // dropped.
    ++m_generation;
    m_status = Status::unknown;
    m_error.clear();
    m_duration = 0;
    m_fps = 0;
    m_time = 0;
    m_host = hostTime();
    m_forwardEnd.reset();
    m_audioStart.cancel();
    m_audio.reset();
    m_audioTried = false;
    startDecoder();
    Q_EMIT timeJumped(0);
    if (path.isEmpty())
        return;
    QPointer<MoviePlayer> self = this;
    const quint64 generation = m_generation;
    QThreadPool::globalInstance()->start([self, generation, path] {
        const std::optional<MovieProbe::Facts> facts = MovieProbe::facts(path);
        post(nullptr, [self, generation, facts] {
            if (!self || self->m_generation != generation)
                return;
            // Has to come before the status changes: until then the time stood still, and this
            // moves m_host up to now, so that the time spent probing is not counted as played.
            self->fold();
            if (facts && facts->hasVideo && facts->decodable && std::isfinite(facts->duration) && facts->duration > 0) {
                self->m_status = Status::readyToPlay;
                self->m_duration = facts->duration;
                self->m_fps = facts->fps > 0 && std::isfinite(facts->fps) ? facts->fps : 0;
                // A place set before the duration was known may lie past the end.
                self->m_time = std::min(self->m_time, self->m_duration);
            } else {
                self->m_status = Status::failed;
                self->m_rate = 0;
            }
            self->schedule();
            self->pace();
            self->updateSound();
            Q_EMIT self->statusChanged(self->m_status);
        });
    });
}

double MoviePlayer::currentTime() const
{
    if (m_status != Status::readyToPlay || m_rate == 0)
        return m_time;
    const double now = hostTime();
    if (now <= m_host)
        return m_time;
    const double moved = m_time + (now - m_host) * m_rate;
    // From 2 s at rate 1.5, 4 s of host time lead to 8 s, held at the limit. The upper bound is
    // never below m_time, so a playhead already past the forward end stays where it is.
    return std::clamp(moved, 0.0, std::max(m_time, limit()));
}

double MoviePlayer::limit() const
{
    // An end at or past the duration has no effect, and a negative one counts as 0.
    if (m_forwardEnd && *m_forwardEnd < m_duration)
        return std::max(*m_forwardEnd, 0.0);
    return m_duration;
}

// Takes the time reached into the anchor, so that a change applies from now on.
void MoviePlayer::fold()
{
    // A start still ahead keeps its host time. Paused or not ready, only m_host moves on.
    const double now = hostTime();
    if (m_rate != 0 && m_status == Status::readyToPlay && now > m_host) {
        m_time = currentTime();
        m_host = now;
    } else if (now > m_host) {
        m_host = now;
    }
}

void MoviePlayer::schedule()
{
    m_end.cancel();
    if (m_status != Status::readyToPlay || m_rate <= 0)
        return;
    // Counted from m_time, so the anchor has to be up to date: 6 s left at rate 2 take 3 s, plus
    // the wait for a start still ahead.
    const double remaining = std::max(0.0, limit() - m_time) / m_rate;
    const double wait = std::max(0.0, m_host - hostTime()) + remaining;
    m_end = after(wait, this, [this] { reachEnd(); });
}

void MoviePlayer::reachEnd()
{
    // With the rate at 0 the anchor alone gives the position, so the end is stored in it.
    m_time = std::max(m_time, limit());
    m_host = hostTime();
    m_rate = 0;
    pace();
    updateSound();
    Q_EMIT playedToEnd();
}

void MoviePlayer::setRate(double rate, double itemTime, double startHost)
{
    fold();
    const double before = m_time;
    m_rate = std::isfinite(rate) ? std::max(rate, 0.0) : 0;
    m_time = std::max(0.0, std::isfinite(itemTime) ? itemTime : 0);
    if (m_status == Status::readyToPlay)
        m_time = std::min(m_time, m_duration);
    // A start in the past becomes now, so playing begins at itemTime and not part of the way on.
    m_host = std::max(std::isfinite(startHost) ? startHost : 0, hostTime());
    schedule();
    pace();
    // A jump makes the decoder start anew, which is spared when the place stays the same, as when
    // playing on from a pause.
    if (std::abs(m_time - before) > 1e-6)
        jumped();
    updateSound();
}

void MoviePlayer::playImmediately(double rate)
{
    setRate(rate, currentTime(), hostTime());
}

void MoviePlayer::pause()
{
    fold();
    m_rate = 0;
    m_end.cancel();
    pace();
    updateSound();
}

void MoviePlayer::seek(double seconds)
{
    fold();
    double time = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    if (m_status == Status::readyToPlay)
        time = std::min(time, m_duration);
    m_time = time;
    // A start still waiting for its host time keeps waiting, from the new place.
    m_host = std::max(m_host, hostTime());
    schedule();
    jumped();
    if (m_rate != 0)
        updateSound();
}

void MoviePlayer::step(int count)
{
    pause();
    if (!canStepForward() || count == 0)
        return;
    // The frame on screen is the last one that began at or before the playhead.
    const double frames = std::floor(m_time * m_fps + 1e-6);
    // The index of the last frame: 2 s at 25 fps give 49. One step from 0.50 s goes from frame 12
    // to 13, at 0.52 s. The small terms absorb rounding at frame boundaries.
    const double last = std::max(0.0, std::ceil(m_duration * m_fps - 1e-6) - 1);
    const double target = std::clamp(frames + count, 0.0, last);
    m_time = std::min(target / m_fps, m_duration);
    jumped();
}

void MoviePlayer::setForwardEndTime(std::optional<double> seconds)
{
    fold();
    m_forwardEnd = seconds && std::isfinite(*seconds) ? seconds : std::nullopt;
    schedule();
}

void MoviePlayer::setMuted(bool muted)
{
    if (m_muted == muted)
        return;
    m_muted = muted;
    updateSound();
}

} // namespace plat
