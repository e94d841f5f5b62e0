/*
 * Checks that groups and their titles convert both ways and that the list of groups follows the
 * enum.
 */
#include "app/Group.h"

#include <gtest/gtest.h>

TEST(Group, TitlesMapBackExactly)
{
    EXPECT_EQ(Groups::fromTitle("Mouse & Trackpad"), Group::pointer);
    EXPECT_EQ(Groups::fromTitle("Apple Apps"), Group::apple);
    // Matching is exact: an enumerator's name, a different letter case or a trailing space gives
    // nullopt.
    for (const char* refused : {"pointer", "audio", "mouse & trackpad", "Audio ", ""})
        EXPECT_EQ(Groups::fromTitle(refused), std::nullopt) << refused;
}

TEST(Group, AllCasesInDeclaredOrderRoundTripThroughTheirTitles)
{
    const auto& all = Groups::allCases();
    EXPECT_EQ(all.front(), Group::audio);
    EXPECT_EQ(all.back(), Group::system);
    for (size_t i = 0; i < all.size(); ++i) {
        // The enum values must equal their list index, so they start at 0 and have no gaps.
        EXPECT_EQ(size_t(all[i]), i);
        EXPECT_EQ(Groups::fromTitle(Groups::title(all[i])), all[i]);
        EXPECT_FALSE(Groups::symbol(all[i]).isEmpty());
    }
    EXPECT_EQ(Groups::symbol(Group::pointer), "cursorarrow.motionlines");
}
