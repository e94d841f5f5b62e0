/*
 * Checks the table of Finder tasks against expectations written out by hand, and against the other
 * lists that have to agree with it. The order of FinderTasks::all() carries most of the tests:
 * sections are worked out from a task's position, hints and targets are collected in that order,
 * and the catalogue repeats it row by row. A task added, removed or moved therefore needs the
 * count, the positions and the expected lists changed together. The tests only read and share no
 * state, so they can run in any order.
 */
#include "finder/FinderTask.h"
#include "finder/FinderKeys.h"
#include "finder/FinderModule.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FinderTask, FiftyNineTasksFromNewFileToDelete)
{
    const auto& tasks = FinderTasks::all();
    // Stops the test on a wrong count, so front() and back() are never called on an empty list.
    ASSERT_EQ(tasks.size(), 59u);
    EXPECT_EQ(FinderTasks::id(tasks.front()), QStringLiteral("files.newFile"));
    EXPECT_EQ(FinderTasks::id(tasks.back()), QStringLiteral("files.delete"));
    EXPECT_EQ(FinderTasks::id(FinderTask::removeGPS), QStringLiteral("files.removeGPS"));
    EXPECT_EQ(FinderTasks::id(FinderTask::appStoreLink), QStringLiteral("files.appStoreLink"));
}

TEST(FinderTask, IsFoundByItsExactTitleIdOrCaseName)
{
    EXPECT_EQ(FinderTasks::fromTitle(QStringLiteral("Copy checksum")), FinderTask::checksum);
    // One capital letter is enough to miss. The ids below fail in three other ways: a prefix with
    // no name after it, a foreign prefix, and a wrong capital in the name.
    EXPECT_FALSE(FinderTasks::fromTitle(QStringLiteral("Copy Checksum")));
    EXPECT_EQ(FinderTasks::fromId(QStringLiteral("files.printFiles")), FinderTask::printFiles);
    EXPECT_FALSE(FinderTasks::fromId(QStringLiteral("files.")));
    EXPECT_FALSE(FinderTasks::fromId(QStringLiteral("finder.printFiles")));
    EXPECT_FALSE(FinderTasks::fromId(QStringLiteral("files.PrintFiles")));
    // Going to the text and back also proves that titles and case names are unique: if two tasks
    // shared one, at least one of them would come back as the other.
    for (FinderTask task : FinderTasks::all()) {
        EXPECT_EQ(FinderTasks::fromTitle(FinderTasks::title(task)), task);
        EXPECT_EQ(FinderTasks::fromCaseName(FinderTasks::caseName(task)), task);
    }
}

// Positions written out from the sections' rule, independently of the table.
QString sectionAt(int position)
{
    // Positions count from zero, and the order of these tests matters, since each relies on the
    // earlier ones having taken the lower positions.
    if (position <= 3)
        return QStringLiteral("Create");
    if (position <= 9)
        return QStringLiteral("Navigation");
    if (position <= 19)
        return QStringLiteral("Organize");
    // Inspect has two separate runs, 20 to 21 and 28 to 33. It must be tested before the two
    // limits below: position 30 would otherwise pass the limit of 41 and count as "Apps &
    // development".
    if (position <= 21 || (position >= 28 && position <= 33))
        return QStringLiteral("Inspect");
    if (position <= 27)
        return QStringLiteral("Copy");
    if (position <= 41)
        return QStringLiteral("Apps & development");
    // Manage also has two runs, 42 to 47 and the last positions from 57 on. That leaves 52 to 56
    // for the final return.
    if (position <= 47 || position >= 57)
        return QStringLiteral("Manage");
    if (position <= 51)
        return QStringLiteral("Images & documents");
    return QStringLiteral("Send");
}

TEST(FinderTask, SectionsFollowThePositions)
{
    const auto& tasks = FinderTasks::all();
    for (int i = 0; i < int(tasks.size()); ++i)
        EXPECT_EQ(FinderTasks::section(tasks[i]), sectionAt(i)) << FinderTasks::caseName(tasks[i]).toStdString();
}

TEST(FinderTask, SharedHintsBelongToExactlyTheirTasks)
{
    const QString folderHint = QStringLiteral("Use a selected folder or the front Finder window.");
    const QString selectionHint = QStringLiteral("Use your Finder selection or choose items when prompted.");
    // Collected in table order and compared as whole lists, so a task that gains or loses a shared
    // hint fails, and so does a changed order.
    QStringList withFolderHint, withSelectionHint;
    for (FinderTask task : FinderTasks::all()) {
        if (FinderTasks::hint(task) == folderHint)
            withFolderHint.append(FinderTasks::caseName(task));
        if (FinderTasks::hint(task) == selectionHint)
            withSelectionHint.append(FinderTasks::caseName(task));
    }
    EXPECT_EQ(withFolderHint, (QStringList{"newFile", "newFolder", "newWindow", "terminal", "moveHere", "copyHere"}));
    EXPECT_EQ(withSelectionHint,
              (QStringList{"openWith", "invert",       "move",     "copy",       "path",  "fileURL", "markdown",
                           "names",    "size",         "created",  "modified",   "added", "appID",   "version",
                           "appStore", "appStoreLink", "git",      "original",   "lock",  "unlock",  "touch",
                           "share",    "airDrop",      "shortcut", "printFiles", "trash"}));
    // These pairs share a text of their own: none of the four is in the lists above, so it is
    // neither of the two common hints.
    EXPECT_EQ(FinderTasks::hint(FinderTask::removeGPS), FinderTasks::hint(FinderTask::removeMetadata));
    EXPECT_EQ(FinderTasks::hint(FinderTask::savedMove), FinderTasks::hint(FinderTask::savedCopy));
}

TEST(FinderTask, TargetsNameTheFolderAndFrontWindowTasks)
{
    // The front-window tasks are compared in order, the folder tasks as a set, because the
    // permission rules keep theirs without an order.
    QStringList folder, front;
    for (FinderTask task : FinderTasks::all()) {
        if (FinderTasks::target(task) == FinderTasks::Target::folder)
            folder.append(FinderTasks::id(task));
        if (FinderTasks::target(task) == FinderTasks::Target::frontWindow)
            front.append(FinderTasks::caseName(task));
    }
    EXPECT_EQ(front, (QStringList{"invert", "resize", "hidden"}));
    // The permission rules know the folder tasks by id: both lists must agree.
    EXPECT_EQ(QSet<QString>(folder.begin(), folder.end()), Feature::folderActions());
}

TEST(FinderTask, TheCatalogueRowsFollowTheTasks)
{
    const std::vector<Feature> entries = FinderModule::catalogue();
    // The 80 rows are 21 others followed by the 59 tasks, so the last task, at index 58, is row
    // 79, the end of the catalogue.
    ASSERT_EQ(entries.size(), 80u);
    const auto& tasks = FinderTasks::all();
    for (size_t i = 0; i < tasks.size(); ++i) {
        const Feature& row = entries[21 + i];
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(row.id, FinderTasks::id(tasks[i]));
        EXPECT_EQ(row.title, FinderTasks::title(tasks[i]));
        EXPECT_EQ(row.detail, FinderTasks::hint(tasks[i]));
        EXPECT_EQ(row.section, sectionAt(int(i)));
        // Only two tasks are marked for access. Inverting the selection is not, although it too
        // targets the front window.
        EXPECT_EQ(row.access, row.id == QLatin1String("files.resize") || row.id == QLatin1String("files.hidden"));
    }
}

TEST(FinderTask, TheKeysOtherModulesNameAreTaskIds)
{
    // These keys are plain strings, so the compiler cannot notice one that no longer matches. A
    // lookup that finds no task gives an empty result, and the id is printed.
    for (const QString& id :
         {FinderKeys::filesNewFile, FinderKeys::filesNewFolder, FinderKeys::filesFromTemplate,
          FinderKeys::filesPasteFile, FinderKeys::filesNewWindow, FinderKeys::filesTerminal, FinderKeys::filesInvert,
          FinderKeys::filesHidden, FinderKeys::filesPaste, FinderKeys::filesMove, FinderKeys::filesMoveHere,
          FinderKeys::filesCopyHere, FinderKeys::filesPath, FinderKeys::filesNames, FinderKeys::filesShare,
          FinderKeys::filesPrintFiles, FinderKeys::filesTrash, FinderKeys::filesDelete})
        EXPECT_TRUE(FinderTasks::fromId(id)) << id.toStdString();
}

} // namespace
