#include "platform/MovieProbe.h"

#include "platform/MediaModule.h"

namespace plat::MovieProbe {

std::optional<Video> firstVideo(const QString& path)
{
    const QuorvaMediaTable* media = MediaModule::table();
    Video video;
    if (!media || !media->movieFirstVideo(path, &video.size, &video.rotation))
        return std::nullopt;
    return video;
}

} // namespace plat::MovieProbe
