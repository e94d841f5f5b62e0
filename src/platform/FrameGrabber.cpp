/*
 * Asks the media module's function table for all frames in one call, which fills two lists side by
 * side, images and their actual times, joined here by index into one Frame per requested time.
 */
#include "platform/FrameGrabber.h"

#include "platform/MediaModule.h"

namespace plat {

FrameGrabber::Frame FrameGrabber::frame(double seconds) const
{
    // One time asked for gives a list of exactly one, so taking the first is valid.
    return frames({seconds}).constFirst();
}

QList<FrameGrabber::Frame> FrameGrabber::frames(const QList<double>& times, const Cancellation& cancellation) const
{
    const QuorvaMediaTable* media = MediaModule::table();
    if (!media)
        throw MovieError(QStringLiteral("Movies cannot be read on this system."));
    QList<QImage> images;
    QList<double> actual;
    QString failure;
    const bool found =
        media->movieFrames(m_path, times, m_tolerance, m_maximumSize, &images, &actual, cancellation.flag(), &failure);
    // Checked before the result, so a cancelled read ends as Cancelled, not as a MovieError.
    cancellation.check();
    if (!found)
        throw MovieError(failure);
    QList<Frame> frames;
    frames.reserve(times.size());
    for (qsizetype i = 0; i < times.size(); ++i)
        frames.append({images.value(i), actual.value(i)});
    return frames;
}

} // namespace plat
