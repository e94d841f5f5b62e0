#pragma once

#include "app/Feature.h"
#include "shell/kit/SheetCard.h"

#include <vector>

class Center;
class ToolRowPoolView;

// One card of tool rows in the given order, separated by hairlines. With a pool, rows kept from
// the last page are placed again instead of being built anew.
class ToolRowsView : public SheetCard {
    Q_OBJECT

public:
    ToolRowsView(Center& center, const std::vector<Feature>& entries, ToolRowPoolView* pool = nullptr,
                 QWidget* parent = nullptr);

    static constexpr double dividerInset = 16;
};

namespace Dashboard {

// One card of rows for these entries.
ToolRowsView* rows(Center& center, const std::vector<Feature>& entries, ToolRowPoolView* pool = nullptr);

} // namespace Dashboard
