/*
 * Checks the workflow value itself: the order of its steps, the limits `validate` enforces, its
 * conversion to and from JSON, and equality. The two tables start each row from a default Recipe,
 * apply one change and see whether `validate` or `fromJson` accepts the result. JSON is read here
 * through `fromJson`, which keeps the stored id, so a round trip can be compared with plain
 * equality.
 */
#include "workflows/Recipe.h"

#include "app/DecodingError.h"
#include "app/FileActionError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

using O = Recipe::Operation;

TEST(Recipe, OrderedFollowsTheExecutionOrderWhateverTheInsertionOrder)
{
    Recipe recipe;
    // A default workflow already has a step, since it validates and an empty set does not.
    // Clearing it leaves just the three inserted below.
    recipe.steps = {};
    recipe.steps.insert(O::zip);
    recipe.steps.insert(O::select);
    recipe.steps.insert(O::rename);
    EXPECT_EQ(recipe.ordered(), (std::vector<O>{O::select, O::rename, O::zip}));
}

// `change` is applied to a fresh default Recipe, which is itself valid, so a refusal comes from
// that change alone.
struct ValidationCase {
    const char* name;
    std::function<void(Recipe&)> change;
    bool valid;
};

void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecipeValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(RecipeValidation, AcceptsOnlyWorkflowsWithinTheLimits)
{
    Recipe recipe;
    GetParam().change(recipe);
    if (GetParam().valid) {
        EXPECT_NO_THROW(recipe.validate());
        return;
    }
    try {
        recipe.validate();
        // Reached only when `validate` did not throw. Without it, a wrongly accepted workflow
        // would pass unnoticed.
        ADD_FAILURE() << "accepted";
    } catch (const FileActionError& error) {
        // Every refused row gets the same text, whichever field broke its limit.
        EXPECT_EQ(error.localizedDescription(), Recipe::invalidMessage);
    }
}

// Most limits are tried on or just past their edge: edge 16 passes, 15 and 16385 do not. The name
// limit counts visible characters, so 64 times "e" plus a combining accent passes although it is
// 128 UTF-16 units. A name of blanks is refused but a blank pattern is not, and a leading dot
// counts only in the very first position.
const ValidationCase validationCases[] = {
    {"NewWorkflow", [](Recipe&) {}, true},
    {"Name64", [](Recipe& r) { r.name = QString(64, 'n'); }, true},
    {"Name65", [](Recipe& r) { r.name = QString(65, 'n'); }, false},
    {"Name64CombinedCharacters", [](Recipe& r) { r.name = QString("e\u0301").repeated(64); }, true},
    {"NameOfBlanks", [](Recipe& r) { r.name = "  "; }, false},
    {"BlankThenDot", [](Recipe& r) { r.name = " .hidden"; }, true},
    {"LeadingDot", [](Recipe& r) { r.name = ".hidden"; }, false},
    {"NameSlash", [](Recipe& r) { r.name = "a/b"; }, false},
    {"NameColon", [](Recipe& r) { r.name = "a:b"; }, false},
    {"NameNul", [](Recipe& r) { r.name = QString("a") + QChar(0) + "b"; }, false},
    {"Pattern120", [](Recipe& r) { r.pattern = QString(120, 'p'); }, true},
    {"Pattern121RenameOff",
     [](Recipe& r) {
         // The pattern's length is checked even when no Rename step would use it; archiveDays is
         // likewise checked with grouping off.
         r.pattern = QString(121, 'p');
         r.steps = {O::zip};
     },
     false},
    {"EmptyPatternWithRename", [](Recipe& r) { r.pattern = ""; }, false},
    {"BlankPatternWithRename", [](Recipe& r) { r.pattern = " "; }, true},
    {"NoSteps", [](Recipe& r) { r.steps = {}; }, false},
    {"Contains101", [](Recipe& r) { r.contains = QString(101, 'c'); }, false},
    {"Edge16", [](Recipe& r) { r.edge = 16; }, true},
    {"Edge15", [](Recipe& r) { r.edge = 15; }, false},
    {"Edge16385", [](Recipe& r) { r.edge = 16385; }, false},
    {"TargetKB0", [](Recipe& r) { r.targetKB = 0; }, false},
    {"TargetKB100000", [](Recipe& r) { r.targetKB = 100000; }, true},
    {"MinimumWidthNegative", [](Recipe& r) { r.minimumWidth = -1; }, false},
    {"OlderDays36501", [](Recipe& r) { r.olderDays = 36501; }, false},
    {"ArchiveDays0GroupOff", [](Recipe& r) { r.archiveDays = 0; }, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, RecipeValidation, ::testing::ValuesIn(validationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recipe, JsonRoundTripKeepsEveryFieldAndWritesTheUuidInUpperCase)
{
    Recipe recipe = Recipe::examples()[1];
    recipe.contains = "IMG";
    recipe.bucket = Recipe::Bucket::age;
    recipe.format = Recipe::Format::tiff;
    const QJsonObject json = recipe.toJson();
    // A field added to or dropped from the JSON must change this count too.
    EXPECT_EQ(json.size(), 13);
    // QUuid prints lower-case digits by itself, so the upper case has to come from `toJson`.
    EXPECT_EQ(json["id"].toString(), json["id"].toString().toUpper());
    EXPECT_EQ(json["bucket"].toString(), "Archive by age");
    // Equality includes the id, so this also shows that `fromJson` keeps it.
    EXPECT_EQ(Recipe::fromJson(json), recipe);
}

// Reading is lenient in three ways at once: letter case of the id, a repeated step and an unknown
// key. A throw from any of them would fail the test.
TEST(Recipe, ReadingTakesTheIdInEitherCaseAndAStepNamedTwiceOnce)
{
    QJsonObject json = Recipe().toJson();
    json["id"] = json["id"].toString().toLower();
    json["steps"] = QJsonArray{"Rename", "Rename"};
    json["comment"] = "ignored";
    const Recipe read = Recipe::fromJson(json);
    EXPECT_EQ(read.ordered(), std::vector<O>{O::rename});
}

struct BrokenCase {
    const char* name;
    std::function<void(QJsonObject&)> change;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecipeBrokenJson : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RecipeBrokenJson, DoesNotRead)
{
    QJsonObject json = Recipe().toJson();
    GetParam().change(json);
    EXPECT_THROW(Recipe::fromJson(json), DecodingError);
}

// Values are not coerced: "1080" as text is no number, and 10.5 is not rounded. QUuid's own parser
// takes an id in braces, so that row holds `fromJson` to a stricter form.
const BrokenCase brokenCases[] = {
    {"MissingArchiveDays", [](QJsonObject& j) { j.remove("archiveDays"); }},
    {"FormatCaseName", [](QJsonObject& j) { j["format"] = "jpg"; }},
    {"UnknownStep", [](QJsonObject& j) { j["steps"] = QJsonArray{"Sharpen"}; }},
    {"BracedId", [](QJsonObject& j) { j["id"] = "{" + j["id"].toString() + "}"; }},
    {"NotAnId", [](QJsonObject& j) { j["id"] = "workflow-1"; }},
    {"EdgeAsText", [](QJsonObject& j) { j["edge"] = "1080"; }},
    {"EdgeFraction", [](QJsonObject& j) { j["edge"] = 10.5; }},
    {"NameNumber", [](QJsonObject& j) { j["name"] = 3; }},
};

INSTANTIATE_TEST_SUITE_P(Rows, RecipeBrokenJson, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recipe, EqualityComparesEveryFieldAndSameSettingsIgnoresTheId)
{
    const Recipe a = Recipe::examples()[0];
    Recipe b = a;
    EXPECT_EQ(a, b);
    // Works only while the first example's archiveDays is not 31; otherwise the two would still be
    // equal.
    b.archiveDays = 31;
    EXPECT_NE(a, b);
    Recipe c = a;
    c.id = QUuid::createUuid();
    EXPECT_NE(a, c);
    EXPECT_TRUE(a.sameSettings(c));
    // An "e" followed by a combining accent, against the single character below. QString's own
    // comparison goes by code units and would call the two names different.
    c.name = "Cafe\u0301";
    Recipe d = c;
    d.name = "Caf\u00e9";
    EXPECT_EQ(c, d); // canonically equivalent texts
}

TEST(Recipe, TheExamplesAreValidAndDifferInTheirIds)
{
    const auto& examples = Recipe::examples();
    // Stops the test before the fixed indexes below could run past the end.
    ASSERT_EQ(examples.size(), 7u);
    // These positions are relied on by index, so reordering the examples fails here.
    EXPECT_EQ(examples[3].name, "Sort by date");
    EXPECT_EQ(examples[3].bucket, Recipe::Bucket::month);
    EXPECT_EQ(examples[5].edge, 1920);
    for (const Recipe& recipe : examples)
        EXPECT_NO_THROW(recipe.validate()) << recipe.name.toStdString();
    EXPECT_NE(examples[0].id, examples[1].id);
}

} // namespace
