#pragma once

#include <QString>

#include <memory>

struct QuorvaMediaTable;

namespace plat {

// The movie player's sound: the movie's first audio track on the default output device, through
// Qt Multimedia's audio sink in the media module (so that nothing of it loads before a movie
// sounds). Without a device or without sound it stays silent; that is no error. Main thread only.
class MovieAudioOutput {
public:
    // None when the movie has no sound that decodes or no output device exists.
    static std::unique_ptr<MovieAudioOutput> open(const QString& path);
    ~MovieAudioOutput();
    MovieAudioOutput(const MovieAudioOutput&) = delete;
    MovieAudioOutput& operator=(const MovieAudioOutput&) = delete;

    // Sounds from `seconds` of the movie on, now.
    void start(double seconds);
    void stop();
    bool isRunning() const;

private:
    MovieAudioOutput(const QuorvaMediaTable* table, void* sound) : m_table(table), m_sound(sound) {}

    const QuorvaMediaTable* m_table;
    void* m_sound;
};

} // namespace plat
