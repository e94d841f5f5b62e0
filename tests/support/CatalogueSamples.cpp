/*
 * Flattens catalogue entries into tuples of printable values and compares them through gtest, so a
 * mismatch shows in the running test's own report. Nothing is returned: callers learn of a failure
 * only through gtest.
 */
#include "support/CatalogueSamples.h"

#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace testsupport {

namespace {

// Every field in a printable form, so that a failure shows what differs.
auto fields(const Feature& f)
{
    std::vector<std::string> options;
    for (const QString& option : f.kind.options)
        options.push_back(option.toStdString());
    return std::tuple(f.id.toStdString(), Groups::title(f.group).toStdString(), f.title.toStdString(),
                      f.detail.toStdString(), static_cast<int>(f.kind.tag), options, f.kind.placeholder.toStdString(),
                      f.icon.toStdString(), f.access, f.section.toStdString());
}

} // namespace

void expectUniqueIds(const std::vector<Feature>& entries)
{
    QSet<QString> seen;
    for (const Feature& entry : entries) {
        EXPECT_FALSE(seen.contains(entry.id)) << entry.id.toStdString();
        seen.insert(entry.id);
    }
}

void expectEntry(const std::vector<Feature>& entries, const CatalogueCase& c)
{
    // A failed ASSERT leaves this function at once, so the index below stays in range; the calling
    // test itself carries on.
    ASSERT_LT(c.position, entries.size());
    EXPECT_EQ(fields(entries[c.position]), fields(c.expected));
}

} // namespace testsupport
