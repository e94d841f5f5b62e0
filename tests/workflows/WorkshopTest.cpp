#include "workflows/Workshop.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray stored(const std::vector<QJsonObject>& objects)
{
    QJsonArray list;
    for (const QJsonObject& object : objects)
        list.append(object);
    return QJsonDocument(list).toJson();
}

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
    ASSERT_TRUE(Pref::defaults().isStored(StudioKeys::recipes));
    const Workshop second;
    EXPECT_EQ(second.recipes(), first.recipes());
}

TEST(Workshop, ADamagedListShowsTheExamplesAndStaysStored)
{
    QJsonObject broken = Recipe().toJson();
    broken.remove("archiveDays");
    const QByteArray damaged = stored({Recipe().toJson(), broken});
    Pref::defaults().set(StudioKeys::recipes, damaged);
    const Workshop workshop;
    EXPECT_EQ(names(workshop), exampleNames());
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes), damaged);
}

TEST(Workshop, InvalidWorkflowsAreDroppedOnLoadButKeptInTheStore)
{
    Recipe valid;
    valid.name = "Keep";
    Recipe invalid;
    invalid.edge = 1;
    const QByteArray data = stored({invalid.toJson(), valid.toJson()});
    Pref::defaults().set(StudioKeys::recipes, data);
    const Workshop workshop;
    EXPECT_EQ(names(workshop), std::vector<QString>{"Keep"});
    EXPECT_EQ(Pref::defaults().data(StudioKeys::recipes), data);
}

TEST(Workshop, PersistStoresTheLibraryAndRebuildsTheCatalogue)
{
    Center center;
    center.start();
    Recipe added;
    added.name = "Imported";
    const int revision = center.revision();
    center.studio().workshop.append({added});
    EXPECT_FALSE(center.feature(added.toolId()));
    center.studio().workshop.persist();

    const auto entry = center.feature(added.toolId());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, "Imported");
    EXPECT_EQ(entry->section, "Saved workflows");
    EXPECT_EQ(center.revision(), revision + 1);
    EXPECT_EQ(names(Workshop()).back(), "Imported");
    center.stop();
}

TEST(Workshop, AWorkflowsPinAndShortcutLastAsLongAsTheWorkflow)
{
    Recipe kept;
    Pref::defaults().set(StudioKeys::recipes, stored({kept.toJson()}));
    const QString gone = Recipe::toolId(QUuid::createUuid());
    Pref::set("pinned", QStringList{kept.toolId(), gone});
    Center center;
    center.start();
    EXPECT_EQ(Pref::defaults().stringList("pinned"), QStringList{kept.toolId()});
    center.stop();
}

} // namespace
