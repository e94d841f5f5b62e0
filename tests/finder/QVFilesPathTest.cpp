/*
 * Checks the path helpers that work on text: tidying a path, turning it into a file URL, and
 * spotting a Downloads folder in it. None of these tests puts anything on disk. The URL tests use
 * QUrl::fromLocalFile as the reference instead of written-out results, so they hold the helper to
 * Qt's own behaviour.
 */
#include "finder/QVFilesPath.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// One input and its tidied form, both UTF-8 bytes that the test decodes before comparing.
struct Standardized {
    const char* path;
    const char* expected;
};

class QVFilesStandardized : public ::testing::TestWithParam<Standardized> {};

TEST_P(QVFilesStandardized, DropsDotsEmptyNamesAndTheTrailingSlash)
{
    const QString path = QString::fromUtf8(GetParam().path);
    EXPECT_EQ(QVFiles::path::standardized(path), QString::fromUtf8(GetParam().expected)) << GetParam().path;
}

// The result always starts with a slash, even for "" and "a/b". A ".." removes the name before it
// and does nothing at the root: in "/a/b/c/../../d" the two of them drop c and then b, leaving
// "/a/d", while "/../a" is just "/a". Only the exact names "." and ".." count, so ".hidden", "..x"
// and "..." are kept.
INSTANTIATE_TEST_SUITE_P(
    Paths, QVFilesStandardized,
    ::testing::Values(Standardized{"/", "/"}, Standardized{"", "/"}, Standardized{"/a/b.mov", "/a/b.mov"},
                      Standardized{"/a//b", "/a/b"}, Standardized{"//a", "/a"}, Standardized{"/a/./b", "/a/b"},
                      Standardized{"/a/../b", "/b"}, Standardized{"/..", "/"}, Standardized{"/../a", "/a"},
                      Standardized{"/a/", "/a"}, Standardized{"a/b", "/a/b"}, Standardized{"/a/b/.", "/a/b"},
                      Standardized{"/a/b/..", "/a"}, Standardized{"/.", "/"},
                      Standardized{"/.hidden/..x/...", "/.hidden/..x/..."}, Standardized{"/Café/é.txt", "/Café/é.txt"},
                      Standardized{"/a/b/c/../../d", "/a/d"}));

// Every kind of path gives the very URL QUrl::fromLocalFile makes of it: equal, and the same text.
TEST(QVFilesPathURL, IsTheURLOfTheLocalFile)
{
    // The list mixes plain paths with characters that a URL treats specially. "%", "#" and "?"
    // must be escaped to remain part of the name, and "/a/%41" must not turn into "/a/A". Others
    // cover a double leading slash, a trailing slash, control characters and paths without a
    // leading slash.
    for (const char* path : {"/", "/a/b.mov", "/Users/me/Report 2.pdf", "/a/100%.txt", "/a/%41", "/a/[draft].txt",
                             "/a/x]", "/a/#1?.txt", "/a/é ü/日本.txt", "/a/b/", "//host/share/a.txt", "/a/\\b", "/a/:b",
                             "/a/~b;c=d&e", "/a/\x7F\x01", "relative/a.txt", "C:/x"}) {
        const QString local = QString::fromUtf8(path);
        const QUrl expected = QUrl::fromLocalFile(local);
        EXPECT_EQ(QVFiles::path::url(local), expected) << path;
        // The encoded text is compared as well, so that a difference in escaping shows up by
        // itself.
        EXPECT_EQ(QVFiles::path::url(local).toString(QUrl::FullyEncoded), expected.toString(QUrl::FullyEncoded))
            << path;
        EXPECT_EQ(QVFiles::path::url(local).toLocalFile(), expected.toLocalFile()) << path;
    }
    // A name on disk that is no UTF-8 keeps its bytes as lone surrogates.
    const QString raw = QStringLiteral("/a/caf") + QChar(0xDCE9) + QStringLiteral(".txt");
    EXPECT_EQ(QVFiles::path::url(raw), QUrl::fromLocalFile(raw));
    EXPECT_EQ(QVFiles::path::url(raw).toLocalFile(), QUrl::fromLocalFile(raw).toLocalFile());
}

// The name between two slashes must match in full, in any case. "My Downloads" and "Downloads2"
// contain the word but are other names, and doubled slashes around it make no difference.
TEST(QVFilesPathDownloads, FindsAWholeNameInAnyCase)
{
    EXPECT_TRUE(QVFiles::path::hasDownloads(u"Downloads"));
    EXPECT_TRUE(QVFiles::path::hasDownloads(u"/Users/me/DOWNLOADS/a.txt"));
    EXPECT_TRUE(QVFiles::path::hasDownloads(u"/x/downloads"));
    EXPECT_TRUE(QVFiles::path::hasDownloads(u"//downloads//"));
    EXPECT_FALSE(QVFiles::path::hasDownloads(u"/x/My Downloads/a"));
    EXPECT_FALSE(QVFiles::path::hasDownloads(u"/x/Downloads2"));
    EXPECT_FALSE(QVFiles::path::hasDownloads(u"/x/Download"));
    EXPECT_FALSE(QVFiles::path::hasDownloads(u""));
    EXPECT_FALSE(QVFiles::path::hasDownloads(u"/"));
}

} // namespace
