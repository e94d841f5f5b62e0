/*
 * Checks movie sound at two levels: the media table's decoder, which is opened, sought, read until
 * it runs out and closed, and MoviePlayer, whose playhead must keep to the clock whether sound is
 * on or off. Both use short movies written by a fixture, with or without a sound track.
 */
#include "platform/Clock.h"
#include "platform/MediaModule.h"
#include "platform/MoviePlayer.h"
#include "support/FileFixtures.h"
#include "support/MovieFixtures.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace fx = testsupport::files;

namespace {

QString movie(const QString& name, bool audio)
{
    testsupport::movies::Coloured fixture;
    fixture.colours = testsupport::movies::distinctColours(50); // two seconds
    fixture.audio = audio;
    fixture.h264 = audio;
    const QString path = fx::root() + "/" + name;
    EXPECT_TRUE(testsupport::movies::writeColoured(path, fixture));
    return path;
}

// The player's sound decoder: samples at the output's rate from the time asked for on.
TEST(MovieAudio, ReadsInterleavedSamplesFromTheTimeAskedFor)
{
    const QuorvaMediaTable* table = plat::MediaModule::table();
    ASSERT_TRUE(table);
    QString failure;
    void* audio = table->movieAudioOpen(movie("sound.mov", true), 48'000, 2, &failure);
    ASSERT_TRUE(audio) << failure.toStdString();
    // The times go back and forth on one open decoder, so a seek must also work after reading to
    // the end.
    for (const double from : {1.0, 0.0, 1.5}) {
        ASSERT_TRUE(table->movieAudioSeek(audio, from));
        QByteArray samples;
        double time = -1;
        qsizetype total = 0;
        // Minus one means no block has been read yet. If none arrives it stays, and the check
        // against the start time fails.
        double first = -1;
        while (table->movieAudioRead(audio, &samples, &time)) {
            EXPECT_EQ(samples.size() % 4, 0);
            if (first < 0)
                first = time;
            // For example, from 1.5 about half a second is left: 24,000 sample frames of two
            // 16-bit channels, or 96,000 bytes.
            total += samples.size();
        }
        EXPECT_NEAR(first, from, 1e-3) << from;
        // About the rest of the two seconds, four bytes a sample frame.
        EXPECT_NEAR(double(total) / 4 / 48'000, 2.0 - from, 0.1) << from;
    }
    table->movieAudioClose(audio);

    // Opening fails with a null handle here, so there is nothing to close.
    EXPECT_FALSE(table->movieAudioOpen(movie("silent.mp4", false), 48'000, 2, &failure));
    EXPECT_EQ(failure, "The movie has no sound.");
}

// Unmuted playback with or without an output device plays on as before.
TEST(MovieAudio, SoundNeverHoldsUpThePlayer)
{
    plat::MoviePlayer player;
    EXPECT_TRUE(player.isMuted());
    player.replaceItem(movie("sound.mov", true));
    testsupport::settle();
    player.setMuted(false);
    player.playImmediately(1);
    plat::Clock::advance(1);
    EXPECT_NEAR(player.currentTime(), 1, 1e-9);
    player.setMuted(true);
    EXPECT_FALSE(player.isSounding());
    // One second was already played, so this runs past the two-second end and the rate drops to 0.
    plat::Clock::advance(2);
    EXPECT_FALSE(player.isSounding());
    EXPECT_EQ(player.rate(), 0);
}

} // namespace
