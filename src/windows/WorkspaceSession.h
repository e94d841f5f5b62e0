#pragma once

#include "platform/Power.h"
#include "windows/WindowElement.h"
#include "windows/WorkspacePreset.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// What one started workspace profile changed, so that ending it can put back what the user has
// not touched since. Compared by identity: the start run and the end check that the library's
// session is still the one they began with.
struct WorkspaceSession {
    explicit WorkspaceSession(WorkspacePreset preset) : preset(std::move(preset)) {}

    struct Placed {
        WindowElement window;
        QRectF before;
        QRectF after; // read back after the move; the requested frame when that failed
    };
    struct Volume {
        QString uid;
        float old = 0;
        float set = 0;
    };

    const WorkspacePreset preset;
    std::vector<Placed> windows; // in the order they were moved
    std::optional<QString> oldOutput;
    std::optional<QString> setOutput;
    std::optional<Volume> volume;
    plat::Power::AssertionID assertion = 0;
};
