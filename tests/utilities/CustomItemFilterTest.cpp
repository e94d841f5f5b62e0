// Which pins a custom item's application filter shows: one rule for the status menu and the
// quick panel.

#include "utilities/CustomItem.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* name;
    QString filter;
    QString app;
    bool shown;
};

// Failure messages then show the case's name instead of its raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class CustomItemFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CustomItemFilter, ShowsThePinOnlyForTheApplicationsItNames)
{
    const FilterCase& c = GetParam();
    // Both items share an id but have different filters, so the result tells which one was used:
    // for "mail" the first says yes, while the second names only "Nothing".
    const std::vector<CustomItem> items{
        {QStringLiteral("custom.A"), QStringLiteral("First"), std::nullopt, c.filter},
        // A second item with the same id never counts.
        {QStringLiteral("custom.A"), QStringLiteral("Second"), std::nullopt, QStringLiteral("Nothing")},
    };
    // The lookup by id and the item's own rule must give the same answer.
    EXPECT_EQ(CustomItem::showsPin(items, QStringLiteral("custom.A"), c.app), c.shown);
    EXPECT_EQ(items.front().shows(c.app), c.shown);
}

// The cases fix how a filter is split: spaces and tabs around a name, letter case and a trailing
// comma do not matter. A filter of only separators or blanks names no application and so hides the
// pin. The lambda turns each name into part of the test's name, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Filters, CustomItemFilter,
                         ::testing::Values(FilterCase{"EmptyShowsEverywhere", "", "Notes", true},
                                           FilterCase{"NamedAppInAnyCase", " Safari ,\tMail,", "mail", true},
                                           FilterCase{"OtherApp", "Safari, Mail", "Notes", false},
                                           FilterCase{"NoFrontApp", "Safari", "", false},
                                           FilterCase{"OnlySeparatorsNameNoApp", " , ,", "Notes", false},
                                           FilterCase{"OnlyBlanksNameNoApp", " \t ", "Notes", false},
                                           FilterCase{"OnlySeparatorsWithNoFrontApp", ",,", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomItemFilter, PinsThatAreNoCustomItemAlwaysShow)
{
    // With no items at all the id matches nothing, and an unmatched id means the pin is shown.
    EXPECT_TRUE(CustomItem::showsPin({}, QStringLiteral("window.fill"), QStringLiteral("Notes")));
}

} // namespace
