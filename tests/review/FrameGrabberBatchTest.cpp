/*
 * Checks that reading many frames in one pass gives what single reads give. A fixture movie is
 * written from the test's parameters, one grabber reads a list of times as a batch and then each
 * time alone, and the two answers are compared by time and image. The image is also held against
 * the fixture's colours, so a mistake shared by both ways of reading still shows. A separate test
 * covers cancellation.
 */
#include "ReviewMovies.h"

#include "platform/FrameGrabber.h"

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

// Frames read in one pass are the frames read one at a time, whatever the order of the times
// asked for, however near one another, with or without a tolerance, across key frames.
struct Batch {
    const char* name;
    double tolerance;
    int keyEvery;
    bool h264;
    int bFrames = 0;
};

class FrameGrabberBatch : public ::testing::TestWithParam<Batch> {};

TEST_P(FrameGrabberBatch, GivesTheFramesOneAtATimeWouldGive)
{
    testsupport::movies::Coloured fixture;
    fixture.keyEvery = GetParam().keyEvery;
    fixture.h264 = GetParam().h264;
    fixture.bFrames = GetParam().bFrames;
    plat::FrameGrabber grabber(movie("batch.mp4", fixture));
    grabber.setTolerance(GetParam().tolerance);
    // The list is unsorted, repeats 0.53, has 0.55 close behind it and ends at 5.0, well past the
    // 1.96 the tolerant check clamps to. Answers must come back in the order asked, since
    // frames[i] is held against times[i].
    const QList<double> times = {1.9, 0.0, 0.53, 0.53, 0.55, 1.2, 0.04, 1.99, 0.9, 0.41, 5.0};
    const QList<plat::FrameGrabber::Frame> frames = grabber.frames(times);
    ASSERT_EQ(frames.size(), times.size());
    for (qsizetype i = 0; i < times.size(); ++i) {
        const plat::FrameGrabber::Frame alone = grabber.frame(times[i]);
        EXPECT_DOUBLE_EQ(frames[i].time, alone.time) << times[i];
        EXPECT_EQ(frames[i].image, alone.image) << times[i];
        if (GetParam().tolerance == 0)
            EXPECT_TRUE(testsupport::movies::near(middle(frames[i].image), colourAt(times[i]))) << times[i];
        else
            EXPECT_TRUE(shownNear(middle(frames[i].image), std::min(times[i], 1.96), GetParam().tolerance)) << times[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Movies, FrameGrabberBatch,
                         ::testing::Values(Batch{"Exact", 0, 10, false}, Batch{"Near", 0.12, 10, false},
                                           Batch{"ExactLongKeys", 0, 50, true}, Batch{"NearH264", 0.12, 4, true},
                                           Batch{"ExactBFrames", 0, 10, true, 3},
                                           Batch{"NearBFrames", 0.12, 10, true, 3},
                                           Batch{"ExactBFramesLongKeys", 0, 50, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGrabberBatch, ACancelledBatchStops)
{
    const plat::FrameGrabber grabber(movie("batch.mp4"));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Cancelled before the call, so the batch has to notice it without help from a second thread.
    cancellation.cancel();
    EXPECT_EQ(messageOf([&] { grabber.frames({0.5, 1.5}, cancellation); }), "cancelled");
}

} // namespace
