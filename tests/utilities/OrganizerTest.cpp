/*
 * Tests Organizer's calls on real files and folders: resolving or refusing a working folder,
 * taking a snapshot of one file, listing a folder's files and moving a snapshot into the Archive
 * subfolder. Refusals arrive as exceptions, which a helper turns into text so that tables can
 * compare them with the message constants; a file to be passed over comes back as an empty
 * optional instead. Folder and entry cases build what they need inside the test body and then make
 * the call. Archiving needs a snapshot taken beforehand, which must still match the file when it
 * is moved.
 */
#include "utilities/Organizer.h"

#include "app/FileActionError.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/FileFixtures.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

namespace fx = testsupport::files;

const QString scopeMessage = QStringLiteral("This location is outside Quorvantelis’s file access scope.");
const QString regularFolder = QStringLiteral("Choose a regular folder.");
const QString dedicated =
    QStringLiteral("Choose a dedicated working folder outside application or system directories.");
// Expected both when a file no longer matches its snapshot and when it does not lie directly in
// the given folder.
const QString changed = QStringLiteral("The item changed during cleanup.");

QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The message a call refused with, "platform error" for a plat::FileError, "" when it went through.
QString refusal(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const plat::FileError&) {
        // The text of a platform error is not compared, just the fact that the failure was of this
        // type. An exception of an unrelated type passes through and fails the test.
        return QStringLiteral("platform error");
    }
    // A null QString compares equal to "" in Qt, so callers can expect "" for success.
    return {};
}

// ---- folder -------------------------------------------------------------------------------------

struct FolderCase {
    const char* name;
    // A function rather than a finished path, because the case table is evaluated before the tests
    // run, while folders have to be made and paths looked up during the test.
    std::function<QString()> arrange; // makes what the case needs and gives the folder's path
    QString refused;                  // "" when accepted
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Returns its argument so that a folder can be made in the middle of an expression. mkpath also
// succeeds when the folder already exists, so repeated use does no harm.
QString made(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

class OrganizerFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(OrganizerFolder, AcceptsOnlyADedicatedFolder)
{
    const FolderCase& c = GetParam();
    const QString path = c.arrange();
    QUrl result;
    EXPECT_EQ(refusal([&] { result = Organizer::folder(url(path)); }), c.refused);
    // On a refusal the assignment never happens and the result stays empty, so it is compared just
    // for accepted folders. They come back with links resolved.
    if (c.refused.isEmpty())
        EXPECT_EQ(result, url(QDir(path).canonicalPath()));
}

// The expected message tells which rule applied. Downloads is matched in any letter case, so
// "DOWNLOADS" is out of scope, whereas a folder named "library" in lower case is accepted. Missing
// paths, plain files and packages such as "Tool.app" are not regular folders. The trees of this
// system are used as they exist, without being created.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrganizerFolder,
    ::testing::Values(
        FolderCase{"desktop_folder", [] { return made(plat::Paths::desktop() + "/Inbox"); }, ""},
        FolderCase{"external_volume", [] { return made(plat::Paths::local("/Volumes/Stick/Work")); }, ""},
        FolderCase{"lower_case_library", [] { return made(fx::root() + "/library/In"); }, ""},
        FolderCase{"home_itself", [] { return plat::Paths::home(); }, dedicated},
        FolderCase{"users", [] { return made(plat::Paths::local("/Users")); }, dedicated},
        FolderCase{"volumes", [] { return made(plat::Paths::local("/Volumes")); }, dedicated},
        FolderCase{"mac_root", [] { return made(plat::Paths::macRoot()); }, dedicated},
        FolderCase{"disk_root", [] { return QStringLiteral("/"); }, dedicated},
        FolderCase{"this_systems_home", [] { return QDir::homePath(); }, dedicated},
        FolderCase{"caches", [] { return made(plat::Paths::home() + "/Library/Caches"); }, dedicated},
        FolderCase{"inside_applications", [] { return made(plat::Paths::applications() + "/Tools"); }, dedicated},
        FolderCase{"inside_system", [] { return made(plat::Paths::local("/System/Volumes")); }, dedicated},
        FolderCase{"inside_trash", [] { return made(plat::Paths::home() + "/.Trash/old"); }, dedicated},
        FolderCase{"usr_share", [] { return QStringLiteral("/usr/share"); }, dedicated},
        FolderCase{"etc", [] { return QStringLiteral("/etc"); }, dedicated},
        FolderCase{"var", [] { return QStringLiteral("/var"); }, dedicated},
        FolderCase{"proc", [] { return QStringLiteral("/proc"); }, dedicated},
        FolderCase{"dev", [] { return QStringLiteral("/dev"); }, dedicated},
        FolderCase{"lib", [] { return QDir("/lib").canonicalPath(); }, dedicated},
        FolderCase{"downloads", [] { return made(plat::Paths::downloads() + "/In"); }, scopeMessage},
        FolderCase{"downloads_any_case", [] { return made(fx::root() + "/DOWNLOADS"); }, scopeMessage},
        FolderCase{"link_into_downloads",
                   [] {
                       // The link itself lies outside Downloads and its target inside, so the
                       // refusal shows that the scope is judged on the target.
                       fx::link(fx::root() + "/in", made(plat::Paths::downloads() + "/In"));
                       return fx::root() + "/in";
                   },
                   scopeMessage},
        FolderCase{"plain_file",
                   [] {
                       fx::write(fx::root() + "/a.txt");
                       return fx::root() + "/a.txt";
                   },
                   regularFolder},
        FolderCase{"missing", [] { return fx::root() + "/nothing"; }, regularFolder},
        FolderCase{"package", [] { return made(fx::root() + "/Tool.app"); }, regularFolder},
        FolderCase{"link_to_a_folder",
                   [] {
                       // The link is a parent of the chosen folder and leads to an ordinary place,
                       // so it is followed and the folder accepted.
                       made(fx::root() + "/real/In");
                       fx::link(fx::root() + "/via", fx::root() + "/real");
                       return fx::root() + "/via/In";
                   },
                   ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The link, the "." step and the trailing slash all disappear: "/via/./In/" becomes "/real/In".
// Callers can therefore compare results as plain paths.
TEST(OrganizerFolderResult, IsTheResolvedPath)
{
    made(fx::root() + "/real/In");
    fx::link(fx::root() + "/via", fx::root() + "/real");
    EXPECT_EQ(Organizer::folder(url(fx::root() + "/via/./In/")).toLocalFile(),
              QDir(fx::root()).canonicalPath() + "/real/In");
}

TEST(OrganizerFolderResult, RefusesAnAddressThatIsNoFile)
{
    // A web address has no local path to examine and is refused as out of scope, not as a missing
    // folder.
    EXPECT_EQ(refusal([] { Organizer::folder(QUrl("https://example.com/In")); }), scopeMessage);
}

// The guard on paths of this system: its own trees are refused, whatever exists here.
struct ReservedCase {
    const char* path;
    bool reserved;
};

class OrganizerReserved : public ::testing::TestWithParam<ReservedCase> {};

TEST_P(OrganizerReserved, RefusesThisSystemsOwnTrees)
{
    EXPECT_EQ(Organizer::isReserved(QString::fromUtf8(GetParam().path)), GetParam().reserved);
}

// Names match as whole path components: "/bin" is reserved but "/binaries/In" is not. System trees
// count from the root of the disk, so "/data/usr/In" is free, while a "Library" folder is refused
// deeper down too, as in "/data/Library/In". External disks are free below "/mnt" and "/media" but
// not below "/run/media".
INSTANTIATE_TEST_SUITE_P(
    Cases, OrganizerReserved,
    ::testing::Values(ReservedCase{"/", true}, ReservedCase{"/bin", true}, ReservedCase{"/boot", true},
                      ReservedCase{"/boot/efi", true}, ReservedCase{"/dev", true}, ReservedCase{"/dev/shm", true},
                      ReservedCase{"/etc", true}, ReservedCase{"/lib", true}, ReservedCase{"/lib64", true},
                      ReservedCase{"/libexec/x", true}, ReservedCase{"/opt", true}, ReservedCase{"/opt/tool/In", true},
                      ReservedCase{"/proc", true}, ReservedCase{"/root", true}, ReservedCase{"/root/Inbox", true},
                      ReservedCase{"/run", true}, ReservedCase{"/run/media/disk", true}, ReservedCase{"/sbin", true},
                      ReservedCase{"/srv", true}, ReservedCase{"/srv/share", true}, ReservedCase{"/sys", true},
                      ReservedCase{"/usr", true}, ReservedCase{"/usr/local/In", true}, ReservedCase{"/var", true},
                      ReservedCase{"/var/tmp/In", true}, ReservedCase{"/data/Library/In", true},
                      ReservedCase{"/data/In", false}, ReservedCase{"/binaries/In", false},
                      ReservedCase{"/mnt/disk/In", false}, ReservedCase{"/media/usb/Work", false},
                      ReservedCase{"/data/usr/In", false}),
    [](const ::testing::TestParamInfo<ReservedCase>& info) {
        std::string name = info.param.path;
        // GoogleTest allows letters, digits and underscores in these names, so "/boot/efi" becomes
        // "at_boot_efi" and "/" becomes "at_".
        std::replace(name.begin(), name.end(), '/', '_');
        return "at" + name;
    });

// The simulated Mac lives in the app's folder, which may lie below one of this system's trees (the
// app run by root keeps it in /root, a service's in /var, /srv or /run): its places are still the
// Mac's, judged as such, and the system's own folders beside them are still refused.
TEST(OrganizerFolderOfTheSimulatedMac, IsJudgedAsTheMacPathWhereverTheAppsFolderLies)
{
    // The variable belongs to the whole process, so it is put back at the end for the tests that
    // follow. The checks in between are EXPECTs, which carry on after a failure; a failing ASSERT
    // would return before the old value is restored.
    const QByteArray ownHome = qgetenv("QUORVANTELIS_HOME");
    int tried = 0;
    for (const char* systemTree : {"/var/tmp", "/dev/shm"}) {
        QTemporaryDir below(QString::fromUtf8(systemTree) + "/quorva-organizer-XXXXXX");
        // A tree that is absent or not writable on this machine is passed over, and the count of
        // those tried decides at the end whether anything was tested.
        if (!below.isValid())
            continue;
        ++tried;
        // Resolved first, so that the home and the expected paths contain no links even if the
        // system tree is reached through one.
        const QString base = QDir(below.path()).canonicalPath();
        // Has to come before the Paths calls below, which are expected to give places under the
        // new home from here on.
        qputenv("QUORVANTELIS_HOME", (base + "/home").toUtf8());
        SCOPED_TRACE(systemTree);
        for (const QString& accepted : {plat::Paths::desktop() + "/Inbox", plat::Paths::documents() + "/In",
                                        plat::Paths::local("/Volumes/Stick")}) {
            EXPECT_EQ(refusal([&] { Organizer::folder(url(made(accepted))); }), "") << accepted.toStdString();
            // Asked directly as well: the table above has "/var" and "/dev" reserved with all they
            // contain, so the exception for the simulated Mac must hold inside isReserved() too,
            // not just in folder().
            EXPECT_FALSE(Organizer::isReserved(QDir(accepted).canonicalPath())) << accepted.toStdString();
        }
        // The first six are places the Mac's own rules protect. The last lies beside the app's
        // home, outside the simulated Mac, and is refused as part of this system's tree.
        for (const QString& refused :
             {plat::Paths::home(), plat::Paths::local("/Users"), plat::Paths::local("/Volumes"), plat::Paths::macRoot(),
              plat::Paths::home() + "/Library/Caches", plat::Paths::applications() + "/Tools", base + "/Elsewhere"})
            EXPECT_EQ(refusal([&] { Organizer::folder(url(made(refused))); }), dedicated) << refused.toStdString();
    }
    qputenv("QUORVANTELIS_HOME", ownHome);
    // With neither tree usable the loop has checked nothing, so the test reports itself as skipped
    // rather than passed.
    if (tried == 0)
        GTEST_SKIP() << "no folder can be made below /var/tmp or /dev/shm here";
}

// The Mac's own rules hold on its paths only: the folders of this system above the app's home,
// whatever their names, do not count against the Mac's places.
TEST(OrganizerFolderOfTheSimulatedMac, NamesAboveTheAppsFolderDoNotCount)
{
    const QByteArray ownHome = qgetenv("QUORVANTELIS_HOME");
    // Three names that the rules refuse inside the Mac are placed above the app's home, where they
    // must have no effect on the Desktop folder.
    const QString above = QDir(fx::root()).canonicalPath() + "/Library/System/Applications";
    qputenv("QUORVANTELIS_HOME", (above + "/home").toUtf8());
    EXPECT_EQ(refusal([] { Organizer::folder(url(made(plat::Paths::desktop() + "/Inbox"))); }), "");
    // Beside the home the path is judged as one of this system, where the "Library" component is
    // enough to refuse it.
    EXPECT_EQ(refusal([&] { Organizer::folder(url(made(above + "/Beside"))); }), dedicated);
    qputenv("QUORVANTELIS_HOME", ownHome);
}

// ---- entry --------------------------------------------------------------------------------------

struct EntryCase {
    const char* name;
    const char* file;                           // below the fixture's root
    // Runs after the file is written and before the snapshot, so it can set a flag on the file or
    // replace it with something else.
    std::function<void(const QString&)> change; // applied to the written file
    bool plain;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrganizerEntry : public ::testing::TestWithParam<EntryCase> {};

// A file the organizer should pass over gives an empty optional and no exception; those are kept
// for files out of scope or missing.
TEST_P(OrganizerEntry, TakesOnlyPlainLocalFiles)
{
    const EntryCase& c = GetParam();
    const QString path = fx::root() + "/" + c.file;
    fx::write(path, "data");
    if (c.change)
        c.change(path);
    const std::optional<Organizer::Item> item = Organizer::entry(url(path));
    ASSERT_EQ(item.has_value(), c.plain);
    if (item) {
        EXPECT_EQ(item->url, url(path));
        // The four bytes of "data" written above; the flag cases leave the content alone.
        EXPECT_EQ(item->size, 4);
        EXPECT_EQ(item->inode, plat::FileMeta::read(path).identity.inode);
    }
}

// Used by the cases that are decided by the file's name alone.
void none(const QString&) {}

// Unfinished downloads are recognized by the last extension in any letter case:
// "movie.mp4.crdownload" and "notes.TMP" are passed over, "movie.mp4" is taken. Cloud files are
// passed over whether or not their content has been downloaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrganizerEntry,
    ::testing::Values(
        EntryCase{"plain", "Report.pdf", none, true}, EntryCase{"no_extension", "Makefile", none, true},
        EntryCase{"crdownload", "movie.mp4.crdownload", none, false},
        EntryCase{"upper_case_tmp", "notes.TMP", none, false}, EntryCase{"part", "a.Part", none, false},
        EntryCase{"download", "a.download", none, false}, EntryCase{"partial", "a.partial", none, false},
        EntryCase{"without_the_last_extension", "movie.mp4", none, true},
        EntryCase{"dot_name", ".hidden.txt", none, false},
        EntryCase{"hidden_flag", "flagged.txt", [](const QString& p) { plat::FileMeta::setHidden(p, true); }, false},
        EntryCase{"locked", "locked.txt", [](const QString& p) { plat::FileMeta::setLocked(p, true); }, false},
        EntryCase{"alias", "alias.txt",
                  [](const QString& p) { plat::FileMeta::setAlias(p, QStringLiteral("/elsewhere")); }, false},
        EntryCase{"cloud_placeholder", "cloud.txt",
                  [](const QString& p) { plat::FileMeta::setCloud(p, plat::FileMeta::Cloud::placeholder); }, false},
        EntryCase{"cloud_downloaded", "icloud.txt",
                  [](const QString& p) { plat::FileMeta::setCloud(p, plat::FileMeta::Cloud::downloaded); }, false},
        EntryCase{"symbolic_link", "link.txt",
                  [](const QString& p) {
                      // The target is an ordinary file with the same content, so it would qualify
                      // by itself; the case fails if the link is followed.
                      QFile::remove(p);
                      fx::write(p + ".target", "data");
                      fx::link(p, p + ".target");
                  },
                  false},
        EntryCase{"folder", "box",
                  [](const QString& p) {
                      // The test has already written a file under this name, which must go before
                      // a folder can take its place.
                      QFile::remove(p);
                      QDir().mkpath(p);
                  },
                  false}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// The two failures differ in type: a file in Downloads is refused by the app's own scope rule,
// while a missing one surfaces as an error of the platform layer.
TEST(OrganizerEntryFailures, RefusesOutOfScopeAndReportsAMissingFile)
{
    fx::write(plat::Paths::downloads() + "/a.txt", "a");
    EXPECT_EQ(refusal([] { Organizer::entry(url(plat::Paths::downloads() + "/a.txt")); }), scopeMessage);
    EXPECT_EQ(refusal([] { Organizer::entry(url(fx::root() + "/gone.txt")); }), "platform error");
}

TEST(OrganizerEntryDates, AddedFallsBackToTheCreationDate)
{
    const QString path = fx::root() + "/a.txt";
    fx::write(path, "a");
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    // Creation, adding and modification are set to three different days, so a wrong source for a
    // date cannot pass by coincidence.
    const QDateTime created = modified.addDays(-3);
    const QDateTime added = modified.addDays(-1);
    plat::Files::setModified(path, modified);

    plat::FileMeta::setDateAdded(path, added);
    EXPECT_EQ(Organizer::entry(url(path))->added, added);
    // Clearing the added date is what brings the creation date, three days before the
    // modification, into use.
    plat::FileMeta::setDateAdded(path, std::nullopt);
    plat::FileMeta::setCreation(path, created);
    const Organizer::Item item = *Organizer::entry(url(path));
    EXPECT_EQ(item.added, created);
    EXPECT_EQ(item.modified, modified);
}

// The new file has the same path, size, content and modification time as the old one, so equality
// has to rest on more than these. Otherwise a replaced file could be handled under a snapshot of
// its predecessor.
TEST(OrganizerEntryIdentity, AFileReplacedUnderItsNameIsAnotherSnapshot)
{
    const QString path = fx::root() + "/a.txt";
    fx::write(path, "same");
    const Organizer::Item before = *Organizer::entry(url(path));
    EXPECT_EQ(*Organizer::entry(url(path)), before);
    // Equal snapshots must hash equally, or lookups in Qt's hash containers would miss them.
    EXPECT_EQ(qHash(*Organizer::entry(url(path))), qHash(before));
    QFile::remove(path);
    fx::write(path, "same");
    plat::Files::setModified(path, before.modified);
    EXPECT_NE(*Organizer::entry(url(path)), before);
}

// ---- items --------------------------------------------------------------------------------------

TEST(OrganizerItems, ListsPlainDirectFilesInFinderOrderUnderTheCanonicalPath)
{
    const QString root = fx::root() + "/In";
    // The target folder is not made separately: writing creates missing parents, including "sub".
    // Hidden, nested and partial files are there to be left out.
    for (const char* name : {"b10.txt", "B2.txt", "a.txt", ".secret", "sub/inner.txt", "c.part"})
        fx::write(root + "/" + name, "x");
    fx::link(fx::root() + "/via", fx::root());
    QStringList names;
    for (const Organizer::Item& item : Organizer::items(url(fx::root() + "/via/In")))
        names << item.url.toLocalFile();
    const QString canonical = QDir(root).canonicalPath();
    // The order ignores letter case and compares digits as numbers: B2 comes before b10, and a
    // before both. Plain character order would put B2 first. The paths no longer contain the link.
    EXPECT_EQ(names, QStringList({canonical + "/a.txt", canonical + "/B2.txt", canonical + "/b10.txt"}));
}

// A refused folder raises the same error as folder() does, so a caller can tell it from a folder
// that is merely empty.
TEST(OrganizerItems, PassesOnTheFolderRefusal)
{
    EXPECT_EQ(refusal([] { Organizer::items(url(plat::Paths::home())); }), dedicated);
    EXPECT_EQ(refusal([] { Organizer::items(url(fx::root() + "/none")); }), regularFolder);
}

// ---- archive ------------------------------------------------------------------------------------

class OrganizerArchive : public ::testing::Test {
protected:
    // Resolved in advance, so that snapshots and the folder passed to archive() name the same
    // place even if the fixture's root is reached through a link.
    QString root = QDir(fx::root()).canonicalPath() + "/In";
    // Takes the snapshot right after writing, so whatever a test does to the file afterwards
    // counts as a change.
    Organizer::Item add(const QString& name, const QByteArray& data = "data")
    {
        fx::write(root + "/" + name, data);
        return *Organizer::entry(url(root + "/" + name));
    }
};

// Archive does not exist beforehand and is made by the first move; the file leaves its old place.
TEST_F(OrganizerArchive, FirstArchiveMakesTheSubfolder)
{
    const Organizer::Item item = add("a.txt");
    Organizer::archive(item, url(root));
    EXPECT_EQ(fx::kind(root + "/a.txt"), "");
    EXPECT_EQ(fx::read(root + "/Archive/a.txt"), "data");
}

// The number goes before the extension and starts at 2, giving "a 2.txt". The file already
// archived keeps its name and content.
TEST_F(OrganizerArchive, ATakenNameGetsANumberAndKeepsItsExtension)
{
    fx::write(root + "/Archive/a.txt", "older");
    Organizer::archive(add("a.txt", "newer"), url(root));
    EXPECT_EQ(fx::read(root + "/Archive/a.txt"), "older");
    EXPECT_EQ(fx::read(root + "/Archive/a 2.txt"), "newer");
}

TEST_F(OrganizerArchive, AFileThatChangedSinceItsSnapshotStays)
{
    const Organizer::Item item = add("a.txt");
    // One minute later than the snapshot says, with the content untouched: the date alone makes
    // the snapshot stale.
    plat::Files::setModified(root + "/a.txt", item.modified.addSecs(60));
    EXPECT_EQ(refusal([&] { Organizer::archive(item, url(root)); }), changed);
    EXPECT_EQ(fx::kind(root + "/a.txt"), "file");
    // The check comes before the subfolder is made, so a refused move leaves no empty Archive
    // behind.
    EXPECT_EQ(fx::kind(root + "/Archive"), "");
}

TEST_F(OrganizerArchive, RefusesAFileThatIsNotDirectlyInTheFolder)
{
    fx::write(root + "/sub/a.txt", "data");
    const Organizer::Item deeper = *Organizer::entry(url(root + "/sub/a.txt"));
    // This snapshot is up to date, yet it is refused because the file's parent is "sub" and not
    // the given folder.
    EXPECT_EQ(refusal([&] { Organizer::archive(deeper, url(root)); }), changed);
    const Organizer::Item item = add("b.txt");
    // Once the file is gone there is nothing to compare with the snapshot, and the platform's
    // error is passed on.
    QFile::remove(root + "/b.txt");
    EXPECT_EQ(refusal([&] { Organizer::archive(item, url(root)); }), "platform error");
}

TEST_F(OrganizerArchive, RefusesAnArchiveThatIsNoRealSubfolder)
{
    const Organizer::Item item = add("a.txt");
    made(fx::root() + "/elsewhere");
    // Following this link would carry the file out of the working folder, so the target is checked
    // to be still empty after the refusal.
    fx::link(root + "/Archive", fx::root() + "/elsewhere");
    EXPECT_EQ(refusal([&] { Organizer::archive(item, url(root)); }), "Archive must be a real subfolder.");
    EXPECT_EQ(fx::names(fx::root() + "/elsewhere"), QStringList());

    // Removes the link and not the folder it points to. The same snapshot serves again because the
    // refused attempt left the file as it was.
    QFile::remove(root + "/Archive");
    fx::write(root + "/Archive", "a file");
    EXPECT_EQ(refusal([&] { Organizer::archive(item, url(root)); }), regularFolder);
    // Neither refusal may cost the user the file: it is still in its original place.
    EXPECT_EQ(fx::kind(root + "/a.txt"), "file");
}

} // namespace
