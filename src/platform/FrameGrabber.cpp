#include "platform/FrameGrabber.h"

#include "platform/MediaModule.h"

namespace plat {

FrameGrabber::Frame FrameGrabber::frame(double seconds) const
{
    const QuorvaMediaTable* media = MediaModule::table();
    if (!media)
        throw MovieError(QStringLiteral("Movies cannot be read on this system."));
    Frame found;
    QString failure;
    if (!media->movieFrame(m_path, seconds, m_tolerance, m_maximumSize, &found.image, &found.time, &failure))
        throw MovieError(failure);
    return found;
}

} // namespace plat
