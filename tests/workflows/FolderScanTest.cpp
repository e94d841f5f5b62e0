// One look at a watched folder, on snapshots alone: what has settled, what is new, and what counts
// as handled afterwards.

#include "workflows/FolderScan.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(9, 41), Qt::UTC);

// A file by name, inode and birth time; `version` stands for its size and times.
Organizer::Item file(const char* name, quint64 inode, qint64 born = 7, int version = 0, int daysOld = 10)
{
    Organizer::Item item;
    item.url = QUrl::fromLocalFile(QStringLiteral("/w/") + QString::fromUtf8(name));
    item.modified = now.addDays(-daysOld).addSecs(version);
    item.added = item.modified;
    item.size = 100 + version;
    item.inode = inode;
    item.born = born;
    return item;
}

QSet<Organizer::Item> set(const std::vector<Organizer::Item>& items)
{
    return {items.begin(), items.end()};
}

QSet<FolderScan::Key> keys(const std::vector<Organizer::Item>& items)
{
    QSet<FolderScan::Key> result;
    for (const Organizer::Item& item : items)
        result.insert(FolderScan::key(item));
    return result;
}

QStringList names(const QList<Organizer::Item>& items)
{
    QStringList result;
    for (const Organizer::Item& item : items)
        result.append(item.url.fileName());
    return result;
}

struct ScanCase {
    const char* name;
    std::optional<std::vector<Organizer::Item>> previous;
    std::optional<std::vector<Organizer::Item>> done; // the handled files, by their keys
    std::vector<Organizer::Item> listing;
    QStringList candidates;
    std::vector<Organizer::Item> handledAfter;
    qint64 olderDays = 0;
};

void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

class FolderScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(FolderScanCases, FindsTheSettledNewFilesAndWhatIsHandled)
{
    const ScanCase& c = GetParam();
    Recipe recipe;
    if (c.olderDays > 0) {
        recipe.steps.insert(Recipe::Operation::select);
        recipe.olderDays = c.olderDays;
    }
    std::optional<QSet<Organizer::Item>> previous;
    if (c.previous)
        previous = set(*c.previous);
    std::optional<QSet<FolderScan::Key>> done;
    if (c.done)
        done = keys(*c.done);
    const QList<Organizer::Item> listing(c.listing.begin(), c.listing.end());

    const FolderScan::Result result = FolderScan::compare(listing, previous, done, recipe, now);
    EXPECT_EQ(names(result.candidates), c.candidates);
    EXPECT_EQ(result.done, keys(c.handledAfter));
    EXPECT_EQ(result.last, set(c.listing));
}

const Organizer::Item a = file("a.jpg", 10);
const Organizer::Item b = file("b.jpg", 11);
const Organizer::Item c = file("c.jpg", 12);

INSTANTIATE_TEST_SUITE_P(
    Looks, FolderScanCases,
    ::testing::Values(
        // After a start nothing is known: what is there counts as handled and nothing is run.
        ScanCase{"first_look_handles_everything", std::nullopt, std::nullopt, {a, b}, {}, {a, b}},
        // A new file seen once waits; seen unchanged twice it is a candidate.
        ScanCase{"new_file_seen_once_waits", std::vector{a}, std::vector{a}, {a, b}, {}, {a}},
        ScanCase{"new_file_seen_twice_runs", std::vector{a, b}, std::vector{a}, {a, b}, {"b.jpg"}, {a}},
        // A file still being written differs between two looks.
        ScanCase{"growing_file_waits", std::vector{a, b}, std::vector{a}, {a, file("b.jpg", 11, 7, 1)}, {}, {a}},
        // Handled files stay handled when edited in place, renamed, or replaced at their path.
        ScanCase{"edited_in_place", std::vector{a}, std::vector{a}, {file("a.jpg", 10, 7, 3)}, {}, {a}},
        ScanCase{"renamed", std::vector{a}, std::vector{a}, {file("z.jpg", 10)}, {}, {a}},
        ScanCase{
            "replaced_at_its_path", std::vector{a}, std::vector{a}, {file("a.jpg", 99, 8)}, {}, {file("a.jpg", 99, 8)}},
        // Linux gives a freed inode to the next file: a new file in a handled file's inode is new.
        ScanCase{"reused_inode_is_a_new_file",
                 std::vector{file("new.jpg", 10, 9)},
                 std::vector{a},
                 {file("new.jpg", 10, 9)},
                 {"new.jpg"},
                 {}},
        // A handled file that left is forgotten: back under its name later, it is new.
        ScanCase{"gone_leaves_the_handled_set", std::vector{a, b}, std::vector{a, b}, {b}, {}, {b}},
        ScanCase{"back_later_is_new",
                 std::vector{b, file("a.jpg", 20, 9)},
                 std::vector{b},
                 {b, file("a.jpg", 20, 9)},
                 {"a.jpg"},
                 {b}},
        // Without birth times the inode alone names a file.
        ScanCase{"no_birth_times",
                 std::vector{file("a.jpg", 10, 0), file("b.jpg", 11, 0)},
                 std::vector{file("a.jpg", 10, 0)},
                 {file("a.jpg", 10, 0), file("b.jpg", 11, 0)},
                 {"b.jpg"},
                 {file("a.jpg", 10, 0)}},
        // The age filter holds young files back without handling them.
        ScanCase{"too_young_stays_pending",
                 std::vector{file("young.jpg", 30, 7, 0, 1), c},
                 std::vector<Organizer::Item>{},
                 {file("young.jpg", 30, 7, 0, 1), c},
                 {"c.jpg"},
                 {},
                 3},
        ScanCase{"old_enough_runs",
                 std::vector{file("old.jpg", 30, 7, 0, 3)},
                 std::vector<Organizer::Item>{},
                 {file("old.jpg", 30, 7, 0, 3)},
                 {"old.jpg"},
                 {},
                 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderScan, TheAgeFilterNeedsTheFilterStep)
{
    Recipe recipe;
    recipe.olderDays = 3; // set, but the Filter step is off
    const Organizer::Item young = file("young.jpg", 30, 7, 0, 1);
    const FolderScan::Result result = FolderScan::compare({young}, set({young}), QSet<FolderScan::Key>(), recipe, now);
    EXPECT_EQ(names(result.candidates), QStringList{"young.jpg"});
}

} // namespace
