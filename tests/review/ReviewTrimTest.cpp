/*
 * Exports trims of small generated movies through ReviewEngine::exportOutput and checks what is
 * left on disk. A test makes a take, wraps it in a ReviewMovie and trims it into the output
 * folder; the result is then probed for duration and sound or compared by the colour of its
 * frames. The refused, failed and cancelled cases look instead at two places that must stay clear:
 * the output folder and the app's temporary folder. Hooks and errors go into the simulated file
 * layer, and have to be in place before the export they are meant to catch.
 */
#include "ReviewMovies.h"

#include "platform/Files.h"
#include "platform/FrameGrabber.h"
#include "platform/MovieProbe.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/sim/SimFiles.h"
#include "review/ReviewEngine.h"
#include "review/ReviewMovie.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

// The trim's working folders left in the app's temporary folder.
QStringList workingFolders()
{
    // Hidden entries and plain files count as well as folders, so a leftover of any kind under
    // this prefix makes the list non-empty.
    return QDir(plat::Paths::temp()).entryList({"Quorvantelis-Trim-*"}, QDir::AllEntries | QDir::Hidden);
}

class ReviewTrim : public ::testing::Test {
protected:
    // The output folder holds only what an export puts there, which is why the tests can compare
    // its whole list of names.
    void SetUp() override
    {
        out = fx::root() + "/Trims";
        fx::folder(out);
    }
    QString out;
};

TEST_F(ReviewTrim, StartsWithInsFrameLastsTheRangeAndKeepsTheSound)
{
    testsupport::movies::Coloured fixture;
    fixture.audio = true;
    fixture.h264 = true;
    const ReviewMovie clip(QUrl::fromLocalFile(movie("take.mov", fixture)));
    const QUrl written = ReviewEngine::exportOutput(ReviewOutput::trim(0.5, 1.5), clip, QUrl::fromLocalFile(out));
    // The new name keeps the source's base name but not its extension: take.mov becomes an .mp4.
    // The dash is not ASCII, hence fromUtf8.
    EXPECT_EQ(written, QUrl::fromLocalFile(out + QString::fromUtf8("/take – trim.mp4")));
    const auto facts = plat::MovieProbe::facts(written.toLocalFile());
    ASSERT_TRUE(facts);
    // Out less In is 1.5 − 0.5 = 1.0 s.
    EXPECT_NEAR(facts->duration, 1.0, 0.1);
    EXPECT_TRUE(facts->hasAudio);
    const plat::FrameGrabber::Frame first = plat::FrameGrabber(written.toLocalFile()).frame(0);
    EXPECT_EQ(first.time, 0);
    EXPECT_TRUE(testsupport::movies::near(middle(first.image), colourAt(0.5)))
        << middle(first.image).name().toStdString();
    // Time in the trim is offset by In: 0.9 s here is 0.5 + 0.9 = 1.4 s in the source. Checking a
    // second frame shows that the movie runs on from In and does not just open with the right
    // picture.
    const plat::FrameGrabber::Frame later = plat::FrameGrabber(written.toLocalFile()).frame(0.9);
    EXPECT_TRUE(testsupport::movies::near(middle(later.image), colourAt(1.4)))
        << middle(later.image).name().toStdString();
    EXPECT_TRUE(workingFolders().isEmpty());
}

// In between two frames: the first frame is the one on screen at In, not the next one.
TEST_F(ReviewTrim, AnInBetweenFramesStartsWithTheFrameOnScreen)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("take.mp4")));
    const QUrl written = ReviewEngine::exportOutput(ReviewOutput::trim(0.53, 1.0), clip, QUrl::fromLocalFile(out));
    const plat::FrameGrabber::Frame first = plat::FrameGrabber(written.toLocalFile()).frame(0);
    // 0.52 s lies just before In at 0.53 s, so its colour stands for the frame already showing.
    // Rounding In up to the next frame would give another colour.
    EXPECT_TRUE(testsupport::movies::near(middle(first.image), colourAt(0.52)))
        << middle(first.image).name().toStdString();
    const auto facts = plat::MovieProbe::facts(written.toLocalFile());
    ASSERT_TRUE(facts);
    // 1.0 − 0.53 = 0.47 s, and the margin accepts 0.41 to 0.53 s.
    EXPECT_NEAR(facts->duration, 0.47, 0.06);
}

TEST_F(ReviewTrim, ARotatedTakeStaysTurned)
{
    testsupport::movies::Coloured fixture;
    fixture.degrees = 90;
    const ReviewMovie clip(QUrl::fromLocalFile(movie("portrait.mp4", fixture)));
    const QUrl written = ReviewEngine::exportOutput(ReviewOutput::trim(0, 1), clip, QUrl::fromLocalFile(out));
    // The quarter turn has to survive the export: the grabbed picture is taller than it is wide.
    EXPECT_EQ(plat::FrameGrabber(written.toLocalFile()).frame(0.2).image.size(), QSize(48, 64));
}

// In and Out in seconds, deliberately free to hold values that make no valid range.
struct Range {
    double in;
    double out;
};

class ReviewTrimRange : public ReviewTrim, public ::testing::WithParamInterface<Range> {};

// A bad range fails with one and the same message, whatever is wrong with it, and before anything
// stays behind in either folder.
TEST_P(ReviewTrimRange, IsRefusedWithoutLeavingAnything)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("take.mp4")));
    EXPECT_EQ(messageOf([&] {
                  ReviewEngine::exportOutput(ReviewOutput::trim(GetParam().in, GetParam().out), clip,
                                             QUrl::fromLocalFile(out));
              }),
              "Select a valid range with In and Out before exporting.");
    EXPECT_TRUE(fx::names(out).isEmpty());
    EXPECT_TRUE(workingFolders().isEmpty());
}

// In order: an empty range, a reversed one, a negative In, an Out of 2.5 s where other tests trim
// up to 1.8 s, an Out that is not a number, and a length of one microsecond. NaN compares false
// with everything, so a check written only as "out <= in" would let it pass. The last case shows
// that Out being later than In is not enough.
INSTANTIATE_TEST_SUITE_P(Ranges, ReviewTrimRange,
                         ::testing::Values(Range{1, 1}, Range{1.5, 0.5}, Range{-0.1, 1}, Range{0.5, 2.5},
                                           Range{0.5, std::nan("")}, Range{1.0, 1.0 + 1e-6}));

TEST_F(ReviewTrim, ANameTakenJustBeforeTheMoveIsNeverOverwritten)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("take.mp4")));
    const QString target = out + QString::fromUtf8("/take – trim.mp4");
    // Limits the hook to the first rename and later proves that the export got as far as moving
    // its result. It is set before the write, so a rename during that write would return at once.
    bool planted = false;
    // Someone else writes the chosen name after it was found free.
    plat::Sim::instance().files().before(plat::FileStep::rename, [&](const QString&) {
        if (planted)
            return;
        planted = true;
        fx::write(target, "someone else's");
    });
    const QString message =
        messageOf([&] { ReviewEngine::exportOutput(ReviewOutput::trim(0.2, 0.8), clip, QUrl::fromLocalFile(out)); });
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(planted);
    EXPECT_EQ(fx::read(target), QByteArray("someone else's"));
    // The planted file is alone: the trim was neither put under a second name nor left half moved.
    EXPECT_EQ(fx::names(out), QStringList{QString::fromUtf8("take – trim.mp4")});
    EXPECT_TRUE(workingFolders().isEmpty());
}

TEST_F(ReviewTrim, ACancelledOrFailedTrimLeavesNoWorkingFolder)
{
    const QString path = movie("take.mp4");
    const ReviewMovie clip(QUrl::fromLocalFile(path));
    // Cancelled before the export is called, so the very first check of the token has to stop it.
    const plat::Cancellation cancellation = plat::Cancellation::make();
    cancellation.cancel();
    EXPECT_EQ(messageOf([&] {
                  ReviewEngine::exportOutput(ReviewOutput::trim(0.2, 0.8), clip, QUrl::fromLocalFile(out),
                                             cancellation);
              }),
              "cancelled");
    // The trim itself cannot be written: a full disk under the working folder.
    plat::Sim::instance().files().inject({plat::FileStep::createFolder, ENOSPC});
    // This call does not pass the cancelled token, so its failure comes from the injected ENOSPC.
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(messageOf([&] {
                     ReviewEngine::exportOutput(ReviewOutput::trim(0.2, 0.8), clip, QUrl::fromLocalFile(out));
                 }).isEmpty());
    EXPECT_TRUE(fx::names(out).isEmpty());
    EXPECT_TRUE(workingFolders().isEmpty());
}

// Cancelled once the working folder is made: the encoder has opened its movie there and begun
// when it sees the cancellation between packets, and the partial movie goes with the folder.
TEST_F(ReviewTrim, ACancelDuringEncodingRemovesThePartialMovieAndWritesNothing)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("take.mp4")));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    QString working;
    // Other folders may pass through the same step, so the prefix picks out the trim's own. Its
    // path is kept because the folder is gone by the time the checks run.
    plat::Sim::instance().files().before(plat::FileStep::createFolder, [&](const QString& path) {
        if (QFileInfo(path).fileName().startsWith("Quorvantelis-Trim-")) {
            working = path;
            cancellation.cancel();
        }
    });
    // Stays −1 if trim.mp4 is never removed, and 0 would mean an empty file. The size can only be
    // read in a hook that runs before the removal.
    qint64 partialBytes = -1;
    plat::Sim::instance().files().before(plat::FileStep::remove, [&](const QString& path) {
        if (!working.isEmpty() && path == working + "/trim.mp4")
            partialBytes = QFileInfo(path).size();
    });
    // Counted before the export, so that renames made while setting up do not matter; only an
    // increase would mean that something was moved.
    const int renames = plat::Sim::instance().files().count(plat::FileStep::rename);
    EXPECT_EQ(messageOf([&] {
                  ReviewEngine::exportOutput(ReviewOutput::trim(0.2, 1.8), clip, QUrl::fromLocalFile(out),
                                             cancellation);
              }),
              "cancelled");
    // Without a recorded path the checks below would say nothing about the working folder, so the
    // test stops here.
    ASSERT_FALSE(working.isEmpty());
    EXPECT_GT(partialBytes, 0) << "the encoder had begun its movie in the working folder";
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_TRUE(workingFolders().isEmpty());
    EXPECT_TRUE(fx::names(out).isEmpty());
    EXPECT_EQ(plat::Sim::instance().files().count(plat::FileStep::rename), renames) << "nothing was moved out";
}

TEST_F(ReviewTrim, TheWorkingFolderIsPrivate)
{
    const ReviewMovie clip(QUrl::fromLocalFile(movie("take.mp4")));
    QString seen;
    bool wasPrivate = false;
    // The rename is a moment when the finished trim is still in its working folder, so the
    // permissions can be looked at while the folder exists. The size check keeps first() off an
    // empty list, and a filled `seen` keeps later renames from replacing the first finding.
    plat::Sim::instance().files().before(plat::FileStep::rename, [&](const QString& path) {
        const QStringList folders = workingFolders();
        if (folders.size() != 1 || !seen.isEmpty())
            return;
        seen = plat::Paths::temp() + "/" + folders.first();
        wasPrivate = plat::Files::isPrivateFolder(seen);
        Q_UNUSED(path);
    });
    ReviewEngine::exportOutput(ReviewOutput::trim(0.2, 0.8), clip, QUrl::fromLocalFile(out));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(wasPrivate);
    // The folder also goes after a successful export, not just after a failed one.
    EXPECT_TRUE(QDir(seen).exists() == false);
}

} // namespace
