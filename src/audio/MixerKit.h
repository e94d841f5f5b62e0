#pragma once

// The mixer model. Filled in with per-application volume.
class MixerKit {
public:
    bool running() const { return false; }
    bool panelVisible() const { return false; }
};
