#pragma once

#include "audio/MixerPage.h"
#include "shell/kit/SheetCard.h"

class QHBoxLayout;
class QVBoxLayout;

// The mixer page's applications card: its header with the buttons that apply, what is known of a
// focused application without a stream, or a hint while nothing plays, one level row per
// application with its context menu, a note and the way to the Quick Look mute. Each part is
// rebuilt when what it shows changes; the rows update themselves.
class MixerAppsView : public SheetCard {
    Q_OBJECT

public:
    MixerAppsView(MixerKit& mixer, Center* center, QWidget* parent = nullptr);

    static inline const QString clearFocusName = QStringLiteral("mixerClearFocus");
    static inline const QString restoreName = QStringLiteral("mixerRestoreLevels");
    static inline const QString unmuteAllName = QStringLiteral("mixerUnmuteAll");
    static inline const QString focusStatusName = QStringLiteral("mixerFocusStatus");
    static inline const QString emptyName = QStringLiteral("mixerAppsEmpty");
    static inline const QString noteName = QStringLiteral("mixerAppsNote");
    static inline const QString linkName = QStringLiteral("mixerQuickLookLink");
    static inline const QString note =
        QStringLiteral("Music and Spotify use their own volume via Automation. For other supported apps, adjusting "
                       "volume processes playback in memory and may require System Audio Recording. Set 100% to "
                       "restore original playback. Changes reset when an app quits or its output changes.");
    static inline const QString emptyHint =
        QStringLiteral("Play audio in an app to see it here. macOS must expose the app’s own audio process.");
    static constexpr int padding = 16;

private:
    void rebuildHeader();
    void rebuildStatus();
    void rebuildRows();

    MixerPage m_page;
    QHBoxLayout* m_header;
    QVBoxLayout* m_status;
    QVBoxLayout* m_rows;
};
