#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

QStringList finderSorted(QStringList names)
{
    std::vector<QString> items(names.begin(), names.end());
    plat::Text::sortFinderOrder<QString>(items, [](const QString& s) { return s; });
    return QStringList(items.begin(), items.end());
}

TEST(Text, FinderOrderIgnoresCaseAndComparesNumbersByValue)
{
    EXPECT_EQ(finderSorted({"file10", "File2", "file1"}), (QStringList{"file1", "File2", "file10"}));
    EXPECT_EQ(finderSorted({"Scan 10", "Scan 2", "scan 1"}), (QStringList{"scan 1", "Scan 2", "Scan 10"}));
    EXPECT_EQ(finderSorted({"b", "Ä", "a", "z"}), (QStringList{"a", "Ä", "b", "z"}));
    EXPECT_LT(plat::Text::finderCompare("IMG 9", "img 10"), 0);
}

TEST(Text, FinderOrderKeepsTheOrderOfNamesThatCompareEqual)
{
    EXPECT_EQ(finderSorted({"Read", "read", "READ"}), (QStringList{"Read", "read", "READ"}));
    EXPECT_EQ(finderSorted({"READ", "read", "Read"}), (QStringList{"READ", "read", "Read"}));
}

} // namespace
