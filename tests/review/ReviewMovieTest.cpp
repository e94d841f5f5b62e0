/*
 * Checks how a ReviewMovie is admitted and how it later notices that its file is no longer the
 * same. Construction standardizes the path, refuses what is not a local regular file in scope, and
 * records identity, size and modification time. verify() and asset() then compare the disk with
 * that record. The parameterized test admits a movie, applies one change and expects both calls to
 * give the same message.
 */
#include "review/ReviewMovie.h"
#include "app/FileActionError.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "support/FileFixtures.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace fx = testsupport::files;

namespace {

// Turns the outcome of an action into text that can be compared. An empty result means that
// nothing was thrown, and an exception of another type passes through and fails the test.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const plat::FileError& error) {
        // File errors are compared by their code, so expectations build the same text from ENOENT
        // rather than from a system message.
        return QStringLiteral("FileError ") + QString::number(error.code());
    }
    return {};
}

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The name in the message is that of the file, so tests using this text must call their movie
// clip.mov.
const QString changed = QStringLiteral("“clip.mov” changed on disk. Add it again before continuing.");

TEST(ReviewMovie, AdmissionTakesTheStandardizedPathAndTheFilesIdentity)
{
    const QString path = fx::root() + "/Takes/clip.mov";
    fx::write(path, "movie");
    // The folder x is never created, so the path must be cleaned as text before the disk is asked.
    // Otherwise the file would not be found.
    const ReviewMovie movie(QUrl::fromLocalFile(fx::root() + "/Takes/./x/../clip.mov"));
    const plat::FileMeta meta = plat::FileMeta::read(path);
    EXPECT_EQ(movie.url, url(path));
    EXPECT_EQ(movie.id(), url(path));
    // Inode and device together identify the file itself, whatever its path, which is how a
    // replacement under the same name is noticed.
    EXPECT_EQ(movie.inode, meta.identity.inode);
    EXPECT_EQ(movie.device, meta.identity.device);
    EXPECT_EQ(movie.modified, meta.modifiedNs);
    // The length of the text "movie" written above.
    EXPECT_EQ(movie.bytes, 5);
    EXPECT_NO_THROW(movie.verify());
    EXPECT_EQ(movie.asset(), path);
    EXPECT_EQ(movie, ReviewMovie(url(path)));
    // Equal movies must have equal hashes, or lookups in hashed containers would miss them.
    EXPECT_EQ(qHash(movie), qHash(ReviewMovie(url(path))));
}

TEST(ReviewMovie, AdmissionRefusesWhatIsNoLocalRegularFile)
{
    const QString path = fx::root() + "/clip.mov";
    fx::write(path, "movie");
    fx::link(fx::root() + "/link.mov", path);
    fx::folder(fx::root() + "/Folder.mov");
    fx::write(fx::root() + "/alias.mov", "alias");
    // The mark makes this an alias. Its content is ordinary text, and without the mark it would be
    // a regular file.
    plat::FileMeta::setAlias(fx::root() + "/alias.mov", path);
    fx::write(fx::root() + "/cloud.mov", "");
    plat::FileMeta::setCloud(fx::root() + "/cloud.mov", plat::FileMeta::Cloud::placeholder);
    fx::write(fx::root() + "/downloaded.mov", "movie");
    plat::FileMeta::setCloud(fx::root() + "/downloaded.mov", plat::FileMeta::Cloud::downloaded);
    fx::write(fx::root() + "/Downloads/clip.mov", "movie");
    // The link leads to an admissible movie and is still refused, so links are not followed at
    // admission.
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/link.mov")); }), "Select regular files for this action.");
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/Folder.mov")); }),
              "Select regular files for this action.");
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/alias.mov")); }), "Choose a local movie file.");
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/cloud.mov")); }), "Choose a local movie file.");
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/downloaded.mov")); }), QString())
        << "a cloud file whose content is here is local";
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/Downloads/clip.mov")); }),
              "This location is outside Quorvantelis’s file access scope.");
    EXPECT_EQ(messageOf([&] { ReviewMovie(QUrl("https://example.com/clip.mov")); }),
              "This location is outside Quorvantelis’s file access scope.");
    // A missing file is reported by the platform's own error, not by a message about the choice,
    // so callers must expect both exception types.
    EXPECT_EQ(messageOf([&] { ReviewMovie(url(fx::root() + "/missing.mov")); }),
              "FileError " + QString::number(ENOENT));
}

// Each way the file behind a movie can stop being the one admitted.
struct Change {
    // Serves as the test's name suffix as well, so it must be unique and free of spaces.
    const char* name;
    std::function<void(const QString& path)> apply;
    // The text expected from verify() and from asset() alike.
    QString message;
};

class ReviewMovieVerify : public ::testing::TestWithParam<Change> {};

TEST_P(ReviewMovieVerify, NamesTheChangeOrPassesOnWhyTheFileIsGone)
{
    const QString path = fx::root() + "/clip.mov";
    fx::write(path, "movie");
    // A fixed time lets a change put the same time back afterwards, so that just one recorded
    // property differs.
    plat::Files::setModified(path, QDateTime::fromSecsSinceEpoch(1'700'000'000));
    const ReviewMovie movie(url(path));
    GetParam().apply(path);
    EXPECT_EQ(messageOf([&] { movie.verify(); }), GetParam().message);
    // asset() makes the same check before it hands out the path, so a caller cannot get a stale
    // one by skipping verify().
    EXPECT_EQ(messageOf([&] { movie.asset(); }), GetParam().message);
    // Asked again to show that a failed check does not refresh the record and let the next one
    // succeed.
    EXPECT_NE(messageOf([&] { movie.verify(); }), QString()) << "a changed movie never verifies";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReviewMovieVerify,
    ::testing::Values(Change{"touched",
                             [](const QString& path) {
                                 // One millisecond is enough, so times are compared more finely
                                 // than in whole seconds.
                                 plat::Files::setModified(path,
                                                          QDateTime::fromSecsSinceEpoch(1'700'000'000).addMSecs(1));
                             },
                             changed},
                      Change{"replaced",
                             [](const QString& path) {
                                 // Content, size and time all match the original, which leaves the
                                 // identity as the difference. The second file is made while the
                                 // first still exists, so the two cannot share an inode.
                                 const QString other = fx::root() + "/other.mov";
                                 fx::write(other, "movie");
                                 plat::Files::setModified(other, QDateTime::fromSecsSinceEpoch(1'700'000'000));
                                 plat::Files::removeFile(path);
                                 plat::Files::move(other, path);
                             },
                             changed},
                      Change{"grown",
                             [](const QString& path) {
                                 QFile file(path);
                                 // A failure here leaves just this lambda, and the test body
                                 // carries on with its checks.
                                 ASSERT_TRUE(file.open(QIODevice::Append));
                                 file.write("!");
                                 // Closed before the time is reset, since writing out buffered
                                 // data later would change the time again. The size, now 6 instead
                                 // of 5, is then what gives the change away.
                                 file.close();
                                 plat::Files::setModified(path, QDateTime::fromSecsSinceEpoch(1'700'000'000));
                             },
                             changed},
                      Change{"deleted", [](const QString& path) { plat::Files::removeFile(path); },
                             "FileError " + QString::number(ENOENT)},
                      Change{"aliased", [](const QString& path) { plat::FileMeta::setAlias(path, "/elsewhere.mov"); },
                             "Choose a local movie file."},
                      Change{"evicted",
                             [](const QString& path) {
                                 // A file that turns into a placeholder or an alias gets the
                                 // message of a refused admission rather than the one for changed
                                 // files.
                                 plat::FileMeta::setCloud(path, plat::FileMeta::Cloud::placeholder);
                             },
                             "Choose a local movie file."}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

} // namespace
