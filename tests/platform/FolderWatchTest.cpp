/*
 * Drives a folder watch against real files and checks which events reach its handler. The
 * fixture's handler appends each batch of events to a list, and the tests change the disk, let
 * pending events arrive through settle(), then read that list. One test passes its own handler
 * instead, to end the watch from inside the call.
 */
#include "platform/FolderWatch.h"
#include "platform/Files.h"
#include "support/FileFixtures.h"
#include "support/Settle.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

namespace fx = testsupport::files;
using plat::FolderWatch;

class FolderWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // old.png is there before a watch opens, so it causes no event, and it serves later as the
        // path that is not a folder.
        folder = fx::root() + "/Shots";
        fx::folder(folder);
        fx::write(folder + "/old.png", "old");
    }
    std::unique_ptr<FolderWatch> watch(const QString& path)
    {
        // The handler captures the fixture, so a watch must end before the fixture does; the tests
        // hold it in a local.
        return FolderWatch::open(
            path, [this](const FolderWatch::Events& events) { seen.push_back(events); }, &error);
    }
    QString folder;
    std::vector<FolderWatch::Events> seen;
    // Starts at -1, so a 0 after opening shows that open() wrote it.
    int error = -1;
};

TEST_F(FolderWatchTest, NewRemovedAndRenamedEntriesAreWrites)
{
    const auto watched = watch(folder);
    ASSERT_TRUE(watched);
    EXPECT_EQ(error, 0);
    testsupport::settle();
    EXPECT_TRUE(seen.empty());

    fx::write(folder + "/new.png", "new");
    testsupport::settle();
    ASSERT_FALSE(seen.empty());
    // Only the last batch is checked, as one change may arrive as several.
    EXPECT_TRUE(seen.back().write);
    EXPECT_FALSE(seen.back().endsWatch());

    seen.clear();
    plat::Files::move(folder + "/new.png", folder + "/renamed.png");
    testsupport::settle();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().write);

    seen.clear();
    plat::Files::removeFile(folder + "/renamed.png");
    testsupport::settle();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().write);
}

TEST_F(FolderWatchTest, EntriesOfASubfolderAreNoConcernOfTheWatch)
{
    // Made before the watch opens, since a new subfolder would itself be a write to the watched
    // folder.
    fx::folder(folder + "/Archive");
    const auto watched = watch(folder);
    ASSERT_TRUE(watched);
    fx::write(folder + "/Archive/inside.png", "x");
    testsupport::settle();
    EXPECT_TRUE(seen.empty());
}

TEST_F(FolderWatchTest, RenamingOrDeletingTheFolderItselfEndsTheWatch)
{
    auto watched = watch(folder);
    ASSERT_TRUE(watched);
    plat::Files::move(folder, folder + " renamed");
    testsupport::settle();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().rename);
    EXPECT_TRUE(seen.back().endsWatch());

    // The old watch ends before the list is cleared, so none of its events can mix with those for
    // Gone.
    watched.reset();
    seen.clear();
    fx::folder(fx::root() + "/Gone");
    watched = watch(fx::root() + "/Gone");
    ASSERT_TRUE(watched);
    ASSERT_TRUE(QDir(fx::root() + "/Gone").removeRecursively());
    testsupport::settle();
    ASSERT_FALSE(seen.empty());
    // The removal may come in any batch, so all are searched, not just the last.
    bool removed = false;
    for (const auto& events : seen)
        removed = removed || events.removed;
    EXPECT_TRUE(removed);
}

TEST_F(FolderWatchTest, ALinkAFileOrNothingCannotBeWatched)
{
    fx::link(fx::root() + "/Link", folder);
    EXPECT_FALSE(watch(fx::root() + "/Link"));
    // A link may be refused with either code.
    EXPECT_TRUE(error == ELOOP || error == ENOTDIR) << error;
    EXPECT_FALSE(watch(folder + "/old.png"));
    EXPECT_EQ(error, ENOTDIR);
    EXPECT_FALSE(watch(folder + "/none"));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(FolderWatchTest, AHandlerMayEndItsOwnWatch)
{
    // Declared before open() so the handler can capture it by reference and reset it.
    std::unique_ptr<FolderWatch> watched;
    int calls = 0;
    watched = FolderWatch::open(folder, [&](const FolderWatch::Events&) {
        ++calls;
        watched.reset();
    });
    ASSERT_TRUE(watched);
    fx::write(folder + "/a.png", "a");
    testsupport::settle();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(watched);
    fx::write(folder + "/b.png", "b");
    testsupport::settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(FolderWatchTest, NothingArrivesAfterTheWatchEnds)
{
    auto watched = watch(folder);
    fx::write(folder + "/a.png", "a");
    // No settle() comes between the write and the reset, so the event may still be pending when
    // the watch ends.
    watched.reset();
    testsupport::settle();
    EXPECT_TRUE(seen.empty());
}

} // namespace
