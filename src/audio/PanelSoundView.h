#pragma once

#include "audio/SoundState.h"

#include <QWidget>

#include <functional>

class MixerKit;
class PlainButton;
class QLabel;
class VolumeCapsuleView;
class ContentButton;

// The quick panel's sound section: a header button naming the default output that leads to the
// application levels, and the output's volume slider. Reads the output only while shown.
class PanelSoundView : public QWidget {
    Q_OBJECT

public:
    PanelSoundView(MixerKit& mixer, std::function<void()> openMixer, QWidget* parent = nullptr);

    SoundState& sound() { return m_sound; }

    static constexpr int sectionHeight = 80;
    static inline const QString headerName = QStringLiteral("panelSoundHeader");
    static inline const QString deviceName = QStringLiteral("panelSoundDevice");
    static inline const QString sliderName = QStringLiteral("panelSoundSlider");

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void outputChanged();

    SoundState m_sound;
    std::function<void()> m_openMixer;
    ContentButton* m_header;
    QWidget* m_device;
    VolumeCapsuleView* m_slider;
};
