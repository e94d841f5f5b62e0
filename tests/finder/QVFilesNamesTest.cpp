/*
 * Checks how a free name is picked in a folder: which candidates are passed over, when the search
 * gives up, and how date tokens in a name are filled in. The table cases lay out a folder, ask
 * newURL for a name and compare either the name or the refusal text, then confirm that the
 * folder's listing hasn't changed. The madeUnused test goes the other way and lets a callback make
 * the item, with a counter carried between caller and search. Each test builds its tree under
 * fx::root().
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Sim.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace qvfiles;

struct NameCase {
    const char* name;
    // An entry without " -> " becomes a plain file, so only links need the special form.
    QStringList existing; // made in the folder first; "name -> target" makes a link
    QString wanted;
    QStringList reserved; // names in the folder, lower-cased into paths by the test
    QString expected;     // the chosen name, or the refusal
    bool caseInsensitive = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails, rather than a dump of the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class QVFilesNewURL : public ::testing::TestWithParam<NameCase> {};

TEST_P(QVFilesNewURL, FindsTheFirstUnusedName)
{
    const NameCase& c = GetParam();
    const QString folder = fx::root() + "/Folder";
    fx::folder(folder);
    for (const QString& item : c.existing) {
        // section(0, 0) takes the text before the first arrow and section(1) all that follows it,
        // so "Notes -> /nowhere/at/all" makes a link called Notes whose target doesn't exist.
        if (item.contains(" -> "))
            fx::link(folder + "/" + item.section(" -> ", 0, 0), item.section(" -> ", 1));
        else
            fx::write(folder + "/" + item, "taken");
    }
    if (c.caseInsensitive)
        plat::Sim::instance().files().setCaseInsensitive(folder);
    // newURL is given whole lower-cased paths, folder included, not bare names. "NOTES.TXT"
    // therefore goes in as the folder's path plus "/notes.txt", and it blocks "Notes.txt" even
    // where the volume tells case apart.
    QSet<QString> reserved;
    for (const QString& name : c.reserved)
        reserved.insert((folder + "/" + name).toLower());
    const QStringList before = fx::names(folder);

    QString chosen;
    // A refusal leaves chosen empty, and an empty refusal means that the call returned, so one
    // comparison below covers both outcomes.
    const QString refused = refusal([&] { chosen = QVFiles::newURL(url(folder), c.wanted, reserved).fileName(); });
    EXPECT_EQ(refused.isEmpty() ? chosen : refused, c.expected);
    EXPECT_EQ(fx::names(folder), before); // nothing is created
}

// Numbering starts at 2 and goes before the last extension. In reserved_by_the_batch, "Report.pdf"
// is taken, "Report 2.pdf" meets "report 2.pdf" on the case-insensitive volume, "Report 3.pdf" is
// reserved, and 4 is free. On the case-sensitive volume "report 2.pdf" blocks nothing, so 2 is
// chosen. A leading dot starts no extension, hence ".profile 2", and a dangling link still
// occupies its name. "downloads" is refused while free, but once "Downloads" exists the search
// moves on to "Downloads 2", which is in scope.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVFilesNewURL,
    ::testing::Values(
        NameCase{"free_name", {}, "Report.pdf", {}, "Report.pdf"},
        NameCase{"taken_name", {"Report.pdf"}, "Report.pdf", {}, "Report 2.pdf"},
        NameCase{"case_insensitive_volume", {"Report.pdf", "report 2.pdf"}, "Report.pdf", {}, "Report 3.pdf", true},
        NameCase{"case_sensitive_volume", {"Report.pdf", "report 2.pdf"}, "Report.pdf", {}, "Report 2.pdf"},
        NameCase{"reserved_by_the_batch",
                 {"Report.pdf", "report 2.pdf"},
                 "Report.pdf",
                 {"report 3.pdf"},
                 "Report 4.pdf",
                 true},
        NameCase{"reserved_in_another_case", {}, "Notes.txt", {"NOTES.TXT"}, "Notes 2.txt"},
        NameCase{"dangling_link", {"Notes -> /nowhere/at/all"}, "Notes", {}, "Notes 2"},
        NameCase{"two_extensions", {"archive.tar.gz"}, "archive.tar.gz", {}, "archive.tar 2.gz"},
        NameCase{"dot_file", {".profile"}, ".profile", {}, ".profile 2"},
        NameCase{"no_extension", {"Notes", "Notes 2"}, "Notes", {}, "Notes 3"},
        NameCase{"slash", {}, "a/b", {}, "Choose a filename without slashes."},
        NameCase{"empty", {}, "", {}, "Choose a filename without slashes."},
        NameCase{"dot", {}, ".", {}, "Choose a filename without slashes."},
        NameCase{"dot_dot", {}, "..", {}, "Choose a filename without slashes."},
        NameCase{"nul", {}, QString("a") + QChar(0) + "b", {}, "Choose a filename without slashes."},
        NameCase{"downloads_name", {}, "downloads", {}, scopeMessage},
        NameCase{"downloads_taken_goes_on", {"Downloads"}, "Downloads", {}, "Downloads 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QVFilesNewURL, GivesUpAfterTenThousandCandidates)
{
    const QString folder = fx::root() + "/Full";
    fx::folder(folder);
    // The bare "x" is the first candidate and "x 2" to "x 10000" are the other 9,999, so this set
    // blocks exactly 10,000 names while the folder itself stays empty.
    QSet<QString> reserved{(folder + "/x").toLower()};
    for (int n = 2; n <= 10'000; ++n)
        reserved.insert((folder + "/x " + QString::number(n)).toLower());
    EXPECT_EQ(refusal([&] { QVFiles::newURL(url(folder), "x", reserved); }),
              QStringLiteral("Couldn't find an unused filename in this folder."));
    // Freeing the very last candidate shows that the limit is inclusive: 10,000 is still tried.
    reserved.remove((folder + "/x 10000").toLower());
    EXPECT_EQ(QVFiles::newURL(url(folder), "x", reserved).fileName(), "x 10000");
}

// Naming by making: each name is tried by the make itself, a taken one (EEXIST) passed over; a
// name out of scope is never made, and any other failure ends the search.
TEST(QVFilesNewURL, MadeUnusedMakesTheFirstNameNotTaken)
{
    const QString folder = fx::root() + "/Made";
    fx::write(folder + "/note.txt", "theirs");
    fx::link(folder + "/note 2.txt", folder + "/nowhere");
    QStringList tried;
    // The name is recorded before the attempt, so tried also holds names whose creation failed
    // with EEXIST.
    const auto make = [&](const QString& path) {
        tried.append(QVFiles::path::lastName(path));
        plat::Files::createFile(path, "mine");
    };
    // The counter is read and written by madeUnused: 1 stands for the name without a number. Here
    // 1 and 2 are taken and 3 is made, so it comes back as 4, ready for a further item of the same
    // name.
    int next = 1;
    EXPECT_EQ(QVFiles::path::lastName(QVFiles::path::madeUnused(folder, "note.txt", next, make)), "note 3.txt");
    EXPECT_EQ(next, 4);
    EXPECT_EQ(tried, (QStringList{"note.txt", "note 2.txt", "note 3.txt"}));
    EXPECT_EQ(fx::read(folder + "/note.txt"), "theirs");
    EXPECT_EQ(fx::read(folder + "/note 3.txt"), "mine");

    // The scope check has to come before the callback, which is why no attempt is recorded for
    // "downloads".
    tried.clear();
    next = 1;
    EXPECT_EQ(refusal([&] { QVFiles::path::madeUnused(folder, "downloads", next, make); }), scopeMessage);
    EXPECT_TRUE(tried.isEmpty());

    // ENOSPC says nothing about the name being taken, so the error reaches the caller and the
    // counter stays at 1 instead of skipping a name that was never used.
    next = 1;
    EXPECT_THROW(QVFiles::path::madeUnused(folder, "full.txt", next,
                                           [&](const QString& path) {
                                               throw plat::FileError(ENOSPC, path, plat::FileError::Operation::create);
                                           }),
                 plat::FileError);
    EXPECT_EQ(next, 1);
}

TEST(QVFilesNewURL, RefusesAFolderOutsideTheScope)
{
    // This folder exists, so its refusal comes from the name Downloads; the next one is never made
    // and gets the message about regular folders instead.
    fx::folder(fx::root() + "/Downloads");
    EXPECT_EQ(refusal([&] { QVFiles::newURL(url(fx::root() + "/Downloads"), "a", {}); }), scopeMessage);
    EXPECT_EQ(refusal([&] { QVFiles::newURL(url(fx::root() + "/missing"), "a", {}); }),
              QStringLiteral("Choose a regular folder."));
}

TEST(QVFilesUniqueName, ExpandsTheFourTokensAtOneMoment)
{
    // Hour, minute and second are single digits on purpose, to show the zero padding in
    // "09.05.07". {datetime-fixed} leaves the seconds out. Tokens match in lower case and with
    // their closing brace only, so "{DATE} {date" comes through unchanged.
    const QDateTime at(QDate(2026, 3, 18), QTime(9, 5, 7), Qt::LocalTime);
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Scan {date} {time}.png", "Scan 2026-03-18 09.05.07.png"},
        {"{datetime}", "2026-03-18 09.05.07"},
        {"{datetime-fixed}.md", "2026-03-18 09.05.md"},
        {"{date}{date}", "2026-03-182026-03-18"},
        {"{DATE} {date", "{DATE} {date"},
        {"plain.txt", "plain.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QVFiles::uniqueName(c.name, at), c.expected) << c.name;
    // The local time whatever zone the moment was given in.
    EXPECT_EQ(QVFiles::uniqueName("{time}", at.toUTC()), "09.05.07");
}

} // namespace
