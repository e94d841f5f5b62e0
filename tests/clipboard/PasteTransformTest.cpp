/*
 * Checks the text transforms by exact comparison, without any page or model. Most of the work is a
 * table whose rows each become a test of their own and go through PasteTransforms::apply. Two
 * plain tests follow: one for the line splitter, whose rules for breaks and empty lines show up
 * again in the table's results, and one for the titles and the way back from a title to its
 * transform. Nothing is shared between cases except the constant long address part, so rows can be
 * added or moved freely.
 */
#include "clipboard/PasteTransform.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The name becomes the last part of the test's name, so it must be unique in
// the table and, as GoogleTest demands, hold no spaces or punctuation.
struct TransformCase {
    const char* name;
    PasteTransform transform;
    QString input;
    QString output;
};

class PasteTransformCases : public ::testing::TestWithParam<TransformCase> {};

TEST_P(PasteTransformCases, GivesTheExpectedText)
{
    EXPECT_EQ(PasteTransforms::apply(GetParam().transform, GetParam().input), GetParam().output);
}

// Two characters more than the 128 an address may have before its @. The case that uses it expects
// a shortened address, not an empty result.
const QString longLocal = QString(130, 'a');

// Some rows follow from splitting first. "\na\n\nb\n" is five lines: empty, a, empty, b, empty;
// dropping repeats leaves empty, a, b, joined as "\na\nb". For CSV, a tab parts the cells, each
// cell is quoted with inner quotes doubled, and rows are joined with CR LF, so b"c turns into
// "b""c". Trimming rewrites all breaks as LF, while the case changes keep CR and CR LF as they
// came. Sorting compares digits by value, which puts item2 before item10.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTransformCases,
    ::testing::Values(
        // Lines end at a CR LF pair, a lone CR and a LF alike; empty lines are kept.
        TransformCase{"cleanSplitsAtEveryBreak", PasteTransform::clean, "a\r\nb\rc", "a\nb\nc"},
        TransformCase{"cleanKeepsEmptyLines", PasteTransform::clean, "  a  \n\n\tb", "a\n\nb"},
        TransformCase{"cleanTrimsUnicodeSpaces", PasteTransform::clean, QStringLiteral("\u3000x\u00a0\u2003"), "x"},
        TransformCase{"cleanLeavesOtherBreaksAlone", PasteTransform::clean, QStringLiteral(" \u2028a\u000b "),
                      QStringLiteral("\u2028a\u000b")},
        TransformCase{"cleanOfTrailingBreak", PasteTransform::clean, "a \n", "a\n"},
        TransformCase{"uniqueKeepsFirstOccurrence", PasteTransform::unique, "b\na\nb", "b\na"},
        TransformCase{"uniqueKeepsTheFirstEmptyLineOnly", PasteTransform::unique, "\na\n\nb\n", "\na\nb"},
        TransformCase{"uniqueComparesCanonically", PasteTransform::unique, QStringLiteral("caf\u00e9\ncafe\u0301"),
                      QStringLiteral("caf\u00e9")},
        TransformCase{"uniqueIsCaseSensitiveAndUntrimmed", PasteTransform::unique, "A\na\na ", "A\na\na "},
        TransformCase{"sortInFinderOrder", PasteTransform::sort, "item10\nitem2\nItem1", "Item1\nitem2\nitem10"},
        TransformCase{"sortPutsEmptyLinesFirst", PasteTransform::sort, "b\n\na", "\na\nb"},
        TransformCase{"sortKeepsEqualLinesInOrder", PasteTransform::sort, "b\nA\na\nB", "A\na\nb\nB"},
        TransformCase{"lowerKeepsCarriageReturns", PasteTransform::lower, QStringLiteral("ÀB\r\nC\rD"),
                      QStringLiteral("àb\r\nc\rd")},
        TransformCase{"upperFullMapping", PasteTransform::upper, QStringLiteral("straße\r"), "STRASSE\r"},
        TransformCase{"titleKeepsApostrophesInWords", PasteTransform::title, "don't STOP\rme now",
                      "Don't Stop\rMe Now"},
        TransformCase{"plainIsUnchanged", PasteTransform::plain, "a\r\n b \r", "a\r\n b \r"},
        TransformCase{"emailWithoutAtIsEmpty", PasteTransform::email, "no address here, see www.example.com", ""},
        TransformCase{"emailOnceWithoutPunctuation", PasteTransform::email,
                      "Write to ann@example.com, or ann@example.com.", "ann@example.com"},
        TransformCase{"emailStripsPunctuationAround", PasteTransform::email, "..ann@example.com and ann@example.com",
                      "ann@example.com"},
        TransformCase{"emailInOrderOfAppearance", PasteTransform::email, "z@b.io then a.b+c@Mail.Example.ORG;",
                      "z@b.io\na.b+c@Mail.Example.ORG"},
        TransformCase{"emailNeedsATopLevelDomain", PasteTransform::email, "me@localhost", ""},
        TransformCase{"emailLocalPartAtMost128", PasteTransform::email, longLocal + "@x.io",
                      QString(128, 'a') + "@x.io"},
        TransformCase{"webWithoutClosingPunctuation", PasteTransform::web, "See (https://example.com/a).",
                      "https://example.com/a"},
        TransformCase{"webStopsAtQuotesAndBrackets", PasteTransform::web,
                      "HTTP://X.ORG/?q=1'x <http://a.io/b>\"https://c.io\"",
                      "HTTP://X.ORG/?q=1\nhttp://a.io/b\nhttps://c.io"},
        TransformCase{"webOnlyHttp", PasteTransform::web, "ftp://files.example.com www.example.com", ""},
        TransformCase{"webOnceEach", PasteTransform::web, "http://a.io/x, http://a.io/x!", "http://a.io/x"},
        TransformCase{"csvQuotesEveryCell", PasteTransform::csv, "a\tb\"c", "\"a\",\"b\"\"c\""},
        TransformCase{"csvOfEmptyText", PasteTransform::csv, "", "\"\""},
        TransformCase{"csvTrailingBreakGivesAnEmptyRow", PasteTransform::csv, "a\n", "\"a\"\r\n\"\""},
        TransformCase{"csvAdjacentTabs", PasteTransform::csv, "a\t\tb\r\nc", "\"a\",\"\",\"b\"\r\n\"c\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasteTransform, LinesSplitAtEveryBreakAndKeepEmptyOnes)
{
    EXPECT_EQ(PasteTransforms::lines("a\r\nb\rc"), (QStringList{"a", "b", "c"}));
    // Empty text is one empty line and not zero lines, in keeping with the CSV case where it gives
    // a single empty cell.
    EXPECT_EQ(PasteTransforms::lines(""), QStringList{""});
    // A break at the end opens one more, empty line. That is why a trailing break adds an empty
    // row to the CSV output.
    EXPECT_EQ(PasteTransforms::lines("a\n"), (QStringList{"a", ""}));
    // The first CR stands alone and the second pairs with the LF, so there are two breaks and
    // three empty lines. Counting each character as a break would give four.
    EXPECT_EQ(PasteTransforms::lines("\r\r\n"), (QStringList{"", "", ""}));
}

TEST(PasteTransform, TitlesAreTheRawValuesInDeclarationOrder)
{
    QStringList titles;
    // Goes through the transforms in declared order, checking that each title leads back to the
    // transform it came from while collecting the titles for the comparison below.
    for (const PasteTransform transform : PasteTransforms::allCases) {
        titles.append(PasteTransforms::title(transform));
        EXPECT_EQ(PasteTransforms::fromTitle(titles.back()), transform);
    }
    // Spelled out in full, so that rewording a title or reordering the transforms fails here and
    // has to be a deliberate change.
    EXPECT_EQ(titles,
              (QStringList{"Trim lines", "Remove duplicate lines", "Sort lines", "lowercase", "UPPERCASE", "Title Case",
                           "Extract emails", "Extract web addresses", "Tab-separated table to CSV", "Plain text"}));
    // The lookup is exact: "trim lines" differs from "Trim lines" only in its first letter and
    // still finds nothing, and neither does an empty title.
    EXPECT_FALSE(PasteTransforms::fromTitle("trim lines"));
    EXPECT_FALSE(PasteTransforms::fromTitle(""));
}

} // namespace
