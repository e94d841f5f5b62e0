/*
 * Decides which folders may be watched and which files count as screenshots, lists those files,
 * and renames them without replacing anything. A folder is judged first by its URL as written and
 * then by its resolved path; a file is judged by its marks, name and type, and listing applies
 * that judgement to the top level of one folder. Renaming tries the wanted stem and then numbered
 * ones until a name is free. The tests fill a folder with real files before each call, and the
 * listing done by a worker answers through a callback, so they let work settle before reading its
 * result.
 */
#include "capture/CaptureShotFiles.h"
#include "ShotFixture.h"
#include "app/Pref.h"
#include "capture/CaptureError.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "platform/sim/SimFiles.h"
#include "support/Mutator.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fx = testsupport::files;
namespace files = CaptureShotFiles;
using plat::FileMeta;

// Which folders may be watched.
struct AcceptCase {
    const char* name;
    // A function rather than a value, so the home folder is looked up when the test runs and not
    // when the cases are registered.
    std::function<QUrl()> url;
    bool acceptable;
};

class ShotFolderAcceptable : public ::testing::TestWithParam<AcceptCase> {};

// Checks only the spelling rules; nothing here creates the folders that the URLs name.
TEST_P(ShotFolderAcceptable, FollowsTheRules)
{
    EXPECT_EQ(files::acceptable(GetParam().url()), GetParam().acceptable);
}

// The relative part brings its own leading slash, so an empty string gives the home folder itself.
QUrl inHome(const QString& relative)
{
    return QUrl::fromLocalFile(plat::Paths::home() + relative);
}

// A folder must lie at least two levels below the root: /Users is refused and /Users/name
// accepted, and the trailing slash of /Volumes/ does not count as a level. Dots are resolved
// before the comparison, so /Pictures/.. is still the home folder. A component named Downloads is
// refused at any depth and in any case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotFolderAcceptable,
    ::testing::Values(AcceptCase{"PicturesShots", [] { return inHome("/Pictures/Shots"); }, true},
                      AcceptCase{"Home", [] { return inHome(""); }, false},
                      AcceptCase{"HomeSpelledWithADot", [] { return inHome("/Pictures/.."); }, false},
                      AcceptCase{"Root", [] { return QUrl::fromLocalFile("/"); }, false},
                      AcceptCase{"TopLevel", [] { return QUrl::fromLocalFile("/Users"); }, false},
                      AcceptCase{"TopLevelWithSlash", [] { return QUrl::fromLocalFile("/Volumes/"); }, false},
                      AcceptCase{"SecondLevel", [] { return QUrl::fromLocalFile("/Users/name"); }, true},
                      AcceptCase{"InDownloads", [] { return inHome("/Downloads/Shots"); }, false},
                      AcceptCase{"DownloadsInLowerCase", [] { return inHome("/downloads"); }, false},
                      AcceptCase{"DownloadsAnywhere", [] { return QUrl::fromLocalFile("/Volumes/DOWNLOADS/a"); },
                                 false},
                      AcceptCase{"NotAFileUrl", [] { return QUrl("https://example.com/a/b/c"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShotFolder, ALinkIntoDownloadsIsRefusedOnceResolved)
{
    const QString downloads = plat::Paths::home() + "/Downloads/Shots";
    fx::folder(downloads);
    const QString link = plat::Paths::home() + "/Pictures/Shots";
    fx::link(link, downloads);
    // The link's own path contains no Downloads, so the check on spelling lets it through. Only
    // acceptableFolder() follows the link to its target and refuses it, so a caller that skips
    // this second check would accept the folder.
    EXPECT_TRUE(files::acceptable(QUrl::fromLocalFile(link)));
    EXPECT_FALSE(files::acceptableFolder(link));
    EXPECT_TRUE(files::acceptableFolder(plat::Paths::home() + "/Pictures"));
}

// Which files are screenshots.
struct QualifyCase {
    const char* name;
    QString file;
    // Puts the file at the given path in whatever state the case needs, or leaves the path empty
    // for the missing file.
    std::function<void(const QString& path)> make;
    // Handed to qualifies() directly, so these cases do not depend on the stored setting.
    bool cleanShot;
    bool qualifies;
};

// Writes a picture that carries the screen-capture mark.
void marked(const QString& path)
{
    shotfx::shot(path);
}

// Writes the same picture bytes without a mark, so a different verdict from marked() can only come
// from the mark.
void plain(const QString& path)
{
    fx::write(path, shotfx::png());
}

class ShotQualifies : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(ShotQualifies, AsTheMarksNameAndTypeSay)
{
    const QualifyCase& c = GetParam();
    const QString path = shotfx::folder() + "/" + c.file;
    c.make(path);
    EXPECT_EQ(files::qualifies(path, c.cleanShot), c.qualifies);
}

// The type is checked even on marked files, which is why the GIF, the PDF and the file without an
// extension are refused. The CleanShot rule looks for the name followed by a space, so
// "CleanShot_2026.png" fails although the setting is on. The link points at a file that would
// qualify, so it is refused for being a link.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotQualifies,
    ::testing::Values(QualifyCase{"ScreenCaptureMark", "Screenshot.png", marked, false, true},
                      QualifyCase{"SavedByAnotherProgram", "Picture.png", plain, false, false},
                      QualifyCase{"EmptyMark", "Empty mark.png",
                                  [](const QString& p) {
                                      plain(p);
                                      // The mark exists but holds no bytes, which counts the same
                                      // as having none.
                                      FileMeta::setMark(p, FileMeta::Mark::screenCapture, QByteArray());
                                  },
                                  false, false},
                      QualifyCase{"Quarantined", "Downloaded.png",
                                  [](const QString& p) {
                                      marked(p);
                                      // The screen-capture mark is still there, so this shows that
                                      // quarantine outweighs it.
                                      FileMeta::setMark(p, FileMeta::Mark::quarantine, QByteArray("0083;1;Safari;"));
                                  },
                                  true, false},
                      QualifyCase{"CleanShotCounted", "CleanShot 2026-12-18.png", plain, true, true},
                      QualifyCase{"CleanShotNotCounted", "CleanShot 2026-12-18.png", plain, false, false},
                      QualifyCase{"CleanShotWithoutTheSpace", "CleanShot_2026.png", plain, true, false},
                      QualifyCase{"UpperCaseExtension", "Screenshot.PNG", marked, false, true},
                      QualifyCase{"Jpeg", "Screenshot.jpeg", marked, false, true},
                      QualifyCase{"Gif", "Screenshot.gif", marked, true, false},
                      QualifyCase{"Pdf", "Screenshot.pdf", marked, true, false},
                      QualifyCase{"NoExtension", "Screenshot", marked, true, false},
                      QualifyCase{
                          "LinkToAScreenshot", "Link.png",
                          [](const QString& p) { fx::link(p, shotfx::shot(QFileInfo(p).path() + "/Target.png")); },
                          true, false},
                      QualifyCase{"AFolder", "Folder.png", [](const QString& p) { fx::folder(p); }, true, false},
                      QualifyCase{"Nothing", "Missing.png", [](const QString&) {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The marks are outside data: whatever bytes they hold, the file qualifies exactly when the
// screen-capture mark holds some and no quarantine mark is there, and nothing of it changes.
TEST(ShotQualifiesFuzz, AnyMarkValueReadsSafely)
{
    const QString path = shotfx::shot(shotfx::folder() + "/Screenshot.png");
    testsupport::Mutator mutator({"1", QByteArray("bplist00\x09\x08", 10), "0083;6560a1b2;Safari;", ""}, 61);
    int round = 0;
    testsupport::fuzz(mutator, 2000, [&](const QByteArray& input) {
        // Rounds 0, 3, 6 and so on carry a quarantine mark, so both outcomes keep turning up
        // during the run.
        const bool quarantine = round % 3 == 0;
        ++round;
        const QByteArray value = input.left(1024); // what one attribute of ext4 holds with room to spare
        FileMeta::setMark(path, FileMeta::Mark::screenCapture, value);
        // One file serves all rounds, so the quarantine mark has to be taken off again when it is
        // not wanted; otherwise the one from round 0 would make every later round fail to qualify.
        FileMeta::setMark(path, FileMeta::Mark::quarantine,
                          quarantine ? std::optional<QByteArray>(value) : std::nullopt);
        // Any quarantine mark disqualifies, even an empty one, whereas the screen-capture mark
        // needs at least one byte.
        const bool expected = !quarantine && !value.isEmpty();
        // The second half compares the contents with the original picture, so a read or write of
        // the marks that touched the file's data would be caught.
        return files::qualifies(path, false) == expected && fx::read(path) == shotfx::png();
    });
}

// Listing.
class ShotListing : public ::testing::Test {
protected:
    QString folder = shotfx::folder();
    // Reduces shots to bare file names and keeps their order, so one comparison covers both
    // selection and sorting.
    QStringList names(const std::vector<Shot>& shots)
    {
        QStringList list;
        for (const Shot& shot : shots)
            list.append(QFileInfo(shot.path).fileName());
        return list;
    }
};

TEST_F(ShotListing, OnlyTopLevelScreenshotsOldestFirst)
{
    // Creation times are set by hand because files written moments apart could not be ordered
    // reliably. The expected order c, b, a differs from both the alphabetical order and the order
    // of writing, so neither can pass by accident.
    const QDateTime now = plat::Clock::now();
    FileMeta::setCreation(shotfx::shot(folder + "/b.png"), now.addSecs(-20));
    FileMeta::setCreation(shotfx::shot(folder + "/a.png"), now.addSecs(-10));
    FileMeta::setCreation(shotfx::shot(folder + "/c.jpg"), now.addSecs(-30));
    // From here on each file breaks one rule: a leading dot, the hidden flag, a subfolder, no
    // content, a link, and no mark.
    shotfx::shot(folder + "/.hidden.png");
    FileMeta::setHidden(shotfx::shot(folder + "/flagged.png"), true);
    shotfx::shot(folder + "/Sub/nested.png");
    shotfx::shot(folder + "/empty.png", QByteArray());
    fx::link(folder + "/link.png", folder + "/a.png");
    plain(folder + "/other.png");

    const auto shots = files::list(folder);
    EXPECT_EQ(names(shots), (QStringList{"c.jpg", "b.png", "a.png"}));
    // The id is the file's inode, which is how a shot can be recognised again after a rename.
    EXPECT_EQ(shots.front().id, files::inode(folder + "/c.jpg"));
    EXPECT_EQ(shots.front().date(), now.addSecs(-30));
}

TEST_F(ShotListing, CleanShotFilesCountWhenTheSettingSaysSo)
{
    plain(folder + "/CleanShot 1.png");
    EXPECT_TRUE(files::list(folder).empty());
    // Unlike qualifies(), list() reads the setting itself, so the same folder gives a different
    // answer on the next call.
    Pref::set("screenshots.cleanshot", true);
    EXPECT_EQ(names(files::list(folder)), QStringList{"CleanShot 1.png"});
}

TEST_F(ShotListing, AFolderReachedThroughALinkListsNothing)
{
    shotfx::shot(folder + "/a.png");
    fx::link(plat::Paths::home() + "/Pictures/Linked", folder);
    // The folder holds a valid screenshot, so the empty list comes from the link in the path. It
    // is an empty result and not an error, unlike the missing folder below.
    EXPECT_TRUE(files::list(plat::Paths::home() + "/Pictures/Linked").empty());
    EXPECT_TRUE(files::list(plat::Paths::home()).empty());
}

TEST_F(ShotListing, AFailedListingReachesTheCaller)
{
    const QString missing = folder + "/Gone";
    // The direct call throws with the system's error number, while the callback version below
    // turns the same failure into text beside an empty list.
    EXPECT_EQ(fx::errorOf([&] { files::list(missing); }), ENOENT);
    std::optional<QString> error;
    bool answered = false;
    // The callback writes to locals by reference, so settle() has to run before this test ends.
    files::files(missing, nullptr, [&](std::vector<Shot> shots, std::optional<QString> failure) {
        answered = true;
        EXPECT_TRUE(shots.empty());
        error = failure;
    });
    testsupport::settle();
    // Tells a callback that never came apart from one that came without an error.
    ASSERT_TRUE(answered);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
}

TEST_F(ShotListing, TheWorkerHandsTheListToTheMainThread)
{
    shotfx::shot(folder + "/a.png");
    std::vector<Shot> listed;
    files::files(folder, nullptr, [&](std::vector<Shot> shots, std::optional<QString> error) {
        EXPECT_FALSE(error);
        listed = std::move(shots);
    });
    // The list arrives only while work settles; checked before this line, it would still be empty.
    testsupport::settle();
    EXPECT_EQ(names(listed), QStringList{"a.png"});
}

// Renaming without replacing.
class ShotMove : public ShotListing {};

TEST_F(ShotMove, TakesTheStemThenNumbersIt)
{
    const QString first = shotfx::shot(folder + "/Screenshot 1.png");
    // Taken before the move, since the old path no longer exists afterwards.
    const auto id = files::inode(first);
    EXPECT_EQ(files::move(first, folder, "Sunset over the bay"), folder + "/Sunset over the bay.png");
    EXPECT_EQ(files::inode(folder + "/Sunset over the bay.png"), id) << "a renamed file keeps its inode";

    const QString second = shotfx::shot(folder + "/Screenshot 2.PNG", shotfx::png(Qt::blue));
    EXPECT_EQ(files::move(second, folder, "Sunset over the bay"), folder + "/Sunset over the bay.PNG")
        << "the extension's case is kept (and here another case is another name)";
    // Numbering starts at 2, so the third file becomes "Sunset over the bay 2.png" and the fourth
    // gets 3. The .PNG file used up no number because its name differs.
    const QString third = shotfx::shot(folder + "/Screenshot 3.png", shotfx::png(Qt::green));
    EXPECT_EQ(files::move(third, folder, "Sunset over the bay"), folder + "/Sunset over the bay 2.png");
    const QString fourth = shotfx::shot(folder + "/Screenshot 4.png", shotfx::png(Qt::green));
    EXPECT_EQ(files::move(fourth, folder, "Sunset over the bay"), folder + "/Sunset over the bay 3.png");
    // The later pictures have other colours, so an overwrite would show up in these bytes.
    EXPECT_EQ(fx::read(folder + "/Sunset over the bay.png"), shotfx::png()) << "nothing replaced";
}

TEST_F(ShotMove, TheSameNameMovesNothing)
{
    const QString path = shotfx::shot(folder + "/Sunset.png");
    // The file's own name must not count as taken, or this move would turn it into "Sunset 2.png".
    EXPECT_EQ(files::move(path, folder, "Sunset"), path);
    EXPECT_EQ(fx::names(folder), QStringList{"Sunset.png"});
}

TEST_F(ShotMove, AllNamesTakenIsAnError)
{
    fx::write(folder + "/Stem.png", "taken");
    // Together with "Stem.png" this occupies all 999 candidates, the plain stem and the numbers 2
    // to 999, so the search has to give up.
    for (int n = 2; n <= 999; ++n)
        fx::write(folder + QStringLiteral("/Stem %1.png").arg(n), "taken");
    const QString path = shotfx::shot(folder + "/Screenshot.png");
    try {
        files::move(path, folder, "Stem");
        FAIL() << "moved";
    } catch (const CaptureError& error) {
        EXPECT_EQ(error.message(), "Could not find a free file name.");
    }
    // After the error the screenshot is still in place with its contents, and the last candidate
    // was not overwritten.
    EXPECT_EQ(fx::read(path), shotfx::png());
    EXPECT_EQ(fx::read(folder + "/Stem 999.png"), "taken");
}

TEST_F(ShotMove, ANameTakenAtTheLastMomentIsPassedOver)
{
    const QString path = shotfx::shot(folder + "/Screenshot.png");
    // The hook creates the target just before the rename to it, later than any check for a free
    // name could notice. The move must therefore learn of the clash from the rename itself and go
    // on to the next number, and a rename that replaces would destroy the "late" file.
    plat::Sim::instance().files().before(
        plat::FileStep::rename, [&](const QString&) { fx::write(folder + "/Sunset.png", "late"); },
        folder + "/Sunset.png");
    EXPECT_EQ(files::move(path, folder, "Sunset"), folder + "/Sunset 2.png");
    EXPECT_EQ(fx::read(folder + "/Sunset.png"), "late");
}

TEST_F(ShotMove, IntoAnotherFolderUnderItsOwnStem)
{
    const QString path = shotfx::shot(folder + "/Old.png");
    fx::folder(folder + "/Archive");
    fx::write(folder + "/Archive/Old.png", "older");
    // Keeping its stem is no shortcut when the folder changes: "Old.png" is taken there by another
    // file, so the numbering applies as usual.
    EXPECT_EQ(files::move(path, folder + "/Archive", "Old"), folder + "/Archive/Old 2.png");
}

} // namespace
