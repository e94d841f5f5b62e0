#pragma once

#include "windows/WorkspaceZone.h"

#include <QRectF>
#include <QString>

#include <optional>

// One application of a workspace profile and where its front window goes.
struct WorkspaceApp {
    QString id;   // bundle identifier; unique within a profile
    QString name; // shown for the application
    WorkspaceZone position = WorkspaceZone::untouched;
    QString screen;              // display UUID from WorkspaceKit::displays(); empty: the first display
    std::optional<QRectF> frame; // remembered frame, as fractions of that display's visible frame

    bool operator==(const WorkspaceApp&) const = default;
};
