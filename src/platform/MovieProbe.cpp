/*
 * Both queries go through the media module's function table; a missing table or a failed call
 * gives nullopt, never partly filled values.
 */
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

std::optional<Facts> facts(const QString& path)
{
    const QuorvaMediaTable* media = MediaModule::table();
    QuorvaMovieFacts found;
    if (!media || !media->movieFacts(path, &found))
        return std::nullopt;
    // The values are positional, so their order must match the order in which Facts declares its
    // members.
    return Facts{found.duration, found.hasVideo, found.decodable,     found.size,    found.rotation,
                 found.codec,    found.fps,      found.bitsPerSecond, found.hasAudio};
}

} // namespace plat::MovieProbe
