#pragma once

// The notch HUD that shows session states and short notices. Its panel and timing come with the
// HUD itself; until then nothing is shown, so there is nothing to dismiss.
class Island {
public:
    void dismiss() {}
};
