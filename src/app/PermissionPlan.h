#pragma once

#include "app/PermissionKey.h"

#include <vector>

// A guided permission setup: the keys to walk through and the one shown now.
struct PermissionPlan {
    std::vector<PermissionKey> keys;
    size_t index = 0;

    const PermissionKey* current() const { return index < keys.size() ? &keys[index] : nullptr; }
};
