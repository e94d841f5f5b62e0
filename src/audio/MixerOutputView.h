#pragma once

#include "audio/MixerOutput.h"
#include "audio/MixerPage.h"
#include "shell/kit/SheetCard.h"

#include <optional>
#include <vector>

class QSlider;
class QVBoxLayout;
class TextBlock;

// The mixer page's output card: the default output with its picker, its volume while it can be
// changed (and the limit of its rule), and a context menu to prefer the output or remember its
// level. Rebuilt only when what it shows changes shape; the volume moves the slider in place, so
// a drag or an open picker survives the mixer's polls.
class MixerOutputView : public SheetCard {
    Q_OBJECT

public:
    MixerOutputView(MixerKit& mixer, Center* center, QWidget* parent = nullptr);

    static inline const QString pickerName = QStringLiteral("mixerOutputPicker");
    static inline const QString noOutputName = QStringLiteral("mixerNoOutput");
    static inline const QString sliderName = QStringLiteral("mixerVolume");
    static inline const QString percentName = QStringLiteral("mixerVolumePercent");
    static inline const QString limitName = QStringLiteral("mixerVolumeLimit");
    static inline const QString onDeviceName = QStringLiteral("mixerControlledOnDevice");
    static constexpr int padding = 17;
    static constexpr int pickerWidth = 255;
    // Slider steps per unit of volume: the slider is continuous.
    static constexpr int sliderSteps = 1000;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Shape {
        std::vector<MixerOutput> devices;
        QString current;
        bool hasOutput = false;
        bool adjustable = false;
        std::optional<QString> limit;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const;
    void refresh();
    void rebuild();
    void updateLevel();

    MixerPage m_page;
    QVBoxLayout* m_column;
    std::optional<Shape> m_built;
    QSlider* m_slider = nullptr;
    TextBlock* m_percent = nullptr;
};
