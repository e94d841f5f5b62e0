// Damaged workflow files: `decode` ends in a workflow that validates with a new id, or in one of
// its two errors, never in a crash or a hang.

#include "workflows/Recipe.h"

#include "app/DecodingError.h"
#include "app/FileActionError.h"
#include "support/Mutator.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("{\"a\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
}

TEST(RecipeDecodeFuzz, EveryFileReadsValidOrFailsWithAnError)
{
    Recipe mine = Recipe::examples()[1];
    mine.name = QString::fromUtf8("Client “proof” é");
    mine.contains = "IMG";
    std::vector<QByteArray> seeds;
    for (const Recipe& recipe : {Recipe::examples()[0], mine})
        seeds.push_back(QJsonDocument(recipe.toJson()).toJson(QJsonDocument::Indented));
    testsupport::Mutator mutator(seeds, 101);
    mutator.nest = nestJson;
    int read = 0;
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& input) {
        try {
            const Recipe recipe = Recipe::decode(input);
            recipe.validate();
            recipe.filenameExample();
            recipe.stepDescriptions();
            ++read;
            return recipe.id != Recipe::examples()[0].id && recipe.id != mine.id;
        } catch (const DecodingError&) {
            return true;
        } catch (const FileActionError& error) {
            return error.localizedDescription() == Recipe::invalidMessage ||
                   error.localizedDescription() == Recipe::tooLargeMessage;
        }
    });
    EXPECT_GT(read, 20);
}

} // namespace
