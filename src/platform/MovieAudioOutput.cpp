/*
 * Owns one sound handle of the media module: open() obtains it, the methods pass it back to the
 * table it came from, and the destructor closes it.
 */
#include "platform/MovieAudioOutput.h"

#include "platform/MediaModule.h"

namespace plat {

std::unique_ptr<MovieAudioOutput> MovieAudioOutput::open(const QString& path)
{
    const QuorvaMediaTable* table = MediaModule::table();
    QString failure;
    void* sound = table ? table->movieSoundOpen(path, &failure) : nullptr;
    // No table and a failed open both end here, so the methods can rely on both pointers.
    if (!sound)
        return nullptr;
    return std::unique_ptr<MovieAudioOutput>(new MovieAudioOutput(table, sound));
}

MovieAudioOutput::~MovieAudioOutput()
{
    m_table->movieSoundClose(m_sound);
}

void MovieAudioOutput::start(double seconds)
{
    m_table->movieSoundStart(m_sound, seconds);
}

void MovieAudioOutput::stop()
{
    m_table->movieSoundStop(m_sound);
}

bool MovieAudioOutput::isRunning() const
{
    return m_table->movieSoundRunning(m_sound);
}

} // namespace plat
