/*
 * Writes small movies of known colours, asks FrameSequence::frames for the pictures at a list of
 * times and compares them with the colours that went in. The first test covers the times a pass
 * may be asked for and the bound on the long edge. The second covers a file that is no movie, and
 * a cancellation that is already there when the call starts.
 */
#include "platform/FrameSequence.h"
#include "platform/Cancellation.h"
#include "support/FileFixtures.h"
#include "support/MovieFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fx = testsupport::files;

namespace {

// 25 frames a second, one colour a frame, a key frame every tenth: the times fall before, on and
// after key frames, twice on one frame, and past the end (the last frame).
TEST(FrameSequence, GivesTheFrameOnScreenAtEachTimeInOnePass)
{
    testsupport::movies::Coloured fixture;
    fixture.colours = testsupport::movies::distinctColours(50);
    const QString path = fx::root() + "/colours.mp4";
    ASSERT_TRUE(testsupport::movies::writeColoured(path, fixture));
    const QList<double> times{0.0, 0.05, 0.39, 0.4, 0.41, 0.41, 0.9, 1.3, 1.99, 3.0};
    const QList<QImage> frames = plat::FrameSequence::frames(path, times, 20);
    ASSERT_EQ(frames.size(), times.size());
    for (qsizetype i = 0; i < times.size(); ++i) {
        ASSERT_FALSE(frames[i].isNull()) << times[i];
        EXPECT_LE(std::max(frames[i].width(), frames[i].height()), 20);
        // At 25 frames a second 0.41 gives 10.25, so frame 10, and 3.0 gives 75, held to 49, the
        // last of the 50. The tiny addend keeps a product that rounding left just under a whole
        // number from falling to the frame before.
        const int frame = std::min(49, int(std::floor(times[i] * 25 + 1e-9)));
        EXPECT_TRUE(testsupport::movies::near(frames[i].pixelColor(frames[i].width() / 2, frames[i].height() / 2),
                                              fixture.colours[frame]))
            << times[i];
    }
}

TEST(FrameSequence, NoMovieGivesNullImagesAndACancelledPassStops)
{
    fx::write(fx::root() + "/text.mov", "no movie");
    // The list still holds one entry for each time asked, so a caller can match pictures to times
    // by index even after a failure.
    const QList<QImage> none = plat::FrameSequence::frames(fx::root() + "/text.mov", {0, 1}, 0);
    ASSERT_EQ(none.size(), 2);
    EXPECT_TRUE(none[0].isNull() && none[1].isNull());

    testsupport::movies::Coloured fixture;
    fixture.colours = testsupport::movies::distinctColours(5);
    ASSERT_TRUE(testsupport::movies::writeColoured(fx::root() + "/short.mp4", fixture));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    cancellation.cancel();
    EXPECT_THROW(plat::FrameSequence::frames(fx::root() + "/short.mp4", {0}, 0, cancellation), plat::Cancelled);
}

} // namespace
