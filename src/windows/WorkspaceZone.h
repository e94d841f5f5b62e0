#pragma once

#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// Where a workspace session puts an application's front window. The raw value is both the text of
// the placement picker and the stored form.
enum class WorkspaceZone { untouched, saved, fill, center, left, right, topLeft, topRight, bottomLeft, bottomRight };

namespace WorkspaceZones {

// Every zone, in picker order.
inline constexpr std::array<WorkspaceZone, 10> all{
    WorkspaceZone::untouched,  WorkspaceZone::saved,      WorkspaceZone::fill,    WorkspaceZone::center,
    WorkspaceZone::left,       WorkspaceZone::right,      WorkspaceZone::topLeft, WorkspaceZone::topRight,
    WorkspaceZone::bottomLeft, WorkspaceZone::bottomRight};

QString rawValue(WorkspaceZone zone);
// None for a text that is no zone's raw value (compared exactly).
std::optional<WorkspaceZone> fromRawValue(const QString& text);

// The frame for a window in this zone on a display with this visible frame (accessibility
// coordinates), in whole points and within the visible frame; `saved` is the remembered frame as
// fractions of the visible frame. None leaves the window where it is.
std::optional<QRectF> target(WorkspaceZone zone, const QRectF& visible, const std::optional<QRectF>& saved);

} // namespace WorkspaceZones
