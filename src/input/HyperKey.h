#pragma once

// Caps Lock as ⌃⌥⇧⌘ through the keyboard services' key mapping. Owned by the keyboard module.
class HyperKey {
public:
    // Applies or releases the mapping to match the setting, the tap and the session state.
    void sync() {}
    // Forgets that the hyper key is held (a shortcut recording starts).
    void clearHeld() {}
};
