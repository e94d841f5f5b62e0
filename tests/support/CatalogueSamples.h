#pragma once

#include "app/Feature.h"

#include <ostream>
#include <vector>

namespace testsupport {

// One sampled catalogue entry: where it stands in its module's list and what it must hold.
struct CatalogueCase {
    const char* name;
    size_t position;
    Feature expected;
};

inline void PrintTo(const CatalogueCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fails for every id listed more than once.
void expectUniqueIds(const std::vector<Feature>& entries);

// Compares the entry at the case's position with the expected one, field by field.
void expectEntry(const std::vector<Feature>& entries, const CatalogueCase& c);

} // namespace testsupport
