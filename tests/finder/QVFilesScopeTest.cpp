/*
 * Checks which addresses the finder helpers accept: paths in or through a folder named Downloads
 * are refused in upper or lower case, links and packages do not pass for plain files or folders,
 * and listings leave Downloads out. The tests build trees with the fx helpers, turn paths into
 * URLs with url() and run the call inside refusal(), whose text is compared with the expected
 * message. makeHome() supplies the tree for the scope, file and directory tests, while the listing
 * tests build smaller ones. Errors of the platform layer are expected as "platform: " followed by
 * the errno value.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "platform/FileMeta.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace qvfiles;
using QVFiles::AllowLink;

// A home with a Downloads folder, near-miss names, a project on another volume and links.
QString makeHome()
{
    const QString root = fx::root();
    fx::write(root + "/home/Downloads/a.txt", "a");
    fx::write(root + "/home/Downloads2/a.txt", "a");
    fx::write(root + "/home/My Downloads/a.txt", "a");
    fx::write(root + "/volume/project/downloads/a.txt", "a");
    fx::write(root + "/home/Desktop/note.txt", "n");
    fx::folder(root + "/home/Desktop/x");
    fx::link(root + "/home/Desktop/toDownloads", root + "/home/Downloads/a.txt");
    fx::link(root + "/home/Desktop/folderLink", root + "/home/Downloads");
    fx::link(root + "/home/Downloads/out", root + "/home/Desktop");
    return root;
}

struct ScopeCase {
    const char* name;
    QString path; // below the fixture's root; a full address when it has a scheme
    // With yes, a link at the end of the path is judged by where it stands and not by its target;
    // links earlier in the path are still followed.
    AllowLink allowLink;
    bool refused;
};

// GoogleTest calls this to print a parameter, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const ScopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class QVFilesScope : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(QVFilesScope, RefusesEveryWayIntoADownloadsFolder)
{
    const QString root = makeHome();
    const ScopeCase& c = GetParam();
    // A full address must reach check() with its own scheme; putting the root in front would turn
    // it into a local path.
    const QUrl location = c.path.contains("://") ? QUrl(c.path) : url(root + c.path);
    EXPECT_EQ(refusal([&] { QVFiles::check(location, c.allowLink); }), c.refused ? scopeMessage : QString());
}

// Desktop/x/../../Downloads/a.txt climbs from x to Desktop to home and so ends in Downloads, while
// Downloads/../Desktop/note.txt leaves it again and passes. Downloads/out/note.txt is refused
// although it ends on that same note. The names become test name suffixes, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVFilesScope,
    ::testing::Values(ScopeCase{"inside_downloads", "/home/Downloads/a.txt", AllowLink::no, true},
                      ScopeCase{"downloads_itself", "/home/Downloads", AllowLink::no, true},
                      ScopeCase{"lower_case_on_another_volume", "/volume/project/downloads/a.txt", AllowLink::no, true},
                      ScopeCase{"upper_case_missing_item", "/home/DOWNLOADS/new.txt", AllowLink::yes, true},
                      ScopeCase{"downloads2", "/home/Downloads2/a.txt", AllowLink::no, false},
                      ScopeCase{"my_downloads", "/home/My Downloads/a.txt", AllowLink::no, false},
                      ScopeCase{"dots_into_downloads", "/home/Desktop/x/../../Downloads/a.txt", AllowLink::no, true},
                      ScopeCase{"dots_out_of_downloads", "/home/Downloads/../Desktop/note.txt", AllowLink::no, false},
                      ScopeCase{"link_into_downloads", "/home/Desktop/toDownloads", AllowLink::no, true},
                      ScopeCase{"link_into_downloads_allowed", "/home/Desktop/toDownloads", AllowLink::yes, false},
                      ScopeCase{"through_a_folder_link", "/home/Desktop/folderLink/a.txt", AllowLink::no, true},
                      ScopeCase{"through_a_folder_link_allowed", "/home/Desktop/folderLink/a.txt", AllowLink::yes,
                                true},
                      ScopeCase{"through_downloads_to_elsewhere", "/home/Downloads/out/note.txt", AllowLink::no, true},
                      ScopeCase{"through_downloads_allowed", "/home/Downloads/out/note.txt", AllowLink::yes, true},
                      ScopeCase{"plain_desktop_file", "/home/Desktop/note.txt", AllowLink::no, false},
                      ScopeCase{"web_address", "https://example.com/Desktop/a.txt", AllowLink::no, true},
                      ScopeCase{"web_address_allowed", "https://example.com/a.txt", AllowLink::yes, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QVFilesFile, AcceptsOnlyARegularFileThatIsNoLink)
{
    const QString root = makeHome();
    fx::folder(root + "/home/Desktop/Tool.app/Contents");
    fx::link(root + "/home/Desktop/fileLink", root + "/home/Desktop/note.txt");
    const QUrl note = url(root + "/home/Desktop/note.txt");
    EXPECT_EQ(QVFiles::file(note), note);
    const QString regular = QStringLiteral("Select regular files for this action.");
    // fileLink leads to a plain file outside Downloads, so it is refused for being a link and not
    // for its target.
    for (const QString& item : {"/home/Desktop/x", "/home/Desktop/Tool.app", "/home/Desktop/fileLink"})
        EXPECT_EQ(refusal([&] { QVFiles::file(url(root + item)); }), regular) << item.toStdString();
    // This is a link as well, yet the scope message comes back: the scope is checked before the
    // kind of item, and the last link is followed for it.
    EXPECT_EQ(refusal([&] { QVFiles::file(url(root + "/home/Desktop/toDownloads")); }), scopeMessage);
    EXPECT_EQ(refusal([&] { QVFiles::file(url(root + "/home/Desktop/missing.txt")); }),
              QStringLiteral("platform: %1").arg(ENOENT));
}

TEST(QVFilesDirectory, IsOnlyARealFolder)
{
    const QString root = makeHome();
    fx::folder(root + "/home/Desktop/Tool.app");
    fx::folder(root + "/home/Desktop/Flagged");
    fx::link(root + "/home/Desktop/xLink", root + "/home/Desktop/x");
    // Tool.app counts as a package by its name, even as an empty folder; Flagged has a plain name
    // and becomes one only through this flag.
    plat::FileMeta::setPackage(root + "/home/Desktop/Flagged", true);
    EXPECT_TRUE(QVFiles::isDirectory(url(root + "/home/Desktop/x")));
    // A missing item gets the same message as one of the wrong kind, whereas file() passes ENOENT
    // on.
    for (const QString& item : {"/home/Desktop/xLink", "/home/Desktop/Tool.app", "/home/Desktop/Flagged",
                                "/home/Desktop/missing", "/home/Desktop/note.txt"}) {
        EXPECT_FALSE(QVFiles::isDirectory(url(root + item))) << item.toStdString();
        EXPECT_EQ(refusal([&] { QVFiles::directory(url(root + item)); }), QStringLiteral("Choose a regular folder."));
    }
    EXPECT_FALSE(QVFiles::isDirectory(QUrl("https://example.com/")));
    EXPECT_EQ(refusal([&] { QVFiles::directory(url(root + "/home/Downloads")); }), scopeMessage);
}

QStringList namesOf(const QList<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& u : urls)
        names.append(u.fileName());
    return names;
}

// Names sort by numeric value and without regard to case, so file10 comes after File2 although it
// was written first. A link whose target is a Downloads folder is left out like the folder itself.
TEST(QVFilesChildren, ListsInFinderOrderLeavingDownloadsOut)
{
    const QString folder = fx::root() + "/list";
    for (const char* name : {"file10", "File2", "file1", ".DS_Store", "flagged"})
        fx::write(folder + "/" + name);
    fx::folder(folder + "/downloads");
    fx::folder(fx::root() + "/elsewhere/Downloads");
    fx::link(folder + "/sneaky", fx::root() + "/elsewhere/Downloads");
    plat::FileMeta::setHidden(folder + "/flagged", true);

    EXPECT_EQ(namesOf(QVFiles::children(url(folder), QVFiles::Hidden::skip)),
              (QStringList{"file1", "File2", "file10"}));
    // Including hidden items brings back the dot file and the flagged one, but neither downloads
    // nor sneaky.
    EXPECT_EQ(namesOf(QVFiles::children(url(folder), QVFiles::Hidden::include)),
              (QStringList{".DS_Store", "file1", "File2", "file10", "flagged"}));
    EXPECT_EQ(QVFiles::children(url(folder), QVFiles::Hidden::skip).first(), url(folder + "/file1"));
}

TEST(QVFilesChildren, RefusesWhatIsNoFolderAndPassesListingErrorsOn)
{
    const QString root = fx::root();
    fx::write(root + "/file");
    fx::folder(root + "/folder");
    EXPECT_EQ(refusal([&] { QVFiles::children(url(root + "/file"), QVFiles::Hidden::skip); }),
              QStringLiteral("Choose a regular folder."));
    // The folder exists and passes the kind check, so the injected error hits the listing step
    // itself.
    plat::Sim::instance().files().inject({.step = plat::FileStep::list, .error = EACCES});
    EXPECT_EQ(refusal([&] { QVFiles::children(url(root + "/folder"), QVFiles::Hidden::skip); }),
              QStringLiteral("platform: %1").arg(EACCES));
}

} // namespace
