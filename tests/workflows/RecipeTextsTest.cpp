// What a workflow's pages show of it: its output extension, a sample file name and one line per step.

#include "workflows/Recipe.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using O = Recipe::Operation;

// Leaves every field but the steps as a default-constructed recipe has it, so each expectation
// below also pins the defaults a test did not set.
Recipe with(Recipe::Steps steps)
{
    Recipe recipe;
    recipe.steps = steps;
    return recipe;
}

TEST(RecipeTexts, ImageExtensionIsJpegWhenCompressingWhateverTheFormat)
{
    Recipe limit = with({O::convert, O::limit});
    limit.format = Recipe::Format::png;
    // The recipe asks for PNG, but its limit step compresses, and that decides the extension
    // before the format is looked at.
    EXPECT_EQ(limit.imageExtension(), "jpeg");
    // With neither a convert nor a limit step the format plays no part, and the sample keeps png.
    EXPECT_EQ(with({O::resize}).imageExtension(), "png");
    Recipe tiff = with({O::convert});
    tiff.format = Recipe::Format::tiff;
    EXPECT_EQ(tiff.imageExtension(), "tiff");
    tiff.format = Recipe::Format::jpg;
    EXPECT_EQ(tiff.imageExtension(), "jpeg"); // never the short "jpg"
    tiff.format = Recipe::Format::heic;
    EXPECT_EQ(tiff.imageExtension(), "heic");
}

// One row of the table. `make` is a function and not a finished recipe, so the recipe is built
// inside the running test and not while the program's static data is set up.
struct ExampleCase {
    const char* name;
    std::function<Recipe()> make;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the row's name on a failure; without it the
// parameter would be shown as raw bytes.
void PrintTo(const ExampleCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecipeFilenameExample : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(RecipeFilenameExample, ShowsTheSampleBeforeAndAfter)
{
    EXPECT_EQ(GetParam().make().filenameExample(), QString::fromUtf8(GetParam().expected));
}

const ExampleCase exampleCases[] = {
    {"NewWorkflow", [] { return Recipe(); }, "Sample.png  →  Sample-001.png"},
    {"SocialImages", [] { return Recipe::examples()[0]; }, "Sample.png  →  Social-001.jpeg"},
    {"VideoKindAndDate",
     [] {
         // The pattern holds no {n}, and no number is added on its own: {kind} gives "Videos",
         // {date} the day, and the extension of the .mov sample stays.
         Recipe r = with({O::select, O::rename});
         r.kind = Recipe::Kind::video;
         r.pattern = "{kind} {date}";
         return r;
     },
     "Sample.mov  →  Videos 2026-03-18.mov"},
    {"FilterAllWithoutRename",
     [] {
         // Without a rename step the pattern is not applied, so both sides of the arrow are equal.
         Recipe r = with({O::select});
         r.kind = Recipe::Kind::all;
         return r;
     },
     "Sample.png  →  Sample.png"},
    {"NameTwice",
     [] {
         // Each occurrence of a token is replaced, not just the first one.
         Recipe r = with({O::rename});
         r.pattern = "{name}+{name}";
         return r;
     },
     "Sample.png  →  Sample+Sample.png"},
    {"UnknownTokensStayAndCaseMatters",
     [] {
         // Tokens match by exact case: {N} and {x} are left as written, and only {n} turns into
         // 001.
         Recipe r = with({O::rename});
         r.pattern = "{N}-{x}-{n}";
         return r;
     },
     "Sample.png  →  {N}-{x}-001.png"},
    {"ImageStepOverridesTheFilterSample",
     [] {
         // Documents alone would give a .pdf sample, as the last row shows. The clean step works
         // on images, so the sample turns into a .png.
         Recipe r = with({O::select, O::clean});
         r.kind = Recipe::Kind::documents;
         return r;
     },
     "Sample.png  →  Sample.png"},
    {"DocumentsWithoutImageStep",
     [] {
         // Zipping is no image step, so the kind of the filter still chooses the sample.
         Recipe r = with({O::select, O::zip});
         r.kind = Recipe::Kind::documents;
         return r;
     },
     "Sample.pdf  →  Sample.pdf"},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RecipeFilenameExample, ::testing::ValuesIn(exampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecipeTexts, StepDescriptionsFollowTheExecutionOrderWithTheirDetails)
{
    EXPECT_EQ(Recipe::examples()[3].stepDescriptions(),
              (QStringList{"Skip duplicates", QString::fromUtf8("Group into folders · Modified month")}));

    // The steps are given in a jumbled order on purpose: the descriptions must come out from
    // filter to ZIP however the list was put together.
    Recipe r = with({O::zip, O::proof, O::sort, O::rename, O::limit, O::clean, O::convert, O::resize, O::select});
    r.kind = Recipe::Kind::pictures;
    r.contains = "IMG";
    r.minimumWidth = 1200;
    r.olderDays = 10000;
    r.bucket = Recipe::Bucket::age;
    r.format = Recipe::Format::png;
    EXPECT_EQ(r.stepDescriptions(),
              (QStringList{
                  QString::fromUtf8("Filter files · Images, name includes “IMG”, ≥ 1200 px wide, ≥ 10000 days old"),
                  QString::fromUtf8("Resize images · 1080 px longest edge"),
                  QString::fromUtf8("Convert images · JPEG"), // compressing makes JPEG whatever the format
                  QString::fromUtf8("Remove metadata · verify GPS and IPTC removal"),
                  QString::fromUtf8("Compress JPEG · up to 800 KB"),
                  QString::fromUtf8("Rename · {name}-{n}"),
                  QString::fromUtf8("Group into folders · Archive by age · 30 days"),
                  QString::fromUtf8("Create contact sheets · 20 images per sheet"),
                  "Package as ZIP",
              }));
}

TEST(RecipeTexts, AFilterWithoutConditionsNamesOnlyTheKind)
{
    // The kind is left at its default here, which reads "All files"; no separator or empty
    // condition may follow it.
    EXPECT_EQ(with({O::select}).stepDescriptions(), QStringList{QString::fromUtf8("Filter files · All files")});
}

TEST(RecipeTexts, EveryStepHasASymbol)
{
    EXPECT_EQ(Recipe::icon(O::select), "line.3.horizontal.decrease");
    EXPECT_EQ(Recipe::icon(O::zip), "archivebox");
    // Walks the list of operations itself, so a step added there without a symbol fails here.
    for (const O operation : Recipe::allOperations())
        EXPECT_FALSE(Recipe::icon(operation).isEmpty());
}

} // namespace
