/*
 * Checks how chosen files and folders become a list of movies, and how those movies are then
 * moved, copied or pictured on one sheet. Each test builds files under fx::root(), calls
 * ReviewEngine and compares the result with what is on disk. collect() gives the admitted movies
 * with a count of skipped ones and throws when no movie is left, while transfer() returns a
 * failure as a message beside the targets already done. A ReviewMovie holds the file's state from
 * its admission, so a test that needs a changed file alters it after building the movie.
 */
#include "ReviewMovies.h"

#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "review/ReviewEngine.h"
#include "review/ReviewInfo.h"
#include "review/ReviewMovie.h"

#include <QDateTime>

#include <functional>

namespace fx = testsupport::files;
using namespace reviewtest;

namespace {

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Thrown by collect() both for an empty choice and when each choice was skipped, so callers never
// get an empty list in those cases.
const QString noneFound = QStringLiteral("No local video files found. Choose movie files or a folder containing them.");

TEST(ReviewCollect, AFolderGivesItsVisibleMoviesAndIgnoresTheRest)
{
    // The upper-case suffix of clip.MOV still counts as a movie. The text, the dot file and the
    // movie one level down in Inner are passed over without raising the skipped count, so a folder
    // is read one level deep.
    const QString folder = fx::root() + "/Takes";
    fx::write(folder + "/clip.MOV", "m");
    fx::write(folder + "/notes.txt", "n");
    fx::write(folder + "/.clip.mp4", "h");
    fx::write(folder + "/Inner/deep.mp4", "d");
    const ReviewEngine::Collected collected = ReviewEngine::collect({url(folder)});
    ASSERT_EQ(collected.movies.size(), 1);
    EXPECT_EQ(collected.movies[0].url, url(folder + "/clip.MOV"));
    EXPECT_EQ(collected.skipped, 0);
}

// One entry beside a movie in a chosen folder: whether it is collected too, and whether it counts
// as skipped (a movie by its name that cannot be admitted) or is passed over.
struct FolderEntry {
    // Also becomes the test's name once its spaces are removed, so it must stay unique and
    // otherwise hold just letters and digits.
    const char* what;
    std::function<void(const QString& folder)> make;
    // Total for the folder, including the a.mp4 that the test writes itself, so 1 means the entry
    // was not collected.
    int movies;
    int skipped;
};

class ReviewCollectFolderEntry : public ::testing::TestWithParam<FolderEntry> {};

TEST_P(ReviewCollectFolderEntry, IsCollectedSkippedOrPassedOver)
{
    const QString folder = fx::root() + "/Takes";
    fx::write(folder + "/a.mp4", "a");
    GetParam().make(folder);
    // The extra "/./" must not reach the results: the URLs below are compared with the plain
    // folder path.
    const ReviewEngine::Collected collected = ReviewEngine::collect({url(folder + "/./")});
    ASSERT_EQ(collected.movies.size(), GetParam().movies);
    EXPECT_EQ(collected.skipped, GetParam().skipped);
    // Index 0 holds because a.mp4 sorts before the entries, which are named b, and because no
    // entry expects fewer than one movie.
    EXPECT_EQ(collected.movies[0].url, url(folder + "/a.mp4"));
    for (const ReviewMovie& movie : collected.movies)
        EXPECT_EQ(movie, ReviewMovie(movie.url)) << movie.url.toString().toStdString(); // as admitted alone
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ReviewCollectFolderEntry,
    ::testing::Values(
        FolderEntry{"another movie", [](const QString& f) { fx::write(f + "/b.mkv", "b"); }, 2, 0},
        FolderEntry{"hidden by its flag",
                    [](const QString& f) {
                        // The name has no leading dot, so the flag alone hides this file. Like a
                        // dot file it is passed over and not counted as skipped.
                        fx::write(f + "/b.mov", "b");
                        plat::FileMeta::setHidden(f + "/b.mov", true);
                    },
                    1, 0},
        FolderEntry{"a link to a movie", [](const QString& f) { fx::link(f + "/b.mov", f + "/a.mp4"); }, 1, 1},
        FolderEntry{"a link into Downloads",
                    [](const QString& f) {
                        // The link's target lies in Downloads, which is out of scope. Such a link
                        // is passed over with a count of 0, whereas the link to a.mp4 above is
                        // counted as skipped.
                        fx::write(fx::root() + "/Downloads/c.mov", "c");
                        fx::link(f + "/b.mov", fx::root() + "/Downloads/c.mov");
                    },
                    1, 0},
        FolderEntry{"a folder named as a movie", [](const QString& f) { fx::folder(f + "/b.mov"); }, 1, 1},
        FolderEntry{"an alias",
                    [](const QString& f) {
                        // The file is written first because the alias mark is set on an existing
                        // file. Its movie name makes the refusal count as skipped.
                        fx::write(f + "/b.mov", "b");
                        plat::FileMeta::setAlias(f + "/b.mov", f + "/a.mp4");
                    },
                    1, 1},
        FolderEntry{"a cloud placeholder",
                    [](const QString& f) {
                        // A placeholder is refused although it is visible and named as a movie, so
                        // it adds 1 to skipped.
                        fx::write(f + "/b.mov", "");
                        plat::FileMeta::setCloud(f + "/b.mov", plat::FileMeta::Cloud::placeholder);
                    },
                    1, 1},
        FolderEntry{"no movie by its name", [](const QString& f) { fx::write(f + "/b.movie", "b"); }, 1, 0}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in parameter names, so "an alias" becomes "analias".
        QString name = QString::fromLatin1(info.param.what);
        name.remove(QLatin1Char(' '));
        return name.toStdString();
    });

TEST(ReviewCollect, ChosenFilesCountWhatIsSkippedAndTakeEachMovieOnce)
{
    const QString folder = fx::root() + "/Takes";
    fx::write(folder + "/a.mp4", "a");
    fx::write(folder + "/b.m4v", "b");
    fx::write(fx::root() + "/notes.txt", "n");
    fx::link(fx::root() + "/link.mov", folder + "/a.mp4");
    // Choices are taken in the order given: b.m4v is admitted, the text is skipped, the folder
    // adds a.mp4 but not b.m4v again, a.mp4 itself is a repeat, and the link is skipped. Repeats
    // do not raise the count. A text file chosen directly does, though the same file inside a
    // folder would be passed over.
    const ReviewEngine::Collected collected =
        ReviewEngine::collect({url(folder + "/b.m4v"), url(fx::root() + "/notes.txt"), url(folder),
                               url(folder + "/a.mp4"), url(fx::root() + "/link.mov")});
    ASSERT_EQ(collected.movies.size(), 2);
    EXPECT_EQ(collected.movies[0].url, url(folder + "/b.m4v"));
    EXPECT_EQ(collected.movies[1].url, url(folder + "/a.mp4"));
    EXPECT_EQ(collected.skipped, 2); // the text, and the link that fails admission
}

// A folder of hundreds of entries is judged on several threads: the movies still come in Finder's
// order, each admitted as it would be alone, and every refused movie is counted once.
TEST(ReviewCollect, ALargeFolderKeepsFindersOrderAndCountsEachRefusal)
{
    const QString folder = fx::root() + "/Takes";
    QStringList expected;
    // Files are created from 300 down to 1, so a result that merely followed creation order would
    // fail the comparison below.
    for (int i = 300; i >= 1; --i) {
        // Multiples of 3 become text files, which leaves 200 movies by name and 100 texts.
        const QString name = QStringLiteral("take %1.%2").arg(i).arg(i % 3 ? "mov" : "txt");
        fx::write(folder + "/" + name, name.toUtf8());
        if (i % 3 == 0)
            continue;
        // Of the 30 numbers ending in 1, 10 are multiples of 3 and already left the loop, so 20
        // movies are hidden. The same sum gives 20 placeholders, and 160 movies remain expected.
        if (i % 10 == 1)
            plat::FileMeta::setHidden(folder + "/" + name, true);
        else if (i % 10 == 2)
            plat::FileMeta::setCloud(folder + "/" + name, plat::FileMeta::Cloud::placeholder);
        else
            expected.prepend(folder + "/" + name);
    }
    const ReviewEngine::Collected collected = ReviewEngine::collect({url(folder)});
    QStringList paths;
    for (const ReviewMovie& movie : collected.movies) {
        // Paths are gathered in the order returned, so the comparison after the loop checks order
        // as well as content.
        paths << movie.url.toLocalFile();
        EXPECT_EQ(movie, ReviewMovie(movie.url)) << movie.url.toString().toStdString();
    }
    EXPECT_EQ(paths, expected);       // "take 2" before "take 10"
    EXPECT_EQ(collected.skipped, 20); // the placeholders: i % 10 == 2 and i % 3 != 0
}

TEST(ReviewCollect, RefusesOutOfScopeChoicesAndEmptyResults)
{
    fx::write(fx::root() + "/a.mp4", "a");
    fx::write(fx::root() + "/Downloads/b.mp4", "b");
    // One choice outside the scope fails the whole call, even though a.mp4 before it is
    // admissible. This differs from a link into Downloads found inside a folder, which is passed
    // over.
    EXPECT_EQ(messageOf([&] {
                  ReviewEngine::collect({url(fx::root() + "/a.mp4"), url(fx::root() + "/Downloads/b.mp4")});
              }),
              "This location is outside Quorvantelis’s file access scope.");
    // A URL that is not a local file gets the same scope message instead of being counted as
    // skipped.
    EXPECT_EQ(messageOf([&] { ReviewEngine::collect({QUrl("https://example.com/a.mp4")}); }),
              "This location is outside Quorvantelis’s file access scope.");
    EXPECT_EQ(messageOf([&] { ReviewEngine::collect({}); }), noneFound);
    // The link is skipped as in the mixed choice above, but here nothing else remains, so the call
    // throws rather than returning a count of 1.
    fx::link(fx::root() + "/link.mp4", fx::root() + "/a.mp4");
    EXPECT_EQ(messageOf([&] { ReviewEngine::collect({url(fx::root() + "/link.mp4")}); }), noneFound);
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Cancelled before the call begins, so the message must win over a choice that would otherwise
    // be collected.
    cancellation.cancel();
    EXPECT_EQ(messageOf([&] { ReviewEngine::collect({url(fx::root() + "/a.mp4")}, cancellation); }), "cancelled");
}

TEST(ReviewTransfer, StopsAtAChangedMovieAndReportsWhatWasDone)
{
    QList<ReviewMovie> movies;
    for (const char* name : {"one.mp4", "two.mp4", "three.mp4"}) {
        fx::write(fx::root() + "/" + name, name);
        movies << ReviewMovie(url(fx::root() + "/" + name));
    }
    fx::folder(fx::root() + "/Picks");
    // Must follow the admissions above: each movie recorded its modification time there, and
    // moving the time 10 seconds ahead makes two.mp4 differ from its record.
    plat::Files::setModified(fx::root() + "/two.mp4", QDateTime::currentDateTime().addSecs(10));
    // The last argument selects a move when true and a copy when false.
    const ReviewEngine::Transfer moved = ReviewEngine::transfer(movies, url(fx::root() + "/Picks"), true);
    EXPECT_EQ(moved.message, QString::fromUtf8("“two.mp4” changed on disk. Add it again before continuing."));
    // targets maps each source URL to its new place. The first movie was already moved when the
    // second failed, and that move is kept and reported, not undone.
    ASSERT_EQ(moved.targets.size(), 1);
    EXPECT_EQ(moved.targets.value(url(fx::root() + "/one.mp4")), url(fx::root() + "/Picks/one.mp4"));
    EXPECT_EQ(fx::names(fx::root() + "/Picks"), QStringList{"one.mp4"});
    EXPECT_EQ(fx::kind(fx::root() + "/two.mp4"), "file");
    // The third movie is unchanged, yet it stays put because the transfer ends at the first
    // failure.
    EXPECT_EQ(fx::kind(fx::root() + "/three.mp4"), "file");
}

TEST(ReviewTransfer, CopiesUnderUnusedNamesAndReportsAPlanThatFails)
{
    fx::write(fx::root() + "/one.mp4", "one");
    // Takes the name the copy would use, which forces the numbered name "one 2.mp4" and lets the
    // test see that the older content survives.
    fx::write(fx::root() + "/Picks/one.mp4", "older");
    const ReviewMovie movie(url(fx::root() + "/one.mp4"));
    const ReviewEngine::Transfer copied = ReviewEngine::transfer({movie}, url(fx::root() + "/Picks"), false);
    // No message means that the whole transfer succeeded.
    EXPECT_EQ(copied.message, std::nullopt);
    EXPECT_EQ(copied.targets.value(movie.url), url(fx::root() + "/Picks/one 2.mp4"));
    EXPECT_EQ(fx::read(fx::root() + "/Picks/one.mp4"), QByteArray("older"));
    EXPECT_EQ(fx::read(fx::root() + "/Picks/one 2.mp4"), QByteArray("one"));
    EXPECT_EQ(fx::read(fx::root() + "/one.mp4"), QByteArray("one"));
    // The destination is a file, not a folder. The refusal comes back in message with no targets,
    // where exportOutput() throws the same text.
    const ReviewEngine::Transfer refused = ReviewEngine::transfer({movie}, url(fx::root() + "/one.mp4"), false);
    EXPECT_EQ(refused.message, QStringLiteral("Choose a regular folder."));
    EXPECT_TRUE(refused.targets.isEmpty());
}

TEST(ReviewSheet, TwelveCaptionedFramesFromTheMiddlesOfTwelveParts)
{
    testsupport::movies::Coloured fixture;
    // 160 × 90 has the cell's proportions: scaled by 2.8 it gives exactly 448 × 252, so no border
    // shows around a frame.
    fixture.size = {160, 90};
    const ReviewMovie clip(QUrl::fromLocalFile(movie("clip.mp4", fixture)));
    const QUrl written = ReviewEngine::exportOutput(ReviewOutput::sheet(), clip, url(fx::root()));
    EXPECT_EQ(written.fileName(), QString::fromUtf8("clip – contact sheet.png"));
    const QImage sheet(written.toLocalFile());
    // The width is two margins of 32, four cells of 448 and three gaps of 16: 64 + 1792 + 48 =
    // 1904.
    ASSERT_EQ(sheet.size(), QSize(1904, 1040));
    // A pixel in the corner margin, clear of the cells, shows the background colour.
    EXPECT_TRUE(testsupport::movies::near(sheet.pixelColor(5, 5), QColor::fromRgbF(0.068F, 0.068F, 0.084F), 2));
    const double duration = ReviewInfo::load(clip.asset()).duration;
    for (int i = 0; i < 12; ++i) {
        // Four columns, each 448 wide plus a gap of 16, start at x = 32, 496, 960 and 1424.
        const int x = 32 + (i % 4) * 464;
        // The bracket is the height of the cell's lower edge above the sheet's bottom. The tops
        // come to 132, 434 and 736, which leaves 50 pixels between rows.
        const int top = 1040 - (656 - (i / 4) * 302) - 252;
        // Half of 448 and half of 252 lead to the centre of the cell.
        const QColor shown = sheet.pixelColor(x + 224, top + 126);
        // Adding 0.5 picks the middle of each twelfth: with a duration of 2 seconds, the first
        // frame is due at about 0.083 and the last at about 1.917.
        const double time = (i + 0.5) * duration / 12;
        EXPECT_TRUE(shownNear(shown, time, 0.12)) << i << " " << shown.name().toStdString();
        // A 16:9 frame fills its 448 × 252 cell to the edges.
        EXPECT_TRUE(testsupport::movies::near(sheet.pixelColor(x + 2, top + 126), shown));
    }
}

} // namespace
