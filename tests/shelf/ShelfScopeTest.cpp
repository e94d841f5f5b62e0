/*
 * Checks the texts a ShelfScope derives from a set of shelved items, and how it counts them. A
 * table of cases gives the numbers of files, folders and texts and the wanted strings; the one
 * parameterised test makes the files and folders on disk, collects them with the texts into a
 * scope, and compares. Files and folders count towards what can be prepared, while texts count
 * towards copying alone.
 */
#include "shelf/ShelfScope.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;

struct ScopeCase {
    const char* name;
    int files;
    int folders;
    int texts;
    bool selected;
    QString count;
    QString copyLabel;
    QString preparation;
    QString detail;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ScopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShelfScopeTexts : public testing::TestWithParam<ScopeCase> {};

TEST_P(ShelfScopeTexts, DescribeTheItems)
{
    const ScopeCase& c = GetParam();
    const QString root = fx::root();
    ShelfScope scope;
    scope.selected = c.selected;
    for (int i = 0; i < c.folders; ++i) {
        fx::folder(root + QStringLiteral("/d%1").arg(i));
        scope.items.append(ShelfItem(QUrl::fromLocalFile(root + QStringLiteral("/d%1").arg(i))));
    }
    for (int i = 0; i < c.files; ++i) {
        fx::write(root + QStringLiteral("/f%1").arg(i));
        scope.items.append(ShelfItem(QUrl::fromLocalFile(root + QStringLiteral("/f%1").arg(i))));
    }
    for (int i = 0; i < c.texts; ++i)
        scope.items.append(ShelfItem::text(QString::number(i)));

    // Folders count as files here and texts do not: "FilesAndAText" gives 2, though its count
    // reads "3 items".
    EXPECT_EQ(scope.files().size(), c.files + c.folders);
    EXPECT_EQ(scope.count(), c.count);
    EXPECT_EQ(scope.copyLabel(), c.copyLabel);
    EXPECT_EQ(scope.preparation(), c.preparation);
    EXPECT_EQ(scope.detail(), c.detail);
}

// The noun in the preparation text turns from "file" to "item" as soon as a folder is present.
const ScopeCase scopeCases[] = {
    {"Empty", 0, 0, 0, false, "0 items", "Copy all 0 items", "Prepare 0 files",
     "Add or select a file or folder to prepare it."},
    {"OneFile", 1, 0, 0, false, "1 item", "Copy all 1 item", "Prepare 1 file", ""},
    {"OneSelectedFile", 1, 0, 0, true, "1 item", "Copy 1 selected item", "Prepare 1 file", ""},
    {"FilesAndAText", 2, 0, 1, true, "3 items", "Copy 3 selected items (text becomes .txt)", "Prepare 2 files",
     "Prepare skips 1 text item."},
    {"AFolder", 1, 1, 0, false, "2 items", "Copy all 2 items", "Prepare 2 items", ""},
    {"OneFolderAndTexts", 0, 1, 2, false, "3 items", "Copy all 3 items (text becomes .txt)", "Prepare 1 item",
     "Prepare skips 2 text items."},
    {"TextsOnly", 0, 0, 2, true, "2 items", "Copy 2 selected items (text becomes .txt)", "Prepare 0 files",
     "Add or select a file or folder to prepare it."},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShelfScopeTexts, testing::ValuesIn(scopeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
