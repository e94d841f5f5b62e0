#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

// Which window thumbnail an arrow key leads to in Mission Control.
namespace MissionNavigation {

// The index of the frame the arrow (key codes 123 left, 124 right, 125 down, 126 up) leads to
// from `start`: straight ahead and near is best, a sideways offset costs more the nearer the frame
// is; frames containing the start and those less than 2 points ahead are passed over. Of equal
// scores the earlier frame wins. None for another key or when nothing lies ahead.
std::optional<int> next(const QPointF& start, std::uint16_t arrow, const std::vector<QRectF>& frames);

} // namespace MissionNavigation
