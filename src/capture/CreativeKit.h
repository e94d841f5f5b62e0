#pragma once

#include "clipboard/PasteKit.h"

// The screenshot studio's model, created once by the studio hub and kept for the life of the
// process. For now it holds the clipboard studio's model; the screenshot studio comes later.
class CreativeKit {
public:
    // The one clipboard studio model.
    PasteKit clipboard;

    // The studio hub stops: the clipboard session ends.
    void stop() { clipboard.resetSession(); }
};
