/*
 * Checks how ToolsModule reads and rewrites the stored list of custom items. The tests write raw
 * bytes under the list's preference key, edit through remove or setItems, and then compare what is
 * stored there with the copy kept under the same key plus ".unreadable". The last test goes
 * through Center to show that a stored record can't displace a tool of another module. Preferences
 * are shared state, so the tests need both keys to be clear when they start.
 */
#include "utilities/CustomItem.h"
#include "app/Center.h"
#include "app/Pref.h"
#include "platform/NotificationCenter.h"
#include "utilities/OrganizerModule.h"
#include "utilities/ToolsModule.h"

#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString itemsKey = QStringLiteral("custom.items");

// Has no "bundle" entry, so such a record must read, and the comparisons with storedArray also
// require that writing it back adds none.
QJsonObject item(const QString& id, const QString& name)
{
    return {{"id", id}, {"name", name}, {"filter", ""}};
}

QByteArray json(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Parsed before comparing, so the order of keys and the spacing of the stored bytes don't matter.
QJsonArray storedArray()
{
    return QJsonDocument::fromJson(Pref::defaults().data(itemsKey)).array();
}

const QString safari = QStringLiteral("custom.6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F");
const QString notes = QStringLiteral("custom.0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");

TEST(CustomItems, RemovingOneKeepsTheOthersAndSetsAsideAnElementThatDoesNotDecode)
{
    const QJsonObject bad{{"id", "custom.broken"}, {"name", 7}}; // no filter, a number for a name
    const QByteArray stored = json({item(safari, "Safari"), bad, item(notes, "Notes")});
    Pref::set(itemsKey, stored);
    ToolsModule tools;
    ASSERT_TRUE(tools.items().empty()); // one bad element: the list reads as empty
    EXPECT_TRUE(tools.keepsUnreadable());

    // The edit works on the elements one by one although items() is empty: of the three, Safari is
    // removed, the bad one doesn't read, and Notes remains.
    tools.remove(safari);
    // The list as it was stored is kept aside; the rest that reads is the list again.
    EXPECT_EQ(Pref::defaults().data(itemsKey + ".unreadable"), stored);
    EXPECT_EQ(storedArray(), (QJsonArray{item(notes, "Notes")}));
    ASSERT_EQ(tools.items().size(), 1u);
    EXPECT_EQ(tools.items().front().id, notes);
    EXPECT_TRUE(tools.keepsUnreadable());

    // Nothing matches this id, and the list now reads whole, so the edit must neither make a
    // second copy nor overwrite the first.
    tools.remove(QStringLiteral("custom.nothing"));
    EXPECT_FALSE(Pref::defaults().isStored(itemsKey + ".unreadable-2"));
    EXPECT_EQ(Pref::defaults().data(itemsKey + ".unreadable"), stored);
}

TEST(CustomItems, AddingToDataThatHoldsNoListKeepsItAsideAndAnnounces)
{
    const QByteArray garbage("{not json");
    Pref::set(itemsKey, garbage);
    QStringList announced;
    auto observer = plat::NotificationCenter::local().observe(Pref::notification,
                                                              [&](const QString& key) { announced.append(key); });
    ToolsModule tools;
    tools.setItems({{safari, "Safari", QStringLiteral("com.apple.Safari"), QString()}});
    EXPECT_EQ(Pref::defaults().data(itemsKey + ".unreadable"), garbage);
    ASSERT_EQ(tools.items().size(), 1u);
    // One announcement for the edit, naming the list's own key; setting the garbage aside isn't
    // announced separately.
    EXPECT_EQ(announced, QStringList{itemsKey});
    tools.remove(safari);
    EXPECT_EQ(storedArray(), QJsonArray());
    EXPECT_EQ(announced, (QStringList{itemsKey, itemsKey}));
}

TEST(CustomItems, AReadableListIsSimplyReplaced)
{
    Pref::set(itemsKey, json({item(safari, "Safari"), item(notes, "Notes")}));
    ToolsModule tools;
    EXPECT_FALSE(tools.keepsUnreadable());
    tools.remove(safari);
    EXPECT_EQ(storedArray(), (QJsonArray{item(notes, "Notes")}));
    EXPECT_FALSE(Pref::defaults().isStored(itemsKey + ".unreadable"));
}

TEST(CustomItems, AnItemUnderABuiltInIdNeverTakesThatToolsPlace)
{
    // The organizer's tools come after the utilities module's in the catalogue.
    Pref::set(itemsKey, json({item(QStringLiteral("organizer.archive"), "Impostor"), item(safari, "Safari"),
                              QJsonObject{{"id", "window.fill"}, {"name", "Hidden"}, {"filter", "Nowhere"}}}));
    // Of the three records, two have ids that aren't custom ones and must be dropped when the list
    // is read, which leaves the single Safari item counted below.
    Center center;
    const auto archive = center.feature(QStringLiteral("organizer.archive"));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->title, QStringLiteral("Archive old files"));
    EXPECT_NE(dynamic_cast<OrganizerModule*>(center.owner(QStringLiteral("organizer.archive"))), nullptr);
    EXPECT_TRUE(center.feature(safari).has_value());
    // Nor does its filter apply to the built-in tool.
    ASSERT_EQ(center.tools().items().size(), 1u);
    EXPECT_EQ(center.tools().items().front().id, safari);
}

} // namespace
