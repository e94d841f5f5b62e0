#include "windows/WorkspaceZone.h"

#include <algorithm>
#include <cmath>

namespace WorkspaceZones {

namespace {

struct Row {
    WorkspaceZone zone;
    const char* raw;
    QRectF unit; // fractions of the visible frame; unused for the first two
};

// clang-format off
constexpr std::array<Row, 10> table{{
    {WorkspaceZone::untouched,   "Leave as is",  {}},
    {WorkspaceZone::saved,       "Remembered",   {}},
    {WorkspaceZone::fill,        "Fill",         {0, 0, 1, 1}},
    {WorkspaceZone::center,      "Center",       {0.12, 0.08, 0.76, 0.84}},
    {WorkspaceZone::left,        "Left half",    {0, 0, 0.5, 1}},
    {WorkspaceZone::right,       "Right half",   {0.5, 0, 0.5, 1}},
    {WorkspaceZone::topLeft,     "Top left",     {0, 0, 0.5, 0.5}},
    {WorkspaceZone::topRight,    "Top right",    {0.5, 0, 0.5, 0.5}},
    {WorkspaceZone::bottomLeft,  "Bottom left",  {0, 0.5, 0.5, 0.5}},
    {WorkspaceZone::bottomRight, "Bottom right", {0.5, 0.5, 0.5, 0.5}},
}};
// clang-format on

// No zone makes a window smaller than this, unless the display itself is.
constexpr double floorWidth = 160;
constexpr double floorHeight = 100;

const Row& row(WorkspaceZone zone)
{
    return *std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.zone == zone; });
}

} // namespace

QString rawValue(WorkspaceZone zone)
{
    return QString::fromUtf8(row(zone).raw);
}

std::optional<WorkspaceZone> fromRawValue(const QString& text)
{
    for (const Row& r : table)
        if (text == QLatin1String(r.raw))
            return r.zone;
    return std::nullopt;
}

std::optional<QRectF> target(WorkspaceZone zone, const QRectF& visible, const std::optional<QRectF>& saved)
{
    QRectF unit;
    if (zone == WorkspaceZone::untouched)
        return std::nullopt;
    if (zone == WorkspaceZone::saved) {
        if (!saved || !(saved->width() > 0) || !(saved->height() > 0))
            return std::nullopt;
        unit = *saved;
    } else {
        unit = row(zone).unit;
    }
    // The floor comes first and the display's size caps it: a display narrower than the floor
    // gives its own width.
    const double width = std::min(visible.width(), std::max(visible.width() * unit.width(), floorWidth));
    const double height = std::min(visible.height(), std::max(visible.height() * unit.height(), floorHeight));
    const double x = std::min(visible.left() + visible.width() * std::max(unit.left(), 0.0), visible.right() - width);
    const double y = std::min(visible.top() + visible.height() * std::max(unit.top(), 0.0), visible.bottom() - height);
    // The smallest whole-point rectangle that holds it.
    const double left = std::floor(x);
    const double top = std::floor(y);
    return QRectF(left, top, std::ceil(x + width) - left, std::ceil(y + height) - top);
}

} // namespace WorkspaceZones
