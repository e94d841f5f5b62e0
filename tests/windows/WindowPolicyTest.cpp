/*
 * Runs a table of cases through WindowPolicy::matches, which checks an application's name and
 * identifier against a typed, comma-separated list. Each row holds the inputs, what an empty list
 * means and the expected answer. Together the rows fix the rules: blank entries are dropped, the
 * rest are compared whole and without regard to case, and the empty-list setting counts only when
 * no entry is left.
 */
#include "windows/WindowPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using WindowPolicy::EmptyList;

struct PolicyCase {
    // Also becomes the suffix of the generated test's name, where GoogleTest accepts only letters,
    // digits and underscores, and no duplicates.
    std::string name;
    QString list;
    // Either of name and identifier is enough for a match; std::nullopt stands for one that is not
    // known and matches no entry.
    std::optional<QString> app;
    std::optional<QString> id;
    // The answer for a list without entries. The row with "Saf" passes matchesAll and still
    // expects false, because one entry is enough to switch this off.
    EmptyList ifEmpty;
    bool matches;
};

class WindowPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(WindowPolicyTest, MatchesWholeEntriesWithoutCase)
{
    const PolicyCase& c = GetParam();
    EXPECT_EQ(WindowPolicy::matches(c.list, c.app, c.id, c.ifEmpty), c.matches);
}

const std::optional<QString> none;

INSTANTIATE_TEST_SUITE_P(
    Table, WindowPolicyTest,
    ::testing::Values(
        PolicyCase{"EmptyListGivesTheDefaultAll", "", "Safari", "com.apple.Safari", EmptyList::matchesAll, true},
        PolicyCase{"EmptyListGivesTheDefaultNone", "", "Safari", "com.apple.Safari", EmptyList::matchesNone, false},
        PolicyCase{"BlanksAndCommasAreEmpty", " , ,\n,\t ", "Safari", none, EmptyList::matchesAll, true},
        PolicyCase{"BlanksAndCommasAreEmptyNone", " , ,\n,\t ", "Safari", none, EmptyList::matchesNone, false},
        PolicyCase{"NameInOtherCaseWithTrailingComma", "sAFARI, ", "Safari", none, EmptyList::matchesNone, true},
        PolicyCase{"IdentifierInOtherCaseWithoutName", "COM.APPLE.SAFARI", none, "com.apple.Safari",
                   EmptyList::matchesNone, true},
        PolicyCase{"NameFollowedByAWordIsAnotherEntry", "Safari Technology", "Safari", "com.apple.Safari",
                   EmptyList::matchesAll, false},
        PolicyCase{"PrefixMatchesNothing", "Saf", "Safari", "com.apple.Safari", EmptyList::matchesAll, false},
        PolicyCase{"SubstringOfIdentifierMatchesNothing", "apple", "Safari", "com.apple.Safari", EmptyList::matchesAll,
                   false},
        PolicyCase{"LaterEntryMatches", "Mail,\n  Preview ,Safari", "Safari", none, EmptyList::matchesNone, true},
        PolicyCase{"NoNameNoIdMatchesNothing", "Safari", none, none, EmptyList::matchesAll, false},
        PolicyCase{"UnicodeLowerCasing", "ÉDITEUR", "Éditeur", none, EmptyList::matchesNone, true},
        PolicyCase{"OtherAppIsNotMatched", "Mail, Preview", "Safari", "com.apple.Safari", EmptyList::matchesAll,
                   false}),
    [](const auto& info) { return info.param.name; });

} // namespace
