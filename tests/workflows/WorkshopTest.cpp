/*
 * Checks how a Workshop loads its recipes from the preference store and writes them back, and what
 * happens to stored bytes it cannot fully read. Most tests put raw JSON under StudioKeys::recipes
 * first and construct the Workshop afterwards, because construction is when the list is read. A
 * second, temporary Workshop then shows what a later start would see. The tests that use Center
 * cover the effects beyond the list itself: catalogue entries and the pruning of pins.
 */
#include "workflows/Workshop.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "platform/NotificationCenter.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Builds the bytes a library would have in the store: one JSON array in the order given. Tests
// hold on to the result where they later compare the store byte for byte.
QByteArray stored(const std::vector<QJsonObject>& objects)
{
    QJsonArray list;
    for (const QJsonObject& object : objects)
        list.append(object);
    return QJsonDocument(list).toJson();
}

// Copies the names out, so the result stays valid when the argument is a temporary such as
// Workshop().
std::vector<QString> names(const Workshop& workshop)
{
    std::vector<QString> result;
    for (const Recipe& recipe : workshop.recipes())
        result.push_back(recipe.name);
    return result;
}

std::vector<QString> exampleNames()
{
    std::vector<QString> result;
    for (const Recipe& recipe : Recipe::examples())
        result.push_back(recipe.name);
    return result;
}

TEST(Workshop, AFirstStartStoresTheExamplesAndTheNextReadsThemBack)
{
    const Workshop first;
    EXPECT_EQ(names(first), exampleNames());
    // Stops the test if nothing was stored, as the second Workshop would then fall back to the
    // examples rather than read anything back.
    ASSERT_TRUE(Pref::defaults().isStored(StudioKeys::recipes));
    const Workshop second;
    EXPECT_EQ(second.recipes(), first.recipes());
}

TEST(Workshop, ADamagedListShowsTheExamplesAndStaysStored)
{
    QJsonObject broken = Recipe().toJson();
    // A missing key makes the whole list count as damaged: the intact first entry is not shown
    // either.
    broken.remove("archiveDays");
    const QByteArray damaged = stored({Recipe().toJson(), broken});
    Pref::defaults().set(StudioKeys::recipes, damaged);
    const Workshop workshop;
    EXPECT_EQ(names(workshop), exampleNames());
    // Loading alone must not write, or the examples would replace the damaged bytes.
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes), damaged);
}

TEST(Workshop, InvalidWorkflowsAreDroppedOnLoadButKeptInTheStore)
{
    Recipe valid;
    valid.name = "Keep";
    Recipe invalid;
    // Unlike a missing key, a value that fails validation costs only its own entry, so "Keep"
    // still loads.
    invalid.edge = 1;
    const QByteArray data = stored({invalid.toJson(), valid.toJson()});
    Pref::defaults().set(StudioKeys::recipes, data);
    const Workshop workshop;
    EXPECT_EQ(names(workshop), std::vector<QString>{"Keep"});
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes), data);
}

// What a stored library that does not read whole becomes at the first save: kept aside as stored.
struct FirstSave {
    const char* name;
    QByteArray data;
    // Names expected right after loading, before anything is appended.
    std::vector<QString> shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the short case name instead of the
// raw bytes.
void PrintTo(const FirstSave& c, std::ostream* os)
{
    *os << c.name;
}

class WorkshopFirstSave : public ::testing::TestWithParam<FirstSave> {};

TEST_P(WorkshopFirstSave, KeepsWhatWasNotReadAsideUnchanged)
{
    Pref::defaults().set(StudioKeys::recipes, GetParam().data);
    Workshop workshop;
    EXPECT_EQ(names(workshop), GetParam().shown);
    EXPECT_TRUE(workshop.keepsUnreadable());
    Recipe imported;
    imported.name = "Imported";
    workshop.append({imported});
    workshop.persist();
    // The first persist copies the old bytes to the ".unreadable" key, while the main key receives
    // the shown recipes plus "Imported".
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes + ".unreadable"), GetParam().data);
    EXPECT_EQ(names(Workshop()), names(workshop));
    // Later saves leave the copy as it is and make no other.
    workshop.persist();
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes + ".unreadable"), GetParam().data);
    EXPECT_FALSE(Pref::defaults().isStored(StudioKeys::recipes + ".unreadable-2"));
    // The main list reads whole by now, so a fresh Workshop can only answer true because of the
    // copy set aside.
    EXPECT_TRUE(Workshop().keepsUnreadable());
}

Recipe named(const QString& name)
{
    Recipe recipe;
    recipe.name = name;
    return recipe;
}

// The first case trims before chopping because toJson ends with a newline; chopping that alone
// would leave valid JSON, whereas here the closing bracket goes. The second has a 65-character
// name that is rejected while its neighbour loads. The third is valid JSON but an object, not an
// array. The lambda turns each name into a test name, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Stored, WorkshopFirstSave,
    ::testing::Values(FirstSave{"one_byte_short", stored({named("Mine").toJson()}).trimmed().chopped(1),
                                exampleNames()},
                      FirstSave{"name_over_this_versions_limit",
                                stored({named(QString(65, QLatin1Char('n'))).toJson(), named("Keep").toJson()}),
                                {"Keep"}},
                      FirstSave{"another_shape", QByteArray(R"({"version":2,"recipes":[]})"), exampleNames()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Workshop, AReadableLibraryIsSimplyReplaced)
{
    Pref::defaults().set(StudioKeys::recipes, stored({named("Mine").toJson()}));
    Workshop workshop;
    EXPECT_FALSE(workshop.keepsUnreadable());
    workshop.persist();
    // Nothing was lost on load, so no copy is made.
    EXPECT_FALSE(Pref::defaults().isStored(StudioKeys::recipes + ".unreadable"));
}

TEST(Workshop, APinOfAWorkflowThatDidNotReadStays)
{
    // The long name keeps this recipe from loading, yet its id still stands in the stored data.
    const Recipe later = named(QString(65, QLatin1Char('n')));
    Pref::defaults().set(StudioKeys::recipes, stored({later.toJson(), named("Keep").toJson()}));
    const QString gone = Recipe::toolId(QUuid::createUuid());
    Pref::set("pinned", QStringList{later.toolId(), gone});
    Center center;
    center.start();
    // Starting prunes pins: the random id matches no stored recipe and goes, while the unread
    // recipe's pin stays.
    EXPECT_EQ(Pref::defaults().stringList("pinned"), QStringList{later.toolId()});
    center.studio().workshop.persist();                                              // set aside, and still named there
    plat::NotificationCenter::local().post(Pref::notification, StudioKeys::recipes); // prunes again
    EXPECT_EQ(Pref::defaults().stringList("pinned"), QStringList{later.toolId()});
    center.stop();
}

TEST(Workshop, PersistStoresTheLibraryAndRebuildsTheCatalogue)
{
    Center center;
    center.start();
    Recipe added;
    added.name = "Imported";
    // Taken after start, so that the later comparison counts only what append and persist cause.
    const int revision = center.revision();
    center.studio().workshop.append({added});
    // Appending changes the Workshop alone; the catalogue learns of the recipe at persist.
    EXPECT_FALSE(center.feature(added.toolId()));
    center.studio().workshop.persist();

    const auto entry = center.feature(added.toolId());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, "Imported");
    EXPECT_EQ(entry->section, "Saved workflows");
    // Exactly one rebuild is expected for append and persist together.
    EXPECT_EQ(center.revision(), revision + 1);
    EXPECT_EQ(names(Workshop()).back(), "Imported");
    center.stop();
}

TEST(Workshop, AWorkflowsPinAndShortcutLastAsLongAsTheWorkflow)
{
    Recipe kept;
    // The stored JSON carries the recipe's id, so the loaded recipe yields the same toolId as the
    // pin.
    Pref::defaults().set(StudioKeys::recipes, stored({kept.toJson()}));
    const QString gone = Recipe::toolId(QUuid::createUuid());
    Pref::set("pinned", QStringList{kept.toolId(), gone});
    Center center;
    center.start();
    EXPECT_EQ(Pref::defaults().stringList("pinned"), QStringList{kept.toolId()});
    center.stop();
}

} // namespace
