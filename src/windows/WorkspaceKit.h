#pragma once

#include "audio/MixerKit.h"

// Workspace profiles: open apps and folders, place windows, switch audio. Owns the mixer model.
class WorkspaceKit {
public:
    MixerKit mixer;
};
