/*
 * Checks how a list of picked URLs becomes the items to deliver and the names left out. The tests
 * build small trees below the fixture root, pass URLs to Delivery::selection, and compare items as
 * root-relative paths and omissions as bare file names, both in order. Refusals come back as
 * message text through failureOf(), while cancellation is recognised by its exception type.
 */
#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "platform/FileMeta.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace files = testsupport::files;

// Catches FileActionError alone, so any other exception escapes and fails the test instead of
// passing for a refusal. An empty result means that nothing was thrown.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

QUrl at(const QString& relative)
{
    return QUrl::fromLocalFile(files::root() + u'/' + relative);
}

// Cuts the root and the slash after it: with a root of "/tmp/x" (6 characters),
// "/tmp/x/Shoot/a.jpg" becomes "Shoot/a.jpg". The order of the items is kept.
QStringList paths(const Delivery::Selection& selection)
{
    QStringList found;
    for (const Organizer::Item& item : selection.items)
        found.append(item.url.toLocalFile().mid(files::root().size() + 1));
    return found;
}

TEST(DeliverySelection, TakesTheDirectFilesOfAFolderAndNamesWhatItLeavesOut)
{
    // b.jpg is written first but expected second, so the order must not follow creation.
    files::write(files::root() + QStringLiteral("/Shoot/b.jpg"), "b");
    files::write(files::root() + QStringLiteral("/Shoot/a.jpg"), "a");
    // Hidden files, by a leading dot or by the flag, are expected in neither list; the locked one
    // is named as omitted.
    files::write(files::root() + QStringLiteral("/Shoot/.hidden.jpg"), "h");
    files::write(files::root() + QStringLiteral("/Shoot/Flagged.jpg"), "f");
    plat::FileMeta::setHidden(files::root() + QStringLiteral("/Shoot/Flagged.jpg"), true);
    files::write(files::root() + QStringLiteral("/Shoot/Locked.jpg"), "l");
    plat::FileMeta::setLocked(files::root() + QStringLiteral("/Shoot/Locked.jpg"), true);
    // Only the name Sub is reported. deep.jpg appears in neither list, because a folder is read
    // one level deep.
    files::write(files::root() + QStringLiteral("/Shoot/Sub/deep.jpg"), "d");
    files::write(files::root() + QStringLiteral("/Shoot/movie.mov.part"), "p");

    const Delivery::Selection selection = Delivery::selection({at(QStringLiteral("Shoot"))});
    EXPECT_EQ(paths(selection), (QStringList{QStringLiteral("Shoot/a.jpg"), QStringLiteral("Shoot/b.jpg")}));
    // This order ignores case: by plain character codes, Sub would come before movie.mov.part.
    EXPECT_EQ(selection.omitted,
              (QStringList{QStringLiteral("Locked.jpg"), QStringLiteral("movie.mov.part"), QStringLiteral("Sub")}));
    EXPECT_TRUE(Delivery::selection({}).items.isEmpty());
}

TEST(DeliverySelection, OneFileReachedTwiceIsTakenOnce)
{
    files::write(files::root() + QStringLiteral("/Real/photo.jpg"), "p");
    files::write(files::root() + QStringLiteral("/Real/other.jpg"), "o");
    // The link comes first, its target second.
    files::link(files::root() + QStringLiteral("/Linked"), files::root() + QStringLiteral("/Real"));

    // Directly, then through its folder.
    const Delivery::Selection twice =
        Delivery::selection({at(QStringLiteral("Real/photo.jpg")), at(QStringLiteral("Real"))});
    // The file named directly keeps its place in front, and the folder then adds only other.jpg.
    // The second sighting is reported as omitted, not dropped silently.
    EXPECT_EQ(paths(twice), (QStringList{QStringLiteral("Real/photo.jpg"), QStringLiteral("Real/other.jpg")}));
    EXPECT_EQ(twice.omitted, QStringList{QStringLiteral("photo.jpg")});

    // Through a linked parent folder and through the real one: another path, the same file.
    const Delivery::Selection linked =
        Delivery::selection({at(QStringLiteral("Linked/photo.jpg")), at(QStringLiteral("Real"))});
    // The item keeps the path it was picked by, so duplicates must be found by the file itself.
    // Comparing path strings would take photo.jpg twice.
    EXPECT_EQ(paths(linked), (QStringList{QStringLiteral("Linked/photo.jpg"), QStringLiteral("Real/other.jpg")}));
    EXPECT_EQ(linked.omitted, QStringList{QStringLiteral("photo.jpg")});
}

TEST(DeliverySelection, NeitherPackagesNorLinksAreOpenedAsFolders)
{
    files::write(files::root() + QStringLiteral("/Tool.app/Contents/Info.plist"), "x");
    files::write(files::root() + QStringLiteral("/Real/a.jpg"), "a");
    files::link(files::root() + QStringLiteral("/Shortcut"), files::root() + QStringLiteral("/Real"));
    files::link(files::root() + QStringLiteral("/a-link.jpg"), files::root() + QStringLiteral("/Real/a.jpg"));
    const Delivery::Selection selection = Delivery::selection(
        {at(QStringLiteral("Tool.app")), at(QStringLiteral("Shortcut")), at(QStringLiteral("a-link.jpg"))});
    // Followed as a folder, Shortcut would have yielded a.jpg. A selection that ends up with no
    // items is still a result, not an error.
    EXPECT_TRUE(selection.items.isEmpty());
    EXPECT_EQ(selection.omitted,
              (QStringList{QStringLiteral("Tool.app"), QStringLiteral("Shortcut"), QStringLiteral("a-link.jpg")}));
}

TEST(DeliverySelection, RefusesOutsideTheScopeAndFoldersThatAreNoWorkingFolders)
{
    files::write(files::root() + QStringLiteral("/Downloads/a.jpg"), "a");
    files::write(files::root() + QStringLiteral("/Library/b.jpg"), "b");
    // The file exists, so the refusal comes from where it lies.
    EXPECT_EQ(failureOf([] { Delivery::selection({at(QStringLiteral("Downloads/a.jpg"))}); }),
              QStringLiteral("This location is outside Quorvantelis’s file access scope."));
    EXPECT_EQ(failureOf([] { Delivery::selection({at(QStringLiteral("Library"))}); }),
              QStringLiteral("Choose a dedicated working folder outside application or system directories."));
}

TEST(DeliverySelection, TakesAtMostABatchOfEntries)
{
    const QString folder = files::root() + QStringLiteral("/Many");
    // With the 5,000 named in the message below, this makes 4,998 files; Sub and single.txt bring
    // the count to exactly 5,000.
    for (int i = 0; i < Delivery::batchLimit - 2; ++i)
        files::write(folder + QStringLiteral("/f%1.txt").arg(i));
    files::folder(folder + QStringLiteral("/Sub")); // an omitted entry counts too
    files::write(files::root() + QStringLiteral("/single.txt"));

    const Delivery::Selection full =
        Delivery::selection({QUrl::fromLocalFile(folder), at(QStringLiteral("single.txt"))});
    EXPECT_EQ(full.items.size() + full.omitted.size(), Delivery::batchLimit);

    files::write(files::root() + QStringLiteral("/one more.txt"));
    // Entry 5,001 makes the whole call throw; the list is not cut to the limit.
    EXPECT_EQ(failureOf([&] {
                  Delivery::selection({QUrl::fromLocalFile(folder), at(QStringLiteral("single.txt")),
                                       at(QStringLiteral("one more.txt"))});
              }),
              QStringLiteral("Choose up to 5,000 local files per batch."));
}

TEST(DeliverySelection, CancellationStopsIt)
{
    files::write(files::root() + QStringLiteral("/a.txt"));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    // Cancelled before the call, so the selection has to look at the token itself even for a
    // single file.
    cancellation.cancel();
    EXPECT_THROW(Delivery::selection({at(QStringLiteral("a.txt"))}, cancellation), plat::Cancelled);
}

} // namespace
