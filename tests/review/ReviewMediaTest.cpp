/*
 * Checks what is read from and drawn out of generated movies: their details, still frames, and
 * small posters. The fixtures vary size, rotation, codec and sound, and their colour changes with
 * time, so a pixel from an exported picture tells which moment was decoded. ReviewInfo::load() and
 * ReviewEngine::sample() take a path directly, while exportOutput() needs an admitted ReviewMovie
 * and checks that its file is still the same. Failures arrive as exceptions, whose text
 * messageOf() hands back for comparison.
 */
#include "ReviewMovies.h"

#include "platform/Files.h"
#include "review/ReviewEngine.h"
#include "review/ReviewInfo.h"
#include "review/ReviewMovie.h"

#include <QDateTime>
#include <QImage>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

TEST(ReviewMedia, DetailsOfRealMovies)
{
    // The default fixture is the baseline for the tests here: 64 × 48 at 25 frames a second for
    // about 2 seconds, or 0.04 seconds a frame.
    const ReviewInfo plain = ReviewInfo::load(movie("plain.mp4"));
    EXPECT_NEAR(plain.duration, 2.0, 0.05);
    EXPECT_EQ(plain.width, 64);
    EXPECT_EQ(plain.height, 48);
    EXPECT_EQ(plain.codec, "MP4V");
    EXPECT_FLOAT_EQ(plain.fps, 25);
    EXPECT_GT(plain.bitsPerSecond, 0);
    EXPECT_FALSE(plain.hasAudio);
    // Just the start and the end of the text are compared, because the bit rate between them
    // depends on the encoder.
    EXPECT_TRUE(plain.details().startsWith(QString::fromUtf8("64 × 48   ·   MP4V   ·   25.00 fps   ·   ")))
        << plain.details().toStdString();
    EXPECT_TRUE(plain.details().endsWith(QString::fromUtf8(" kb/s   ·   No audio"))) << plain.details().toStdString();

    testsupport::movies::Coloured fixture;
    fixture.audio = true;
    fixture.h264 = true;
    const ReviewInfo sound = ReviewInfo::load(movie("sound.mov", fixture));
    EXPECT_EQ(sound.codec, "H.264");
    EXPECT_TRUE(sound.hasAudio);
    EXPECT_TRUE(sound.details().endsWith(QString::fromUtf8("   ·   Audio"))) << sound.details().toStdString();
}

TEST(ReviewMedia, ARotatedMovieReportsItsDisplaySize)
{
    testsupport::movies::Coloured fixture;
    // The quarter turn swaps the stored 64 × 48, so callers get the size as shown and need not
    // apply the rotation themselves.
    fixture.degrees = 90;
    const ReviewInfo info = ReviewInfo::load(movie("portrait.mp4", fixture));
    EXPECT_EQ(info.width, 48);
    EXPECT_EQ(info.height, 64);
}

TEST(ReviewMedia, TheSampleEntryNamesTheCodec)
{
    const QString path = fx::root() + "/hevc.mp4";
    // The file is tagged "hvc1", and the details must turn that into the readable name HEVC.
    ASSERT_TRUE(testsupport::movies::writeTagged(path, {1920, 1080}, AV_CODEC_ID_HEVC, "hvc1"));
    const ReviewInfo info = ReviewInfo::load(path);
    EXPECT_EQ(info.codec, "HEVC");
    EXPECT_EQ(info.width, 1920);
}

TEST(ReviewMedia, SoundWithCoverArtOrNoMovieAtAllIsNoVideo)
{
    const QString sound = fx::root() + "/song.mkv";
    // A cover picture must not pass for a video track: the file is refused with the same message
    // as plain text named .mov.
    ASSERT_TRUE(testsupport::movies::writeSoundWithCover(sound));
    EXPECT_EQ(messageOf([&] { ReviewInfo::load(sound); }), "Choose a video supported by QuickTime on this Mac.");
    fx::write(fx::root() + "/text.mov", "no movie here");
    EXPECT_EQ(messageOf([&] { ReviewInfo::load(fx::root() + "/text.mov"); }),
              "Choose a video supported by QuickTime on this Mac.");
}

struct StillCase {
    // Seconds handed to the export, which may fall inside a frame or beyond the movie's end.
    double requested;
    double actual; // the time of the frame on screen then
};

class ReviewStill : public ::testing::TestWithParam<StillCase> {};

// Frames between key frames, on a frame's first instant and past the end.
TEST_P(ReviewStill, IsTheFrameOnScreenAtTheTimeNamedAfterItsOwnTime)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("clip.mp4")));
    const QString out = fx::root() + "/Stills";
    fx::folder(out);
    // The requested time goes in, but the file name and colour below are both checked against the
    // actual frame time.
    const QUrl written =
        ReviewEngine::exportOutput(ReviewOutput::frame(GetParam().requested), clip, QUrl::fromLocalFile(out));
    // The colon of the clock text is replaced by a dot for the file name, so a frame at 1.24
    // seconds is named 00.01.240.
    const QString name =
        QString::fromUtf8("clip – frame ") + ReviewEngine::clock(GetParam().actual, true).replace(':', '.') + ".png";
    EXPECT_EQ(written, QUrl::fromLocalFile(out + "/" + name));
    const QImage still(written.toLocalFile());
    ASSERT_FALSE(still.isNull());
    EXPECT_EQ(still.size(), QSize(64, 48));
    // The name alone could be right with the wrong picture, so the colour proves which frame was
    // decoded.
    EXPECT_TRUE(testsupport::movies::near(middle(still), colourAt(GetParam().actual)))
        << middle(still).name().toStdString() << " " << colourAt(GetParam().actual).name().toStdString();
}

// The time is rounded down to a multiple of 0.04: 0.79 × 25 is 19.75, so frame 19 at 0.76 is on
// screen. 0.52 is exactly the start of frame 13 and must not slip back to 0.48. The last of the 50
// frames starts at 1.96, which is also the answer for 60.
INSTANTIATE_TEST_SUITE_P(Times, ReviewStill,
                         ::testing::Values(StillCase{0, 0}, StillCase{0.5, 0.48}, StillCase{0.52, 0.52},
                                           StillCase{0.53, 0.52}, StillCase{0.79, 0.76}, StillCase{1.399, 1.36},
                                           StillCase{1.98, 1.96}, StillCase{60, 1.96}));

TEST(ReviewMedia, ASecondStillOfTheSameFrameGetsTheNextNumber)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("clip.mov")));
    const QUrl folder = QUrl::fromLocalFile(fx::root());
    const QUrl first = ReviewEngine::exportOutput(ReviewOutput::frame(1.25), clip, folder);
    // 1.25 falls in frame 31, at 1.24, both times. The name is already taken, so the number goes
    // in before the suffix and the first still is kept.
    const QUrl second = ReviewEngine::exportOutput(ReviewOutput::frame(1.25), clip, folder);
    EXPECT_EQ(first.fileName(), QString::fromUtf8("clip – frame 00.01.240.png"));
    EXPECT_EQ(second.fileName(), QString::fromUtf8("clip – frame 00.01.240 2.png"));
}

TEST(ReviewMedia, AStillOfARotatedMovieIsUpright)
{
    testsupport::movies::Coloured fixture;
    fixture.degrees = 90;
    const ReviewMovie clip(QUrl::fromLocalFile(movie("portrait.mp4", fixture)));
    const QUrl written = ReviewEngine::exportOutput(ReviewOutput::frame(1), clip, QUrl::fromLocalFile(fx::root()));
    // The picture itself is turned: the size is read back from the PNG, not from the movie's
    // details.
    EXPECT_EQ(QImage(written.toLocalFile()).size(), QSize(48, 64));
}

TEST(ReviewMedia, NothingIsWrittenForABadTimeOrAChangedMovie)
{
    const QString path = movie("clip.mp4");
    const ReviewMovie clip(QUrl::fromLocalFile(path));
    const QString out = fx::root() + "/Out";
    fx::folder(out);
    const QUrl folder = QUrl::fromLocalFile(out);
    // Negative, not-a-number and infinite times are refused, whereas a finite time past the end,
    // such as 60, gives the last frame.
    for (const double time : {-1.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(messageOf([&] { ReviewEngine::exportOutput(ReviewOutput::frame(time), clip, folder); }),
                  "Choose a frame within the movie.");
    // The movie's own path stands in for the folder, so the target exists but is a file.
    EXPECT_EQ(messageOf([&] { ReviewEngine::exportOutput(ReviewOutput::frame(1), clip, QUrl::fromLocalFile(path)); }),
              "Choose a regular folder.");
    // Comes after the admission and after the checks that need an unchanged movie. From here on
    // the recorded time no longer matches, and both kinds of output must refuse.
    plat::Files::setModified(path, QDateTime::currentDateTime().addSecs(5));
    EXPECT_EQ(messageOf([&] { ReviewEngine::exportOutput(ReviewOutput::frame(1), clip, folder); }),
              QString::fromUtf8("“clip.mp4” changed on disk. Add it again before continuing."));
    EXPECT_EQ(messageOf([&] { ReviewEngine::exportOutput(ReviewOutput::sheet(), clip, folder); }),
              QString::fromUtf8("“clip.mp4” changed on disk. Add it again before continuing."));
    // Covers all the refusals above at once, since those with a valid folder shared this one.
    EXPECT_TRUE(fx::names(out).isEmpty());
}

TEST(ReviewMedia, ACancelledStillWritesNothing)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("clip.mp4")));
    const QString out = fx::root() + "/Out";
    fx::folder(out);
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Set before the export starts, so a valid time and folder must still leave no file behind.
    cancellation.cancel();
    EXPECT_EQ(messageOf([&] {
                  ReviewEngine::exportOutput(ReviewOutput::frame(1), clip, QUrl::fromLocalFile(out), cancellation);
              }),
              "cancelled");
    EXPECT_TRUE(fx::names(out).isEmpty());
}

TEST(ReviewMedia, APosterIsSmallAndClampsItsFraction)
{
    testsupport::movies::Coloured fixture;
    fixture.size = {640, 360};
    const QString path = movie("wide.mp4", fixture);
    const QImage poster = ReviewEngine::sample(path, 0.5);
    // The longer side is brought down to 360, and the other follows: 360 × 360 / 640 = 202.5,
    // rounded up to 203.
    EXPECT_EQ(poster.size(), QSize(360, 203));
    EXPECT_TRUE(shownNear(middle(poster), 1.0, 0.12)) << middle(poster).name().toStdString();
    const QImage last = ReviewEngine::sample(path, 1.5);
    // Fractions above the limit are held at 0.999, just short of the end, where a frame can still
    // be found: 0.999 × 2 = 1.998 seconds.
    EXPECT_TRUE(shownNear(middle(last), 0.999 * 2, 0.12)) << middle(last).name().toStdString();
    // A negative fraction and not-a-number both fall back to the first frame. The latter needs
    // care because it compares false with each bound.
    for (const double fraction : {-0.2, std::nan("")})
        EXPECT_TRUE(testsupport::movies::near(middle(ReviewEngine::sample(path, fraction)), colourAt(0)));
    fx::write(fx::root() + "/empty.mp4", "");
    // An empty file has no frame to fall back on, so the call throws instead of returning a null
    // image.
    EXPECT_EQ(messageOf([&] { ReviewEngine::sample(fx::root() + "/empty.mp4", 0.15); }), "No movie frames available.");
}

} // namespace
