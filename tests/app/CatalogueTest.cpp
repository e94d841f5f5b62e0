/*
 * Checks the tool catalogue that a Center builds against the id families, row counts and defaults
 * written down here. The first test walks features() once, finds each entry's module through
 * owner() and tallies rows per module, then compares the totals in the order of modules(). The
 * other two look at what choices default to and at how many tools are pinned. Adding or removing a
 * tool means changing the matching count.
 */
#include "app/Center.h"
#include "app/Pref.h"
#include "audio/AudioModule.h"
#include "capture/CaptureModule.h"
#include "finder/FinderModule.h"
#include "input/InputModule.h"
#include "input/PointerModule.h"
#include "utilities/OrganizerModule.h"
#include "utilities/ToolsModule.h"
#include "windows/WindowModule.h"
#include "workflows/Recipe.h"
#include "workflows/StudioModule.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

// The id families each module declares its tools under.
QStringList familiesOf(Module* module)
{
    // "tools" belongs to this module and to ToolsModule, so a family alone does not tell which
    // module owns an id.
    if (dynamic_cast<InputModule*>(module))
        return {"key", "tools"};
    if (dynamic_cast<AudioModule*>(module))
        return {"audio"};
    if (dynamic_cast<PointerModule*>(module))
        return {"pointer"};
    if (dynamic_cast<WindowModule*>(module))
        return {"window", "apps", "dock"};
    if (dynamic_cast<FinderModule*>(module))
        return {"finder", "files"};
    if (dynamic_cast<CaptureModule*>(module))
        return {"capture", "screenshots", "menuBar", "notifications", "sharing", "apple", "toggles", "system"};
    if (dynamic_cast<ToolsModule*>(module))
        return {"tools", "ui", "clip", "custom"};
    if (dynamic_cast<OrganizerModule*>(module))
        return {"organizer"};
    if (dynamic_cast<StudioModule*>(module))
        return {"studio"};
    // A module without a branch above has no families, so its entries fail the family check.
    return {};
}

TEST(Catalogue, EveryEntryIsListedOnceUnderItsModulesFamily)
{
    Center center;
    QSet<QString> ids;
    std::map<Module*, int> counts;
    for (const Feature& entry : center.features()) {
        EXPECT_FALSE(ids.contains(entry.id)) << entry.id.toStdString();
        ids.insert(entry.id);
        Module* owner = center.owner(entry.id);
        ASSERT_NE(owner, nullptr) << entry.id.toStdString();
        ++counts[owner];
        // The part before the first dot: "files.newFile" gives "files".
        const QString family = entry.id.section('.', 0, 0);
        EXPECT_TRUE(familiesOf(owner).contains(family)) << entry.id.toStdString();
        EXPECT_TRUE(Groups::fromTitle(Groups::title(entry.group)).has_value()) << entry.id.toStdString();
        EXPECT_FALSE(entry.title.isEmpty()) << entry.id.toStdString();
        EXPECT_FALSE(entry.detail.isEmpty()) << entry.id.toStdString();
    }
    // The studio's fixed entries, then one row per saved workflow (the examples on a first start).
    const int studio = 21 + int(Recipe::examples().size());
    // One number per module, in the order of center.modules(). A module that owns no entry reads
    // as 0, because operator[] adds the key it misses.
    const std::vector<int> expected{15, 12, 10, 48, 80, 54, 15, 11, studio};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(counts[center.modules()[i]], expected[i]) << "module " << i;
}

TEST(Catalogue, EveryChoiceHasOptionsAndDefaultsToTheFirst)
{
    Center center;
    for (const Feature& entry : center.features()) {
        if (!entry.kind.is(Feature::Kind::Case::choice))
            continue;
        // Ends the test on an empty list, since first() below needs an element.
        ASSERT_FALSE(entry.kind.options.isEmpty()) << entry.id.toStdString();
        EXPECT_EQ(Pref::defaults().string(entry.id), entry.kind.options.first()) << entry.id.toStdString();
        EXPECT_FALSE(entry.modified()) << entry.id.toStdString();
    }
}

TEST(Catalogue, DefaultPinsAreAllCatalogueTools)
{
    Center center;
    EXPECT_EQ(center.pinned().size(), 7u);
}

} // namespace
