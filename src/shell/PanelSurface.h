#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

// The card behind every quick-panel cell: the card fill, a faint accent wash and an inner border.
namespace PanelSurface {

void paint(QPainter& painter, const QRectF& rect, std::optional<QColor> accent = std::nullopt);

inline constexpr double radius = 17;
inline constexpr double fillOpacity = 0.94;
inline constexpr double accentOpacity = 0.09;
inline constexpr double accentBorderOpacity = 0.38;
inline constexpr double borderOpacity = 0.07;

} // namespace PanelSurface
