#pragma once

#include "audio/MixerPage.h"
#include "shell/kit/SheetCard.h"

class QHBoxLayout;

// The mixer page's microphone card: the default input with its mute state, and while the mute can
// be switched, a button to switch it, a way to a global shortcut for it and a context menu with
// both. Rebuilt whenever the microphone's name, mute or mute control changes.
class MixerMicrophoneView : public SheetCard {
    Q_OBJECT

public:
    MixerMicrophoneView(MixerKit& mixer, Center* center, QWidget* parent = nullptr);

    static inline const QString iconName = QStringLiteral("mixerMicrophoneIcon");
    static inline const QString nameName = QStringLiteral("mixerMicrophoneName");
    static inline const QString detailName = QStringLiteral("mixerMicrophoneDetail");
    static inline const QString shortcutName = QStringLiteral("mixerMicrophoneShortcut");
    static inline const QString toggleName = QStringLiteral("mixerMicrophoneToggle");
    static constexpr int padding = 16;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuild();

    MixerPage m_page;
    QHBoxLayout* m_row;
};
