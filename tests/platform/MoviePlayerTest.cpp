/*
 * Checks the player's timing and then its pictures, with the clock moved by hand. Opening an item
 * finishes later, so the tests call replaceItem and then settle before they rely on its status or
 * frames. The timing fixture uses a movie of 5 frames a second, where one frame lasts 0.2 seconds.
 * The picture fixture gives every frame its own colour at 25 frames a second, so a decoded image
 * can be matched to its frame number.
 */
#include "platform/MoviePlayer.h"
#include "platform/Clock.h"
#include "support/FileFixtures.h"
#include "support/MovieFixtures.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

namespace fx = testsupport::files;
using plat::MoviePlayer;

namespace {

// A four-second movie at 5 frames a second.
QString fourSeconds()
{
    testsupport::movies::Coloured fixture;
    fixture.fps = 5;
    fixture.colours = testsupport::movies::distinctColours(20);
    const QString path = fx::root() + "/four.mp4";
    EXPECT_TRUE(testsupport::movies::writeColoured(path, fixture));
    return path;
}

class MoviePlayerTest : public ::testing::Test {
protected:
    MoviePlayer player;
    int ends = 0;

    void SetUp() override
    {
        // Counts the arrivals at an end, so tests can check that each one is reported once.
        QObject::connect(&player, &MoviePlayer::playedToEnd, [this] { ++ends; });
        player.replaceItem(fourSeconds());
        testsupport::settle();
        ASSERT_EQ(player.status(), MoviePlayer::Status::readyToPlay);
    }
};

TEST_F(MoviePlayerTest, ReadsTheItemAndHoldsStillUntilPlayed)
{
    EXPECT_NEAR(player.duration(), 4, 0.05);
    EXPECT_EQ(player.frameRate(), 5);
    plat::Clock::advance(1);
    EXPECT_EQ(player.currentTime(), 0);
    EXPECT_EQ(player.rate(), 0);
}

TEST_F(MoviePlayerTest, AStartAtAHostTimeWaitsForItThenRunsAtTheRate)
{
    // Asks for rate 2 from movie time 1, starting half a second from now on the host clock.
    player.setRate(2, 1, MoviePlayer::hostTime() + 0.5);
    plat::Clock::advance(0.4);
    EXPECT_EQ(player.currentTime(), 1);
    // The clock is now 0.75 seconds on, 0.25 past the start. At rate 2 that is half a second of
    // movie, so the playhead stands at 1.5.
    plat::Clock::advance(0.35);
    EXPECT_NEAR(player.currentTime(), 1.5, 1e-9);
    player.pause();
    plat::Clock::advance(1);
    EXPECT_NEAR(player.currentTime(), 1.5, 1e-9);
}

TEST_F(MoviePlayerTest, PlaybackPausesAtTheForwardEndTimeOrTheItemsEnd)
{
    player.setForwardEndTime(2.5);
    player.playImmediately(1);
    // The clock goes past the end time in one jump, yet the playhead must stop at exactly 2.5.
    plat::Clock::advance(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(player.currentTime(), 2.5);

    // Without an end time, playback goes on from 2.5 to the end of the item.
    player.setForwardEndTime(std::nullopt);
    player.playImmediately(1);
    plat::Clock::advance(5);
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(player.currentTime(), player.duration(), 1e-9);

    // Moving the end while playing moves the stop with it.
    player.seek(0);
    player.playImmediately(1);
    plat::Clock::advance(0.5);
    player.setForwardEndTime(1);
    // This brings the playhead to 0.99, just short of the new end. The next 0.02 crosses it.
    plat::Clock::advance(0.49);
    EXPECT_EQ(ends, 2);
    plat::Clock::advance(0.02);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(player.currentTime(), 1);
}

// A start time, a number of frames to step, and the time expected afterwards.
struct StepCase {
    const char* name;
    double from;
    int count;
    double to;
};

class MoviePlayerStep : public MoviePlayerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MoviePlayerStep, MovesByWholeFramesWithinTheItem)
{
    player.seek(GetParam().from);
    // Playback is started first to show that a step also stops it.
    player.playImmediately(1);
    player.step(GetParam().count);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_NEAR(player.currentTime(), GetParam().to, 1e-9);
}

// Steps count from the start of the frame on screen: 1.1 lies in frame 5, so one forward gives
// frame 6 at 1.2 and one back gives frame 4 at 0.8. At the edges they are held: 3.9 is already in
// the last frame, 19, so the result is its start, 3.8.
INSTANTIATE_TEST_SUITE_P(Cases, MoviePlayerStep,
                         ::testing::Values(StepCase{"Forward", 1.0, 1, 1.2}, StepCase{"WithinAFrame", 1.1, 1, 1.2},
                                           StepCase{"Back", 1.1, -1, 0.8}, StepCase{"NotBeforeTheFirst", 0.1, -3, 0},
                                           StepCase{"NotPastTheLast", 3.9, 2, 3.8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoviePlayerItem, AnUnreadableItemFailsWithoutReasonAndAReplacedOneReportsNothing)
{
    fx::write(fx::root() + "/text.mov", "no movie");
    MoviePlayer player;
    std::vector<MoviePlayer::Status> seen;
    QObject::connect(&player, &MoviePlayer::statusChanged, [&](MoviePlayer::Status status) { seen.push_back(status); });
    player.replaceItem(fx::root() + "/text.mov");
    testsupport::settle();
    EXPECT_EQ(player.status(), MoviePlayer::Status::failed);
    EXPECT_EQ(player.errorText(), "");
    // Playing a failed item must leave the playhead at 0.
    player.playImmediately(1);
    plat::Clock::advance(1);
    EXPECT_EQ(player.currentTime(), 0);

    // The good movie is replaced before it can settle. Its readiness must not be reported, so only
    // the second failure joins the first.
    player.replaceItem(fourSeconds());
    player.replaceItem(fx::root() + "/text.mov");
    testsupport::settle();
    EXPECT_EQ(seen, (std::vector<MoviePlayer::Status>{MoviePlayer::Status::failed, MoviePlayer::Status::failed}));
}

} // namespace

namespace {

// 25 frames a second, one colour a frame, a key frame every tenth.
class MoviePlayerPictures : public ::testing::Test {
protected:
    MoviePlayer player;
    const QList<QColor> colours = testsupport::movies::distinctColours(50);

    void SetUp() override
    {
        testsupport::movies::Coloured fixture;
        fixture.colours = colours;
        const QString path = fx::root() + "/colours.mp4";
        ASSERT_TRUE(testsupport::movies::writeColoured(path, fixture));
        player.replaceItem(path);
        testsupport::settle();
        // Turns pictures on with 32 as the limit for their longer side.
        player.setPictures(true, 32);
    }
    // The frame on screen at the playhead, once decoded, by its time; its picture must be that
    // frame's colour.
    int shownFrame()
    {
        player.waitForPicture();
        player.showDue();
        const QImage& picture = player.picture();
        // Minus one stands for no picture and minus two for a picture that does not match its
        // frame's colour, so neither can pass for a frame number.
        if (picture.isNull())
            return -1;
        // Rounding absorbs small errors in the picture time, which should lie on a multiple of
        // 0.04.
        const int frame = int(std::lround(player.pictureTime() * 25));
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        if (frame < 0 || frame >= colours.size() || !testsupport::movies::near(middle, colours[frame]))
            return -2;
        return frame;
    }
};

TEST_F(MoviePlayerPictures, SeeksAndStepsShowTheExactFrameOnScreen)
{
    for (const double time : {0.0, 0.5, 0.77, 1.39, 1.96, 0.41}) {
        player.seek(time);
        // The frame on screen is the last one begun: 0.77 * 25 is 19.25, so frame 19. The small
        // addition keeps a time that falls just under a frame boundary from being floored to the
        // frame before.
        EXPECT_EQ(shownFrame(), int(std::floor(time * 25 + 1e-9))) << time;
        EXPECT_NEAR(player.pictureTime(), std::floor(time * 25 + 1e-9) / 25, 1e-3) << time;
    }
    EXPECT_LE(std::max(player.picture().width(), player.picture().height()), 32);
    player.seek(1.39);
    // 1.39 shows frame 34, so this goes to 33. Four more back give 29, before the key frame at 30,
    // so decoding has to start again from frame 20.
    player.step(-1);
    EXPECT_EQ(shownFrame(), 33);
    player.step(-4);
    EXPECT_EQ(shownFrame(), 29); // across a key frame
    player.step(1);
    EXPECT_EQ(shownFrame(), 30);
}

// Forward jumps within a group of pictures decode on instead of seeking; each still shows the
// frame on screen, the same one twice included.
TEST_F(MoviePlayerPictures, ForwardJumpsShowTheExactFrameToo)
{
    // The list repeats 0.2, moves from frame 9 to key frame 10 at 0.4, and ends at 2.5, past the
    // two-second movie, where the last frame, 49, must stay.
    for (const double time : {0.1, 0.13, 0.2, 0.2, 0.35, 0.39, 0.4, 0.43, 0.9, 1.99, 2.5}) {
        player.seek(time);
        EXPECT_EQ(shownFrame(), std::min(49, int(std::floor(time * 25 + 1e-9)))) << time;
    }
}

TEST_F(MoviePlayerPictures, PlaybackShowsTheFrameDueOnTheClock)
{
    player.seek(0.2);
    player.playImmediately(1);
    // Thirty ticks of one frame each take the playhead from 0.2 to 1.4, across several key frames.
    for (int tick = 0; tick < 30; ++tick) {
        plat::Clock::advance(0.04);
        EXPECT_EQ(shownFrame(), std::min(49, int(std::floor(player.currentTime() * 25 + 1e-6)))) << tick;
    }
    EXPECT_EQ(player.lateFrames(), 0);
}

// A pause drops the frames decoded ahead and lets the decoder go: playing on, stepping on and
// playing again each go on from the frame on screen, without a frame skipped or shown twice.
TEST_F(MoviePlayerPictures, PlayingOnAfterAPauseGoesOnFromTheFrameOnScreen)
{
    // Plays for a number of one-frame ticks, checks the frame at each, then pauses.
    const auto playFor = [&](int ticks) {
        player.playImmediately(1);
        for (int tick = 0; tick < ticks; ++tick) {
            plat::Clock::advance(0.04);
            EXPECT_EQ(shownFrame(), std::min(49, int(std::floor(player.currentTime() * 25 + 1e-6)))) << tick;
        }
        player.pause();
    };
    // 0.1 lies halfway through frame 2, so each tick lands mid-frame. Six ticks reach 0.34, frame
    // 8, and five more reach frame 13.
    player.seek(0.1);
    playFor(6);
    const int paused = shownFrame();
    EXPECT_EQ(paused, int(std::floor(player.currentTime() * 25 + 1e-6)));
    playFor(5);
    const int later = shownFrame();
    EXPECT_EQ(later, paused + 5);
    // The step moves to the start of frame 14. The eight ticks that follow end at frame 22, nine
    // after the frame held in later.
    player.step(1);
    EXPECT_EQ(shownFrame(), later + 1);
    playFor(8);
    EXPECT_EQ(shownFrame(), later + 9);
    EXPECT_EQ(player.lateFrames(), 0);
}

} // namespace
