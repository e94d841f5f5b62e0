/*
 * Checks that Pref::set() writes a value and then posts a notification with its key, and how
 * stored values relate to registered defaults and to the file on disk.
 */
#include "app/Pref.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <vector>

// The observer reads the value back inside the callback, so an announcement sent before the write
// would record the old list and fail.
TEST(Pref, SetStoresBeforeAnnouncingTheKey)
{
    std::vector<std::pair<QString, QStringList>> seen;
    auto observation = plat::NotificationCenter::local().observe(
        Pref::notification, [&](const QString& key) { seen.emplace_back(key, Pref::defaults().stringList(key)); });
    Pref::set("pinned", QStringList{"window.fill"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "pinned");
    EXPECT_EQ(seen[0].second, QStringList{"window.fill"});
}

// Writing an equal value is not filtered out: two identical writes must give two posts.
TEST(Pref, UnchangedValueIsAnnouncedAgainOncePerWrite)
{
    int posts = 0;
    auto observation = plat::NotificationCenter::local().observe(Pref::notification, [&](const QString& key) {
        EXPECT_EQ(key, "menu.classic");
        ++posts;
    });
    Pref::set("menu.classic", true);
    Pref::set("menu.classic", true);
    EXPECT_EQ(posts, 2);
}

TEST(Pref, RegisteredDefaultsAreVisibleButNotInTheStoredFile)
{
    Pref::defaults().registerDefaults({{"session.island", true}});
    Pref::set("symbol", QStringLiteral("bolt"));
    // The values must reach the file before a second Defaults object opens the same path and reads
    // it. That object has no registered defaults, so it sees just what was written.
    ASSERT_TRUE(Pref::defaults().synchronize());

    EXPECT_TRUE(Pref::defaults().boolean("session.island"));
    plat::Defaults reopened(Pref::defaults().filePath());
    EXPECT_EQ(reopened.string("symbol"), "bolt");
    EXPECT_FALSE(reopened.contains("session.island"));
}

TEST(Pref, DataIsStoredAsData)
{
    const QByteArray json = R"({"window.fill":{"key":3,"modifiers":256}})";
    Pref::set("bindings", json);
    EXPECT_EQ(Pref::defaults().data("bindings"), json);
}
