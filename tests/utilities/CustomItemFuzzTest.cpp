// Damaged "custom.items" records: reading gives a list or nothing, the catalogue never loses a
// built-in tool, and removing an item keeps every other element that reads and sets aside, as it
// was stored, a list that did not read whole.

#include "app/Pref.h"
#include "utilities/CustomItem.h"
#include "utilities/ToolsModule.h"

#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

const QString itemsKey = QStringLiteral("custom.items");
const QString removed = QStringLiteral("custom.6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F");

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("[").repeated(depth) + inner + QByteArray("]").repeated(depth);
}

TEST(CustomItemFuzz, DamagedRecordsNeverCostABuiltInToolOrAnotherItem)
{
    const QByteArray seed =
        R"([{"id":"custom.6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F","name":"Safari","bundle":"com.apple.Safari","filter":""},)"
        R"({"id":"custom.0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9","name":"Daily note","bundle":null,"filter":"Notes, Mail"},)"
        R"({"id":"custom.11111111-2222-4333-8444-555555555555","name":"Terminal","bundle":"com.apple.Terminal","filter":"","extra":[1,2.5e3,true]}])";
    testsupport::Mutator mutator({seed, QByteArray("[]")}, 11);
    mutator.nest = nestJson;
    const auto builtIn = ToolsModule::catalogue();
    ToolsModule tools;
    int decoded = 0;
    testsupport::fuzz(mutator, 4000, [&](const QByteArray& input) {
        Pref::defaults().set(itemsKey, input);
        const auto items = tools.items();
        decoded += items.empty() ? 0 : 1;
        const auto features = tools.features();
        if (features.size() != builtIn.size() + items.size())
            return false;
        for (size_t i = 0; i < builtIn.size(); ++i)
            if (features[i].id != builtIn[i].id)
                return false;
        for (const CustomItem& item : items) {
            if (!CustomItem::isCustomId(item.id))
                return false;
            item.shows(QStringLiteral("Notes"));
        }

        // The first edit: every element that reads stays, and nothing else is lost: a list that
        // did not read whole is kept aside exactly as stored.
        Pref::defaults().remove(itemsKey + ".unreadable");
        const auto readable = CustomItem::elements(input);
        std::vector<CustomItem> expected;
        bool whole = readable.whole;
        for (const CustomItem& item : readable.items) {
            whole = whole && CustomItem::isCustomId(item.id);
            if (CustomItem::isCustomId(item.id) && item.id != removed)
                expected.push_back(item);
        }
        tools.remove(removed);
        const QVariant aside = Pref::defaults().object(itemsKey + ".unreadable");
        if (Pref::defaults().data(itemsKey) != CustomItem::encode(expected))
            return false;
        return whole ? !aside.isValid() : aside == QVariant(input);
    });
    EXPECT_GT(decoded, 100);
}

} // namespace
