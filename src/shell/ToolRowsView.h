#pragma once

#include "app/Feature.h"
#include "shell/kit/SheetCard.h"

#include <vector>

class Center;

// One card of tool rows in the given order, separated by hairlines.
class ToolRowsView : public SheetCard {
    Q_OBJECT

public:
    ToolRowsView(Center& center, const std::vector<Feature>& entries, QWidget* parent = nullptr);

    static constexpr double dividerInset = 16;
};

namespace Dashboard {

// One card of rows for these entries.
ToolRowsView* rows(Center& center, const std::vector<Feature>& entries);

} // namespace Dashboard
