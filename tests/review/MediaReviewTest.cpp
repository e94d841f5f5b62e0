/*
 * Runs a MediaReview through whole sessions and checks what a user would see: the movies listed,
 * the clip on the stage, the reference, ratings, ranges, notices and failures. Opening, exporting,
 * copying and moving finish later on, so a test makes the call, may look at busy() straight away,
 * and reads the outcome only after settle(). Panels and alerts come from simulated dialogs, whose
 * answers must be queued before the call that asks for them. Placeholder bytes stand in for movies
 * except where ranges, positions or exports need real ones.
 */
#include "ReviewMovies.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "review/MediaReview.h"
#include "support/Settle.h"

#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

// Rewrites a file as an editor would: a new file in its place.
void edit(const QString& path, const QByteArray& bytes)
{
    plat::Files::replaceFile(path, bytes);
}

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The review and the tests share this one set of dialogs, which is why a panel raised inside the
// review can be answered and read back from here.
plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// GoogleTest builds a new fixture object for each test, so a test starts with an empty review and
// no ratings, filter or reference left over from another.
class ReviewSession : public ::testing::Test {
protected:
    MediaReview review;
    const QString takes = fx::root() + "/Takes";

    // Files that pass as movies for everything but playing them.
    QString file(const QString& name, const QByteArray& bytes = "movie")
    {
        fx::write(takes + "/" + name, bytes);
        return takes + "/" + name;
    }
    // Opens the paths and waits for the inspection to finish. Tests that need to see the busy
    // state call review.open() themselves, because it is over by the time this returns.
    void add(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(url(path));
        review.open(urls);
        testsupport::settle();
    }
    // Adds a, b, c, d (in that order) and returns their movies.
    QList<ReviewMovie> four()
    {
        add({file("a.mov"), file("b.mov"), file("c.mov"), file("d.mov")});
        return review.movies();
    }
    // An empty stage reads as "none", so a wrong expectation fails with a readable name instead of
    // dereferencing a null clip.
    QString currentName() const
    {
        return review.current() ? review.current()->movie().url.fileName() : QStringLiteral("none");
    }
    QString referenceName() const
    {
        return review.reference() ? review.reference()->movie().url.fileName() : QStringLiteral("none");
    }
    QStringList names(const QList<ReviewMovie>& movies) const
    {
        QStringList found;
        for (const ReviewMovie& movie : movies)
            found.append(movie.url.fileName());
        return found;
    }
};

TEST_F(ReviewSession, OpenCollectsFoldersAndFilesAndSelectsTheFirstCollected)
{
    file("a.mov");
    file("b.mp4");
    file("notes.txt");
    const QString loose = fx::root() + "/loose.m4v";
    fx::write(loose, "m");
    // The loose file is named before the folder and stays first; the folder's movies follow it.
    // notes.txt was only found inside the folder, so it is dropped without a notice, unlike a text
    // file that is named directly.
    add({loose, takes});
    EXPECT_EQ(names(review.movies()), (QStringList{"loose.m4v", "a.mov", "b.mp4"}));
    EXPECT_EQ(currentName(), "loose.m4v");
    EXPECT_FALSE(review.busy());
    EXPECT_EQ(review.notice(), "");
    EXPECT_FALSE(review.failure());

    // Adding again selects the first collected movie even when it was there already.
    add({takes + "/b.mp4"});
    EXPECT_EQ(names(review.movies()), (QStringList{"loose.m4v", "a.mov", "b.mp4"}));
    EXPECT_EQ(currentName(), "b.mp4");
}

// A rating hangs on the file as it was when added. Adding c again unchanged keeps its reject,
// while b, rewritten on disk, gets a new entry in the same place and loses its pick.
TEST_F(ReviewSession, AChangedFileKeepsItsPlaceAndLosesItsRatingAndRange)
{
    const QList<ReviewMovie> movies = four();
    review.mark(ReviewMark::pick, movies[1]);
    review.mark(ReviewMark::reject, movies[2]);
    review.select(movies[1]);

    add({movies[2].url.toLocalFile()}); // unchanged
    EXPECT_EQ(review.ratings().value(movies[2].url), ReviewMark::reject);

    edit(movies[1].url.toLocalFile(), "edited and longer");
    add({movies[1].url.toLocalFile(), file("e.mov")});
    EXPECT_EQ(names(review.movies()), (QStringList{"a.mov", "b.mov", "c.mov", "d.mov", "e.mov"}));
    // The URL is the same but the entries differ, so comparing two ReviewMovie values takes in
    // more than the path.
    EXPECT_NE(review.movies()[1], movies[1]);
    EXPECT_FALSE(review.ratings().contains(movies[1].url));
    EXPECT_EQ(review.ratings().value(movies[2].url), ReviewMark::reject);
    EXPECT_EQ(currentName(), "b.mov");
}

TEST_F(ReviewSession, AChangedFileLosesItsStoredRangeButAnUnchangedOneKeepsIt)
{
    // Real movies are needed here, because marking a range depends on the clip's loaded info.
    const QString ten = movie("ten.mp4");
    const QString other = movie("other.mp4");
    add({ten, other});
    ReviewClip* clip = review.current();
    ASSERT_TRUE(clip->info());
    // Marking Out at 1 with no In set gives the range from 0 to 1.
    clip->seek(1);
    clip->markEnd();
    const ReviewMovie first = review.movies()[0];
    ASSERT_EQ(review.ranges().value(first), (MediaReview::Range{0, 1}));

    // Naming the other movie first puts it on the stage, so the later select has to build a new
    // clip for the first one from the stored range.
    add({other, ten});
    EXPECT_EQ(review.ranges().value(first), (MediaReview::Range{0, 1}));
    review.select(first);
    testsupport::settle();
    EXPECT_EQ(review.current()->end(), 1); // the new clip starts with the stored range

    // Four extra bytes at the end make it a changed file, and the range stored for the old
    // contents goes with the old entry.
    edit(ten, fx::read(ten) + QByteArray("tail"));
    add({ten});
    EXPECT_TRUE(review.ranges().isEmpty());
}

TEST_F(ReviewSession, NothingUsableFailsAndLeavesTheReviewAlone)
{
    const QList<ReviewMovie> movies = four();
    review.compare();
    // The pointer is kept and not the name, because a failed add must leave the same clip on the
    // stage, not a new one for the same movie.
    const ReviewClip* current = review.current();
    add({file("notes.txt")});
    EXPECT_TRUE(review.failure());
    EXPECT_EQ(review.notice(), "No local video files found. Choose movie files or a folder containing them.");
    EXPECT_EQ(review.movies(), movies);
    EXPECT_EQ(review.current(), current);
    EXPECT_EQ(referenceName(), "a.mov");

    // One usable file is enough for success. The two text files are counted in the notice, but
    // failure() stays unset.
    add({file("e.mov"), file("list.txt"), file("more.txt")});
    EXPECT_FALSE(review.failure());
    EXPECT_EQ(review.notice(), "2 unavailable items skipped.");
    EXPECT_EQ(referenceName(), "none"); // adding always leaves comparison
}

TEST_F(ReviewSession, AnEmptyListAsksWithAPanelAndACancelledPanelChangesNothing)
{
    // Panel answers are queued ahead of the call, since open() with an empty list asks at once and
    // has its answer before it returns.
    dialogs().cancelNextPanel();
    review.open({});
    ASSERT_EQ(dialogs().openPanels().size(), 1u);
    const plat::OpenPanel& asked = dialogs().openPanels()[0];
    EXPECT_EQ(asked.prompt, "Add movies");
    EXPECT_EQ(asked.message, "Choose videos or folders. Only movies directly inside each folder are included.");
    EXPECT_TRUE(asked.files);
    EXPECT_TRUE(asked.folders);
    EXPECT_TRUE(asked.multiple);
    EXPECT_FALSE(review.busy());

    // a.mov is chosen both by itself and through its folder, and must be listed only once.
    dialogs().chooseNext({file("a.mov"), takes});
    review.open({});
    EXPECT_EQ(review.busy(), "Inspecting movies…");
    testsupport::settle();
    EXPECT_EQ(names(review.movies()), (QStringList{"a.mov"}));
}

TEST_F(ReviewSession, WhileBusyOpenAndClearDoNothingNotEvenStop)
{
    const QList<ReviewMovie> movies = four();
    int stops = 0;
    QObject::connect(&review, &MediaReview::playbackStopped, [&] { ++stops; });
    review.open({url(file("e.mov"))});
    ASSERT_TRUE(review.busy());
    // Opening e may itself have stopped playback, so the count starts again here and covers only
    // the three calls made while busy.
    stops = 0;
    // The second open is dropped, not queued: f.mov is missing from the list even after everything
    // has settled. The export is refused before it gets as far as showing a panel.
    review.open({url(file("f.mov"))});
    review.clear();
    review.exportOutput(ReviewOutput::sheet());
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(dialogs().openPanels().empty());
    testsupport::settle();
    EXPECT_EQ(names(review.movies()), (QStringList{"a.mov", "b.mov", "c.mov", "d.mov", "e.mov"}));

    review.clear();
    EXPECT_TRUE(review.movies().isEmpty());
    EXPECT_EQ(review.current(), nullptr);
    EXPECT_EQ(review.notice(), "");
    EXPECT_FALSE(review.result());
}

// Stepping goes round in a ring. From d one step forward wraps to a, and one step back from a
// returns to d.
TEST_F(ReviewSession, AdvanceWrapsAndSkipsTheReference)
{
    const QList<ReviewMovie> movies = four();
    review.select(movies[3]);
    review.advance(1);
    EXPECT_EQ(currentName(), "a.mov");
    review.advance(-1);
    EXPECT_EQ(currentName(), "d.mov");

    review.pinReference(movies[0]); // a is the reference, d stays on the stage
    EXPECT_EQ(referenceName(), "a.mov");
    EXPECT_EQ(currentName(), "d.mov");
    // With a pinned the ring is b, c, d, so one step forward from d lands on b and not on the
    // reference.
    review.advance(1);
    EXPECT_EQ(currentName(), "b.mov");
    review.advance(-1);
    EXPECT_EQ(currentName(), "d.mov");
    EXPECT_EQ(referenceName(), "a.mov");

    review.removeFromReview(movies[1]);
    review.removeFromReview(movies[2]);
    review.advance(1); // d alone besides the reference
    EXPECT_EQ(currentName(), "d.mov");
}

// The stage keeps its index among the visible movies, held to the last one. Unpicking b at index 1
// of a, b, c, d leaves a, c, d and shows c; unpicking d leaves a, c and falls back to c.
TEST_F(ReviewSession, MarkingTwiceUnmarksAndTheFilteredStageFollows)
{
    const QList<ReviewMovie> movies = four();
    for (const ReviewMovie& movie : movies)
        review.mark(ReviewMark::pick, movie);
    review.show(ReviewMark::pick);
    review.select(movies[1]);
    review.mark(ReviewMark::pick); // b leaves the picks: c takes its place
    EXPECT_FALSE(review.ratings().contains(movies[1].url));
    EXPECT_EQ(currentName(), "c.mov");
    review.select(movies[3]);
    review.mark(ReviewMark::pick); // the last one: the new last
    EXPECT_EQ(currentName(), "c.mov");
    // Rejecting a leaves c as the only pick, so unmarking c empties the visible list. The stage
    // goes empty too, and the filter stays on picks.
    review.mark(ReviewMark::reject, movies[0]);
    review.mark(ReviewMark::pick);
    EXPECT_EQ(currentName(), "none");
    EXPECT_EQ(review.filter(), ReviewMark::pick);
}

TEST_F(ReviewSession, UnratedShowsExplicitAndMissingRatingsAndShowKeepsAVisibleClip)
{
    const QList<ReviewMovie> movies = four();
    // a is given an explicit unrated mark and d has never been marked; the filter must treat the
    // two alike.
    review.mark(ReviewMark::unrated, movies[0]);
    review.mark(ReviewMark::pick, movies[1]);
    review.mark(ReviewMark::reject, movies[2]);
    review.select(movies[3]);
    const ReviewClip* clip = review.current();
    review.show(ReviewMark::unrated);
    EXPECT_EQ(names(review.visible()), (QStringList{"a.mov", "d.mov"}));
    EXPECT_EQ(review.current(), clip); // not restarted
    // d is hidden by this filter, so the stage moves to c. picks() goes by the ratings and not the
    // filter, and still returns b.
    review.show(ReviewMark::reject);
    EXPECT_EQ(currentName(), "c.mov");
    EXPECT_EQ(names(review.picks()), (QStringList{"b.mov"}));
}

TEST_F(ReviewSession, SelectingTheReferenceEndsTheComparisonAndAnotherRewindsIt)
{
    const QString ten = movie("ten.mp4");
    const QString two = movie("two.mp4");
    const QString three = movie("three.mp4");
    add({ten, two, three});
    // The clip on the stage becomes the reference and the next movie takes its place: ten is
    // pinned and two is shown beside it.
    review.compare();
    // A clip clamps seeks to zero until its facts are loaded, so without this wait the seek to 1.5
    // would do nothing and the rewind below would prove nothing.
    testsupport::settle();
    ASSERT_EQ(referenceName(), "ten.mp4");
    EXPECT_EQ(review.current()->other(), review.reference());
    EXPECT_TRUE(review.reference()->isReference());
    EXPECT_TRUE(review.reference()->muted());
    review.reference()->seek(1.5);
    review.select(review.movies()[2]);
    EXPECT_EQ(review.reference()->position(), 0);
    EXPECT_EQ(review.current()->other(), review.reference());

    // A movie cannot be compared with itself, so choosing the reference unpins it, puts it on the
    // stage and clears the link to the partner.
    review.select(review.movies()[0]);
    EXPECT_EQ(referenceName(), "none");
    EXPECT_EQ(currentName(), "ten.mp4");
    EXPECT_EQ(review.current()->other(), nullptr);
}

TEST_F(ReviewSession, CompareTakesTheNextVisibleMovieAndEndsWhenAskedAgain)
{
    // With a single movie there is nothing to set beside it, and compare() leaves the stage as it
    // was.
    add({file("only.mov")});
    review.compare();
    EXPECT_EQ(referenceName(), "none");
    EXPECT_EQ(currentName(), "only.mov");

    // The list is now only, a, b, c, d. Comparing from d pins it, and the search for a partner
    // wraps round to the front.
    const QList<ReviewMovie> movies = four();
    review.select(movies.back());
    review.compare();
    EXPECT_EQ(referenceName(), "d.mov");
    EXPECT_EQ(currentName(), "only.mov"); // the first visible movie after the last
    review.compare();
    EXPECT_EQ(referenceName(), "none");
    EXPECT_EQ(currentName(), "only.mov");
    EXPECT_EQ(review.current()->other(), nullptr);
}

TEST_F(ReviewSession, PinningKeepsTheWatchedClipOrTakesTheNext)
{
    const QList<ReviewMovie> movies = four();
    review.select(movies[1]);
    review.pinReference(movies[3]);
    EXPECT_EQ(referenceName(), "d.mov");
    EXPECT_EQ(currentName(), "b.mov");
    EXPECT_EQ(review.current()->other(), review.reference());

    // b is the clip being watched, so pinning it empties the stage and the next movie, c, moves
    // up. It also replaces d as the reference.
    review.pinReference(movies[1]);
    EXPECT_EQ(referenceName(), "b.mov");
    EXPECT_EQ(currentName(), "c.mov");
}

// Removal takes a movie out of the review but leaves its file on disk. The stage moves to the
// movie that slides into the gap, or to the new last one when the end was removed.
TEST_F(ReviewSession, RemovingFollowsTheStageAndTheLastResetsTheFilter)
{
    const QList<ReviewMovie> movies = four();
    review.select(movies[1]);
    review.removeFromReview(movies[1]);
    EXPECT_EQ(currentName(), "c.mov");
    EXPECT_TRUE(QFile::exists(movies[1].url.toLocalFile()));
    review.select(movies[3]);
    review.removeFromReview(movies[3]);
    EXPECT_EQ(currentName(), "c.mov");

    // Removing the reference ends the comparison without disturbing c on the stage.
    review.pinReference(movies[0]);
    review.removeFromReview(movies[0]);
    EXPECT_EQ(referenceName(), "none");
    EXPECT_EQ(currentName(), "c.mov");

    review.mark(ReviewMark::pick, movies[2]);
    review.show(ReviewMark::pick);
    // This empties the review, and the filter goes back to all so that movies added later are not
    // hidden by it.
    review.removeFromReview(movies[2]);
    EXPECT_EQ(review.filter(), ReviewMark::all);
    EXPECT_TRUE(review.movies().isEmpty());
    EXPECT_EQ(currentName(), "none");
}

TEST_F(ReviewSession, ExportSavesANewFileAndReportsIt)
{
    add({movie("clip.mp4")});
    const QString out = fx::root() + "/Out";
    fx::folder(out);
    // The export folder is answered before exportOutput() runs. The busy text can then be read
    // right after the call, while the export itself is still to be waited for.
    dialogs().chooseNext({out});
    review.exportOutput(ReviewOutput::frame(0.5));
    ASSERT_EQ(dialogs().openPanels().size(), 1u);
    EXPECT_EQ(dialogs().openPanels()[0].prompt, "Export");
    EXPECT_EQ(dialogs().openPanels()[0].message, "Choose a folder for a new file. Existing files stay untouched.");
    EXPECT_FALSE(dialogs().openPanels()[0].files);
    EXPECT_EQ(review.busy(), "Exporting clip.mp4…");
    testsupport::settle();
    ASSERT_TRUE(review.result());
    EXPECT_EQ(review.notice(), "Saved " + review.result()->fileName());
    EXPECT_TRUE(QFile::exists(review.result()->toLocalFile()));
    EXPECT_FALSE(review.failure());

    // Backing out of the panel must not leave the review busy, or later operations would be
    // refused.
    dialogs().cancelNextPanel();
    review.exportOutput(ReviewOutput::frame(0.5));
    EXPECT_FALSE(review.busy());
}

TEST_F(ReviewSession, ACancelledExportSaysSoAndIsNoFailure)
{
    add({movie("clip.mp4")});
    const QString out = fx::root() + "/Out";
    fx::folder(out);
    dialogs().chooseNext({out});
    // Hold the workers until the cancel has been given, so the export sees it.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    // With a single worker, taken up by the job waiting on the empty semaphore, the export can
    // only sit in the queue until the gate is released.
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    pool.start([&gate] { gate.acquire(); });
    review.exportOutput(ReviewOutput::sheet());
    review.cancelOperation();
    gate.release();
    testsupport::settle();
    // The pool belongs to the whole process, so its thread count is put back for the tests that
    // run later.
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(review.notice(), "Export cancelled.");
    EXPECT_FALSE(review.failure());
    EXPECT_FALSE(review.result());
    EXPECT_FALSE(review.busy());
    // A cancelled export leaves nothing behind in the chosen folder, not even a partial file.
    EXPECT_TRUE(fx::names(out).isEmpty());
}

TEST_F(ReviewSession, PrepareHandsVerifiedPicksOverOrNamesTheChangedFile)
{
    const QList<ReviewMovie> movies = four();
    QList<QUrl> handed;
    review.prepare(); // no picks
    // c is picked before a, yet the callback receives a and then c: picks are handed over in
    // review order, not in the order they were marked.
    review.mark(ReviewMark::pick, movies[2]);
    review.mark(ReviewMark::pick, movies[0]);
    review.prepare(); // no callback
    review.preparePicks = [&](const QList<QUrl>& picks) { handed = picks; };
    review.prepare();
    EXPECT_EQ(handed, (QList<QUrl>{movies[0].url, movies[2].url}));
    EXPECT_EQ(review.notice(), "");

    handed.clear();
    // One changed pick holds back the whole hand-over. a is still intact, but it is not passed on
    // by itself.
    edit(movies[2].url.toLocalFile(), "edited");
    review.prepare();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(review.failure());
    EXPECT_EQ(review.notice(), "“c.mov” changed on disk. Add it again before continuing.");
}

TEST_F(ReviewSession, MovingEveryPickWithThePickFilterResetsItAndSelectsTheFirstLeft)
{
    const QList<ReviewMovie> movies = four();
    review.mark(ReviewMark::pick, movies[1]);
    review.mark(ReviewMark::pick, movies[3]);
    review.show(ReviewMark::pick);
    ASSERT_EQ(currentName(), "b.mov");
    const QString out = fx::root() + "/Selects";
    fx::folder(out);
    // A move asks twice, first for the folder and then for confirmation, so both answers are
    // queued before sort() is called.
    dialogs().chooseNext({out});
    dialogs().answerNext(QStringLiteral("Move Originals"));
    review.sort(true);
    ASSERT_EQ(dialogs().openPanels().size(), 1u);
    EXPECT_EQ(dialogs().openPanels()[0].prompt, "Move 2 picks");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].alert.messageText, "Move 2 original movies?");
    EXPECT_EQ(review.busy(), "Moving picks…");
    testsupport::settle();
    // Both picks have left, so the pick filter would show nothing. It is reset to all, and the
    // first remaining movie takes the stage.
    EXPECT_EQ(review.filter(), ReviewMark::all);
    EXPECT_EQ(names(review.movies()), (QStringList{"a.mov", "c.mov"}));
    EXPECT_EQ(currentName(), "a.mov");
    EXPECT_TRUE(review.ratings().isEmpty());
    EXPECT_EQ(review.notice(), "Moved 2 of 2 to Selects.");
    EXPECT_FALSE(review.failure());
    EXPECT_EQ(review.result(), url(out));
    EXPECT_EQ(fx::names(out), (QStringList{"b.mov", "d.mov"}));
}

TEST_F(ReviewSession, TheMoveAlertListsFiveNamesAndADeclinedMoveChangesNothing)
{
    QStringList paths;
    // Six names are one more than the alert lists, so the sixth appears only as an ellipsis.
    for (const char* name : {"a.mov", "b.mov", "c.mov", "d.mov", "e.mov", "f.mov"})
        paths.append(file(name));
    add(paths);
    for (const ReviewMovie& movie : review.movies())
        review.mark(ReviewMark::pick, movie);
    const QString out = fx::root() + "/Selects";
    fx::folder(out);
    dialogs().chooseNext({out});
    dialogs().answerNext(QStringLiteral("Cancel"));
    review.sort(true);
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const plat::Alert& alert = dialogs().shown()[0].alert;
    EXPECT_EQ(alert.informativeText, "The files will leave their current folders and go to " + out +
                                         ".\n\na.mov\nb.mov\nc.mov\nd.mov\ne.mov\n…");
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Move Originals");
    // Return belongs to the second button and not to Move Originals, so pressing it by habit moves
    // nothing.
    EXPECT_EQ(alert.buttons[1].keyEquivalent, "\r");
    EXPECT_FALSE(review.busy());
    EXPECT_EQ(review.movies().size(), 6);
    EXPECT_TRUE(fx::names(out).isEmpty());

    // Marking with the same rating again removes it, so this unpicks b to f and leaves a as the
    // only pick, which brings out the singular wording.
    for (const ReviewMovie& movie : review.movies().mid(1))
        review.mark(ReviewMark::pick, movie);
    dialogs().chooseNext({out});
    dialogs().answerNext(QStringLiteral("Cancel"));
    review.sort(true);
    EXPECT_EQ(dialogs().shown().back().alert.messageText, "Move 1 original movie?");
}

TEST_F(ReviewSession, ARefusedDestinationIsToldWithoutAnAlert)
{
    const QList<ReviewMovie> movies = four();
    review.mark(ReviewMark::pick, movies[0]);
    const QString refused = fx::root() + "/Downloads/Selects";
    fx::folder(refused);
    dialogs().chooseNext({refused});
    // There is no settle() after this call: the refusal is known as soon as sort() returns, before
    // an alert is shown or a file touched.
    review.sort(true);
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_TRUE(review.failure());
    EXPECT_EQ(review.notice(), "This location is outside Quorvantelis’s file access scope.");
    EXPECT_TRUE(QFile::exists(movies[0].url.toLocalFile()));
}

TEST_F(ReviewSession, CopyingPicksLeavesTheReviewAndReportsTheDestination)
{
    const QList<ReviewMovie> movies = four();
    review.mark(ReviewMark::pick, movies[0]);
    review.mark(ReviewMark::pick, movies[2]);
    // The destination already holds an a.mov with other contents, which the copy must not
    // overwrite.
    fx::write(fx::root() + "/Copies/a.mov", "taken");
    dialogs().chooseNext({fx::root() + "/Copies"});
    review.sort(false);
    EXPECT_EQ(dialogs().openPanels()[0].prompt, "Copy 2 picks");
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(review.busy(), "Copying picks…");
    testsupport::settle();
    EXPECT_EQ(review.movies(), movies);
    EXPECT_EQ(review.ratings().size(), 2);
    EXPECT_EQ(review.notice(), "Copied 2 of 2 to Copies.");
    EXPECT_EQ(review.result(), url(fx::root() + "/Copies"));
    EXPECT_EQ(fx::read(fx::root() + "/Copies/a.mov"), "taken");
    // Three files: the a.mov that was there, the copy of a under another name, and c.mov.
    EXPECT_EQ(fx::names(fx::root() + "/Copies").size(), 3);
}

TEST_F(ReviewSession, APartMoveReportsWhatArrivedAndFollowsThoseThatLeft)
{
    const QList<ReviewMovie> movies = four();
    review.mark(ReviewMark::pick, movies[0]);
    review.mark(ReviewMark::pick, movies[1]);
    // d is staged before a is pinned, so the move can take the reference away while the watched
    // clip stays put.
    review.select(movies[3]);
    review.pinReference(movies[0]);
    ASSERT_EQ(referenceName(), "a.mov");
    edit(movies[1].url.toLocalFile(), "edited"); // b changed: the move stops there
    fx::folder(fx::root() + "/Out");
    dialogs().chooseNext({fx::root() + "/Out"});
    dialogs().answerNext(QStringLiteral("Move Originals"));
    review.sort(true);
    // a is moved before the change in b is found and is not moved back. It leaves the review with
    // its role as reference, while b stays listed.
    testsupport::settle();
    EXPECT_TRUE(review.failure());
    EXPECT_EQ(review.notice(), "Moved 1 of 2 to Out. “b.mov” changed on disk. Add it again before continuing.");
    EXPECT_EQ(names(review.movies()), (QStringList{"b.mov", "c.mov", "d.mov"}));
    EXPECT_EQ(referenceName(), "none");
    EXPECT_EQ(currentName(), "d.mov");
    EXPECT_EQ(review.current()->other(), nullptr);
}

TEST_F(ReviewSession, TheStagedClipStoresItsRangeUnderItsOwnMovie)
{
    add({movie("one.mp4"), movie("two.mp4")});
    // A QPointer turns null when its object is destroyed, so the test can see that the clip is
    // gone without touching a dangling pointer.
    QPointer<ReviewClip> first = review.current();
    testsupport::settle();
    review.select(review.movies()[1]);
    EXPECT_TRUE(first.isNull()); // released with its loading
    testsupport::settle();
    review.current()->seek(1);
    review.current()->markEnd();
    // A single entry, under the second movie: the clip that was replaced has stored nothing of its
    // own.
    EXPECT_EQ(review.ranges().size(), 1);
    EXPECT_TRUE(review.ranges().contains(review.movies()[1]));
}

} // namespace
