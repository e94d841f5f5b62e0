/*
 * Feeds damaged copies of two small movies to the player and the sound decoder. For each input a
 * file is written, opened, sought, stepped and played, then its sound is read directly through the
 * media table. The callback answers false when a sound block has an odd size or the file's bytes
 * have changed.
 */
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/MediaModule.h"
#include "platform/MoviePlayer.h"
#include "support/FileFixtures.h"
#include "support/MovieFixtures.h"
#include "support/Mutator.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace fx = testsupport::files;
using plat::MoviePlayer;

namespace {

// Damaged movies: opening, decoding pictures and sound from a seek, stepping and playing end
// without a crash or a hang, and the file is left as it was.
TEST(MoviePlayerFuzz, DamagedMoviesNeverCrashOrHang)
{
    testsupport::movies::Coloured fixture;
    fixture.size = {32, 24};
    fixture.colours = testsupport::movies::distinctColours(12);
    // With twelve frames and a key frame every fourth, a seek can land between key frames and has
    // to decode on from an earlier one.
    fixture.keyEvery = 4;
    const QString seedPath = fx::root() + "/seed.mp4";
    ASSERT_TRUE(testsupport::movies::writeColoured(seedPath, fixture));
    fixture.h264 = true;
    fixture.audio = true;
    const QString h264Path = fx::root() + "/seed.mov";
    ASSERT_TRUE(testsupport::movies::writeColoured(h264Path, fixture));

    // The seeds differ in codec and sound, so damage reaches both kinds of picture stream and a
    // sound track.
    testsupport::Mutator mutator({fx::read(seedPath), fx::read(h264Path)}, 64);
    int round = 0;
    testsupport::fuzz(mutator, 120, [&](const QByteArray& input) {
        // The counter gives each input a file of its own.
        const QString path = fx::root() + QStringLiteral("/damaged-%1.mp4").arg(round++);
        fx::write(path, input);
        MoviePlayer player;
        player.replaceItem(path);
        testsupport::settle();
        player.setPictures(true, 16);
        for (const double time : {0.3, 0.0, 0.45}) {
            player.seek(time);
            player.waitForPicture();
            player.showDue();
        }
        player.step(-1);
        player.waitForPicture();
        player.playImmediately(1);
        plat::Clock::advance(0.2);
        player.showDue();

        // The sound decoder on the same input: a few reads from two places.
        const QuorvaMediaTable* table = plat::MediaModule::table();
        QString failure;
        // Damage may leave no sound to open. A null handle is an accepted outcome and skips the
        // reads.
        if (void* audio = table->movieAudioOpen(path, 48'000, 2, &failure)) {
            for (const double from : {0.2, 0.0}) {
                table->movieAudioSeek(audio, from);
                QByteArray samples;
                double time = 0;
                // The cap ends the loop even if a damaged stream keeps on delivering blocks.
                for (int read = 0; read < 50 && table->movieAudioRead(audio, &samples, &time); ++read)
                    if (samples.size() % 4 != 0)
                        return false;
            }
            table->movieAudioClose(audio);
        }
        return fx::read(path) == input;
    });
}

} // namespace
