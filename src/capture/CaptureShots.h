#pragma once

// The screenshot folder watcher the capture module owns: it copies, names, opens and archives new
// screenshots in the chosen folder. It comes with the screenshot folder tools; until then it
// watches no folder and its tools do nothing.
class CaptureShots {
public:
    // Watches the folder the settings name now (asking for it again with `prompt` when needed),
    // or stops watching.
    void refresh(bool prompt);
    void stop();
    // Chooses the watched folder ("screenshots.folder").
    void choose();
    // Opens the newest screenshot in the chosen viewer ("screenshots.open").
    void latest();
    // Chooses the custom viewer application ("screenshots.app").
    static void chooseApp();
};
