// Damaged "studio.recipes" libraries: the library always opens with workflows that validate, and
// the first save keeps whatever it did not read whole aside, byte for byte.

#include "app/Pref.h"
#include "support/Mutator.h"
#include "workflows/StudioKeys.h"
#include "workflows/Workshop.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("[").repeated(depth) + inner + QByteArray("]").repeated(depth);
}

TEST(WorkshopFuzz, DamagedLibrariesOpenAndTheFirstSaveLosesNothing)
{
    Recipe social = Recipe::examples().front();
    Recipe mine;
    mine.name = QStringLiteral("Client “proof” é");
    mine.pattern = QStringLiteral("{date}-{n}");
    const QByteArray seed = QJsonDocument(QJsonArray{social.toJson(), mine.toJson()}).toJson(QJsonDocument::Compact);
    testsupport::Mutator mutator({seed}, 13);
    mutator.nest = nestJson;
    const QString aside = StudioKeys::recipes + QStringLiteral(".unreadable");
    int whole = 0;
    testsupport::fuzz(mutator, 2500, [&](const QByteArray& input) {
        Pref::defaults().remove(aside);
        Pref::defaults().set(StudioKeys::recipes, input);
        Workshop workshop;
        if (workshop.recipes().empty())
            return false;
        for (const Recipe& recipe : workshop.recipes()) {
            try {
                recipe.validate();
            } catch (const std::exception&) {
                return false;
            }
            recipe.ordered();
        }
        // Opening never rewrites what is stored.
        if (Pref::defaults().data(StudioKeys::recipes) != input)
            return false;

        // The first edit: an import appended and saved.
        Recipe imported;
        imported.name = QStringLiteral("Imported");
        const auto before = workshop.recipes();
        workshop.append({imported});
        workshop.persist();
        const QVariant kept = Pref::defaults().object(aside);
        const bool readWhole = !workshop.keepsUnreadable();
        whole += readWhole ? 1 : 0;
        // Read whole means every stored element is in the library.
        if (readWhole && qsizetype(before.size()) != QJsonDocument::fromJson(input).array().size())
            return false;
        if (Workshop().recipes() != workshop.recipes())
            return false;
        return readWhole ? !kept.isValid() && before.size() + 1 == workshop.recipes().size() : kept == QVariant(input);
    });
    EXPECT_GT(whole, 20);
}

} // namespace
