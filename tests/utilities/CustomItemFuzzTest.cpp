// Damaged "custom.items" records: reading gives a list or nothing, the catalogue never loses a
// built-in tool, and removing an item keeps every other stored element.

#include "app/Pref.h"
#include "utilities/CustomItem.h"
#include "utilities/ToolsModule.h"

#include "support/Mutator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

        tools.remove(removed);
        const QByteArray after = Pref::defaults().data(itemsKey);
        const QJsonDocument before = QJsonDocument::fromJson(input);
        if (!before.isArray())
            return after == (input.isEmpty() ? QByteArray("[]") : input); // nothing stored is an empty list
        QJsonArray expected;
        for (const QJsonValue& value : before.array())
            if (!(value.isObject() && value.toObject().value("id") == QJsonValue(removed)))
                expected.append(value);
        return QJsonDocument::fromJson(after).array() == expected;
    });
    EXPECT_GT(decoded, 100);
}

} // namespace
