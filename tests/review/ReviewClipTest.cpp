/*
 * Tests a single ReviewClip: loading, playing within a range, looping, running beside a partner,
 * trimming and the filmstrip. Movies of known colours are written to disk, and clip() returns once
 * the facts and strip have loaded. Time comes from the simulated clock, so positions follow from
 * the seconds a test advances. Two clips joined by setOther() share their starts, seeks and speed,
 * and the range callback collects what a clip would have its owner store. The later tests damage,
 * replace or swap files around the loading.
 */
#include "ReviewMovies.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FrameGrabber.h"
#include "review/ReviewClip.h"
#include "support/Settle.h"

#include <QThreadPool>

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>
#include <vector>

namespace fx = testsupport::files;
using namespace reviewtest;
using Range = ReviewClip::Range;

namespace {

// Where in the file the video's packets lie from the `first`-th on: the first byte and one past the last.
std::pair<qsizetype, qsizetype> packetBytes(const QString& path, int first)
{
    AVFormatContext* context = nullptr;
    // A failed open leaves no context to close, so the early return leaks nothing. The pair of -1
    // tells the caller that no bytes were found.
    if (avformat_open_input(&context, path.toLocal8Bit().constData(), nullptr, nullptr) < 0)
        return {-1, -1};
    avformat_find_stream_info(context, nullptr);
    AVPacket* packet = av_packet_alloc();
    qsizetype from = -1;
    qsizetype to = -1;
    // The index counts packets as the file delivers them, whatever their stream, so it matches a
    // picture number only in a file that holds nothing but video.
    for (int index = 0; av_read_frame(context, packet) >= 0; ++index) {
        // A packet's position is -1 when the demuxer does not know it, and such packets cannot
        // mark out a byte range.
        if (index >= first && packet->pos >= 0) {
            if (from < 0)
                from = packet->pos;
            to = std::max(to, qsizetype(packet->pos + packet->size));
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return {from, to};
}

// Takes at 5 fps, so a ten-second movie stays small.
QString take(const QString& name, int seconds)
{
    testsupport::movies::Coloured fixture;
    fixture.fps = 5;
    // One colour for each frame: ten seconds give 50 frames, and frame n is the one shown from n /
    // 5 seconds on.
    fixture.colours = testsupport::movies::distinctColours(seconds * 5);
    return movie(name, fixture);
}

// The movie is recorded as the file stands at this moment. A file rewritten afterwards counts as
// changed when its clip loads.
ReviewMovie admitted(const QString& path)
{
    return ReviewMovie(QUrl::fromLocalFile(path));
}

class ReviewClipTest : public ::testing::Test {
protected:
    // The ranges reported by the clips, in order; an empty one means the trim was cleared or
    // covers the whole movie.
    std::vector<std::optional<Range>> reported;

    std::unique_ptr<ReviewClip> clip(const QString& path, std::optional<Range> range = std::nullopt)
    {
        auto made = std::make_unique<ReviewClip>(admitted(path), range,
                                                 [this](std::optional<Range> changed) { reported.push_back(changed); });
        testsupport::settle();
        return made;
    }
    // The last step is cut to what is left, so the clock moves by the seconds asked for. The 1e-9
    // keeps rounding in the summed steps from adding a sliver at the end.
    static void advance(double seconds)
    {
        // In report-sized steps, as a person watching would see it.
        for (double done = 0; done < seconds - 1e-9; done += ReviewClip::reportInterval)
            plat::Clock::advance(std::min(ReviewClip::reportInterval, seconds - done));
    }
};

TEST_F(ReviewClipTest, AStoredRangeStartsAtInAndStopsAtOut)
{
    auto ten = clip(take("ten.mp4", 10), Range{2, 5});
    ASSERT_TRUE(ten->info());
    EXPECT_NEAR(ten->info()->duration, 10, 0.05);
    EXPECT_EQ(ten->start(), 2);
    EXPECT_EQ(ten->end(), 5);
    EXPECT_EQ(ten->position(), 2);
    EXPECT_TRUE(ten->trimActive());
    EXPECT_TRUE(ten->muted());
    EXPECT_TRUE(ten->player().isMuted());

    ten->play();
    EXPECT_TRUE(ten->playing());
    advance(2.5);
    EXPECT_TRUE(ten->playing());
    EXPECT_NEAR(ten->position(), 4.5, 0.051);
    // This second would carry the clip from 4.5 to 5.5. It must stop on Out itself, not at the
    // report after it.
    advance(1);
    EXPECT_FALSE(ten->playing());
    EXPECT_NEAR(ten->position(), 5, 1e-6);
    advance(1);
    EXPECT_NEAR(ten->position(), 5, 1e-6);
    EXPECT_TRUE(reported.empty()); // loading reports nothing
}

// Each case breaks one condition of a usable range, which needs In at 0 or later, In before Out,
// and Out within the movie.
struct BadRange {
    const char* name;
    Range range;
};

class ReviewClipBadRange : public ReviewClipTest, public ::testing::WithParamInterface<BadRange> {};

TEST_P(ReviewClipBadRange, IsIgnored)
{
    auto ten = clip(take("ten.mp4", 10), GetParam().range);
    ASSERT_TRUE(ten->info());
    EXPECT_EQ(ten->start(), 0);
    EXPECT_EQ(ten->end(), ten->info()->duration);
    EXPECT_EQ(ten->position(), 0);
    EXPECT_FALSE(ten->trimActive());
    ten->play();
    // Seven seconds run past the Outs at 2, 3 and 4 but stay short of the movie's end at 10, so a
    // clip that still obeyed one of those would have stopped.
    advance(7);
    EXPECT_TRUE(ten->playing()); // no Out limits it
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewClipBadRange,
                         ::testing::Values(BadRange{"BeyondTheEnd", {2, 11}}, BadRange{"Reversed", {5, 2}},
                                           BadRange{"Empty", {3, 3}}, BadRange{"Negative", {-1, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewClipTest, LoopRepeatsTheRangeAndWithoutItTheClipStops)
{
    auto ten = clip(take("ten.mp4", 10), Range{2, 3});
    ten->setRepeatRange(true);
    ten->play();
    // One second reaches Out at 3, the clip jumps back to 2, and the remaining half second brings
    // it to 2.5. Another full second goes once round the range to the same place.
    advance(1.5);
    EXPECT_TRUE(ten->playing());
    EXPECT_NEAR(ten->position(), 2.5, 0.051);
    advance(1.0);
    EXPECT_TRUE(ten->playing());
    EXPECT_NEAR(ten->position(), 2.5, 0.051);

    // Switched off during play, the loop no longer catches the clip at 3, and it stops there half
    // a second later.
    ten->setRepeatRange(false);
    advance(1.0);
    EXPECT_FALSE(ten->playing());
    EXPECT_NEAR(ten->position(), 3, 1e-6);
}

TEST_F(ReviewClipTest, PlayingAtOutRestartsFromIn)
{
    auto ten = clip(take("ten.mp4", 10), Range{2, 5});
    // Half a millisecond before Out counts as being at Out; otherwise play() would run for an
    // instant and stop again.
    ten->seek(5 - 0.0005);
    ten->play();
    EXPECT_EQ(ten->position(), 2);
    advance(0.5);
    EXPECT_NEAR(ten->position(), 2.5, 0.051);
}

TEST_F(ReviewClipTest, AShorterReferenceWaitsAtItsEndWhileTheClipPlaysOn)
{
    auto six = clip(take("six.mp4", 6));
    auto ten = clip(take("ten.mp4", 10));
    six->setReference(true);
    // The reference is unmuted here, so the silence found after play() has to come from the
    // pairing and not from its starting state.
    six->setMuted(false);
    ten->setOther(six.get());
    // A seek takes the partner along. 8 lies beyond the six-second movie, which is held at its
    // end.
    ten->seek(8);
    EXPECT_NEAR(six->player().currentTime(), six->info()->duration, 1e-4);
    ten->play();
    EXPECT_TRUE(six->muted());
    EXPECT_TRUE(six->player().isMuted());
    EXPECT_FALSE(six->playing()); // the partner's own flag is left alone
    advance(1);
    EXPECT_NEAR(ten->position(), 8.9, 0.051); // started 0.1 s after the call
    EXPECT_NEAR(six->player().currentTime(), six->info()->duration, 1e-4);
    EXPECT_EQ(six->player().rate(), 0);
}

TEST_F(ReviewClipTest, PartnersStartOnTheSameHostTimeAndStopTogether)
{
    auto reference = clip(take("six.mp4", 6));
    auto current = clip(take("ten.mp4", 10));
    current->setOther(reference.get());
    current->seek(1);
    current->play();
    // Partners are given a start 0.1 s ahead so that both can begin together; halfway there
    // neither has moved.
    plat::Clock::advance(0.05);
    EXPECT_EQ(current->player().currentTime(), 1); // both wait for the common start
    EXPECT_EQ(reference->player().currentTime(), 1);
    // 1.05 s have passed since play(), 0.1 s of it spent waiting, so both stand at 1 + 0.95 =
    // 1.95.
    advance(1.0);
    EXPECT_NEAR(current->player().currentTime(), 1.95, 1e-6);
    EXPECT_NEAR(reference->player().currentTime(), 1.95, 1e-6);

    // Changing the speed starts the pair afresh with the same 0.1 s wait: 0.9 s at double speed
    // adds 1.8.
    current->setSpeed(2);
    advance(1.0);
    EXPECT_NEAR(current->player().currentTime() - reference->player().currentTime(), 0, 1e-6);
    EXPECT_NEAR(current->player().currentTime(), 1.95 + 1.8, 1e-3);

    current->stop();
    advance(1.0);
    EXPECT_EQ(current->player().rate(), 0);
    EXPECT_EQ(reference->player().rate(), 0);
}

TEST_F(ReviewClipTest, SpeedWhilePausedKeepsTheClipPaused)
{
    auto ten = clip(take("ten.mp4", 10));
    // The speed is remembered for the next play() but must not start the player, although a
    // running player would show it as its rate.
    ten->setSpeed(2);
    advance(1);
    EXPECT_FALSE(ten->playing());
    EXPECT_EQ(ten->position(), 0);
    ten->play();
    advance(1);
    // At double speed twice as much of the movie passes between two reports, so the allowance is
    // 0.101 here against 0.051 elsewhere.
    EXPECT_NEAR(ten->position(), 2, 0.101);
}

TEST_F(ReviewClipTest, AFrameStepMovesThePartnerAtTheNextReport)
{
    auto reference = clip(take("six.mp4", 6));
    auto current = clip(take("ten.mp4", 10));
    current->setOther(reference.get());
    current->seek(3);
    current->step(1);
    EXPECT_NEAR(current->player().currentTime(), 3.2, 1e-6); // one frame at 5 fps
    EXPECT_NEAR(reference->player().currentTime(), 3, 1e-6);
    plat::Clock::advance(ReviewClip::reportInterval);
    EXPECT_NEAR(current->position(), 3.2, 1e-6);
    EXPECT_NEAR(reference->player().currentTime(), 3.2, 1e-6);

    // Two steps before one report: the clip goes from 3.2 to 2.8, and the partner catches up with
    // both at once.
    current->step(-1);
    current->step(-1);
    plat::Clock::advance(ReviewClip::reportInterval);
    EXPECT_NEAR(current->position(), 2.8, 1e-6);
    EXPECT_NEAR(reference->player().currentTime(), 2.8, 1e-6);
}

TEST_F(ReviewClipTest, TrimMarksReportTheirRangeAndKeepInBeforeOut)
{
    auto ten = clip(take("ten.mp4", 10));
    ten->markStart(); // at 0 with no Out: the whole movie
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0]);

    // Out is set at 4 with In still at 0. The attempts that follow, In at 6 and Out at 0, would
    // leave no range between them, so they change nothing and report nothing.
    ten->seek(4);
    ten->markEnd();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], (Range{0, 4}));
    ten->seek(6);
    ten->markStart(); // after Out
    ten->seek(0);
    ten->markEnd(); // at In
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(ten->start(), 0);
    EXPECT_EQ(ten->end(), 4);

    ten->seek(1);
    ten->markStart();
    EXPECT_EQ(reported.back(), (Range{1, 4}));
    // Play starts at the In just marked, reaches 4 after three seconds, and stops there with half
    // a second to spare.
    ten->play();
    advance(3.5);
    EXPECT_FALSE(ten->playing());
    EXPECT_NEAR(ten->position(), 4, 1e-6);
}

TEST_F(ReviewClipTest, ClearingTheTrimWhilePlayingPlaysToTheEnd)
{
    auto ten = clip(take("ten.mp4", 10), Range{1, 3});
    ten->play();
    advance(1);
    // The clip is at 2 when the limits go. It must keep playing through the old Out at 3, reaching
    // 5 three seconds later.
    ten->clearTrim();
    EXPECT_EQ(reported.back(), std::nullopt);
    EXPECT_EQ(ten->start(), 0);
    EXPECT_EQ(ten->end(), ten->info()->duration);
    advance(3);
    EXPECT_TRUE(ten->playing());
    EXPECT_NEAR(ten->position(), 5, 0.051);
    advance(6);
    EXPECT_FALSE(ten->playing());
    EXPECT_NEAR(ten->position(), ten->info()->duration, 1e-4);
}

TEST_F(ReviewClipTest, TheFilmstripHasTwelveSmallFramesInOrder)
{
    auto ten = clip(take("ten.mp4", 10));
    ASSERT_EQ(ten->frames().size(), ReviewClip::filmstripCount);
    const QList<QColor> colours = testsupport::movies::distinctColours(50);
    for (int i = 0; i < ReviewClip::filmstripCount; ++i) {
        const QImage& frame = ten->frames()[i];
        EXPECT_LE(std::max(frame.width(), frame.height()), ReviewClip::filmstripSize);
        // Each strip frame is taken from the middle of its twelfth. The first lies at 0.42 s,
        // which is frame 2, and the last at 9.58 s, which is frame 47. The following colour is
        // accepted as well, and the min keeps that index inside the list.
        const int index = int((i + 0.5) * 10.0 / 12 * 5);
        EXPECT_TRUE(testsupport::movies::near(middle(frame), colours[index]) ||
                    testsupport::movies::near(middle(frame), colours[std::min(index + 1, 49)]))
            << i;
    }
}

// Every strip frame fits the strip's box upright, is never enlarged, and shows the movie within the
// tolerance of its time, even where decoding must start a long way back.
struct StripShape {
    const char* name;
    QSize size;
    // Turns the picture for display; size is the picture as stored, before the turn.
    double degrees;
    // The longer side comes down to 190 and the other follows: 360 * 190 / 640 = 106.9, so 107. A
    // turn by 90 degrees swaps the two, and 120 by 90 already fits and keeps its size.
    QSize expected;
};

class ReviewClipStrip : public ReviewClipTest, public ::testing::WithParamInterface<StripShape> {};

TEST_P(ReviewClipStrip, FramesFitTheBoxNearTheirTimes)
{
    testsupport::movies::Coloured fixture;
    fixture.size = GetParam().size;
    fixture.degrees = GetParam().degrees;
    fixture.keyEvery = 50; // one key frame: every frame decodes from the start
    fixture.h264 = true;
    // With B-frames, pictures are stored in a different order from the one they are shown in, so a
    // strip that took them as they are decoded would show the wrong ones.
    fixture.bFrames = 3;
    auto two = clip(movie("shape.mp4", fixture));
    ASSERT_TRUE(two->info());
    ASSERT_EQ(two->frames().size(), ReviewClip::filmstripCount);
    for (int i = 0; i < ReviewClip::filmstripCount; ++i) {
        const QImage& frame = two->frames()[i];
        EXPECT_EQ(frame.size(), GetParam().expected) << i;
        const double time = (i + 0.5) * two->info()->duration / ReviewClip::filmstripCount;
        EXPECT_TRUE(shownNear(middle(frame), time, ReviewClip::filmstripTolerance)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReviewClipStrip,
                         ::testing::Values(StripShape{"Wide", {640, 360}, 0, {190, 107}},
                                           StripShape{"Tall", {360, 640}, 0, {107, 190}},
                                           StripShape{"WideTurned", {640, 360}, 90, {107, 190}},
                                           StripShape{"Small", {120, 90}, 0, {120, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewClipTest, OneFailedFilmstripGrabLeavesTheStripEmpty)
{
    // Key frames every three seconds; the pictures from the last one on are blanked, so only the
    // twelfth grab (at 9.58 s, which must decode from 9 s) finds nothing.
    testsupport::movies::Coloured fixture;
    fixture.fps = 5;
    fixture.colours = testsupport::movies::distinctColours(50);
    fixture.keyEvery = 15;
    const QString path = movie("blanked.mp4", fixture);
    QByteArray data = fx::read(path);
    // Packet 45 is the fourth key frame, 9 s in at 5 fps. The eleventh grab, at 8.75 s, still
    // decodes from the key frame at 6 s and is not touched.
    const auto [from, to] = packetBytes(path, 45);
    // Stops the test when no packets were found; otherwise -1 would be used below as an offset
    // into the data.
    ASSERT_GT(from, 0);
    // The zeros take up exactly as many bytes as they replace, so the offsets kept in the
    // container still hold and only the pictures are lost.
    data.replace(from, to - from, QByteArray(to - from, '\0'));
    plat::Files::replaceFile(path, data);

    // The clip is made after the blanking, so the file does not count as changed: its facts load,
    // and only the strip is given up.
    auto blanked = clip(path);
    ASSERT_TRUE(blanked->info());
    EXPECT_FALSE(blanked->error());
    EXPECT_TRUE(blanked->frames().isEmpty());
    for (int i = 0; i < 11; ++i) // the other grabs work
        EXPECT_NO_THROW(plat::FrameGrabber(path).frame((i + 0.5) * 10 / 12)) << i;
}

// The first clip's facts and filmstrip are loaded and wait on the main thread's queue when a clip
// of another movie takes its place: none of them reaches the new clip or the first one's range.
TEST_F(ReviewClipTest, AReplacedClipsLateLoadWritesNothingIntoTheNewOne)
{
    const QString ten = take("ten.mp4", 10);
    const QString six = take("six.mp4", 6);
    int firstReports = 0;
    auto first =
        std::make_unique<ReviewClip>(admitted(ten), Range{2, 5}, [&](std::optional<Range>) { ++firstReports; });
    QThreadPool::globalInstance()->waitForDone(); // its results are posted, not yet delivered
    // The main thread has not handled its events since the load finished, so the clip is destroyed
    // with its results still waiting to be delivered.
    first.reset();
    auto second = std::make_unique<ReviewClip>(admitted(six), std::nullopt,
                                               [this](std::optional<Range> changed) { reported.push_back(changed); });
    int infos = 0;
    int strips = 0;
    int errors = 0;
    // Connecting after construction misses nothing, because results are delivered only once
    // settle() lets the main thread's queue run. A stray result from the first clip would push a
    // count above one.
    QObject::connect(second.get(), &ReviewClip::infoChanged, [&] { ++infos; });
    QObject::connect(second.get(), &ReviewClip::framesChanged, [&] { ++strips; });
    QObject::connect(second.get(), &ReviewClip::errorChanged, [&] { ++errors; });
    testsupport::settle();

    EXPECT_EQ(infos, 1);
    EXPECT_EQ(strips, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(firstReports, 0);
    EXPECT_TRUE(reported.empty());
    ASSERT_TRUE(second->info());
    EXPECT_NEAR(second->info()->duration, 6, 0.05);
    EXPECT_EQ(second->start(), 0);
    EXPECT_NEAR(second->end(), 6, 0.05) << "not the first movie's Out";
    EXPECT_EQ(second->position(), 0) << "not the first movie's In";
    EXPECT_FALSE(second->trimActive());
    ASSERT_EQ(second->frames().size(), ReviewClip::filmstripCount);
    const QList<QColor> colours = testsupport::movies::distinctColours(30);
    for (int i = 0; i < ReviewClip::filmstripCount; ++i) {
        // Six seconds at 5 fps make 30 frames; the last strip frame lies at 5.75 s, which is frame
        // 28.
        const int index = int((i + 0.5) * 6.0 / 12 * 5);
        const QColor shown = middle(second->frames()[i]);
        EXPECT_TRUE(testsupport::movies::near(shown, colours[index]) ||
                    testsupport::movies::near(shown, colours[std::min(index + 1, 29)]))
            << i << " " << shown.name().toStdString();
    }
}

TEST_F(ReviewClipTest, AMovieThatChangedOnDiskFailsWithItsName)
{
    const QString path = take("ten.mp4", 10);
    // The movie has to be recorded before the file is replaced, or the edited file would count as
    // the one that was added.
    const ReviewMovie movie = admitted(path);
    plat::Files::replaceFile(path, "edited");
    ReviewClip changed(movie, std::nullopt, {});
    testsupport::settle();
    ASSERT_TRUE(changed.error());
    EXPECT_EQ(*changed.error(), "“ten.mp4” changed on disk. Add it again before continuing.");
    EXPECT_FALSE(changed.info());
    // With no facts loaded there is nothing to play, so the call is ignored and the clip does not
    // claim to be playing.
    changed.play();
    EXPECT_FALSE(changed.playing());
    changed.seek(4);
    EXPECT_EQ(changed.position(), 0); // seeking clamps to nothing while no facts are known
}

TEST_F(ReviewClipTest, TrimActionNamesTheSound)
{
    testsupport::movies::Coloured fixture;
    fixture.audio = true;
    fixture.h264 = true;
    auto sound = clip(movie("sound.mov", fixture));
    auto silent = clip(movie("silent.mp4"));
    // The label depends on whether the movie has a sound track, so that a silent movie is not
    // offered with audio.
    EXPECT_EQ(sound->trimAction(), "Export trim with original audio…");
    EXPECT_EQ(silent->trimAction(), "Export trimmed movie…");
}

} // namespace
