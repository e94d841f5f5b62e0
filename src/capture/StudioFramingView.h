#pragma once

#include "capture/ScreenshotStudioPage.h"
#include "shell/kit/SheetCard.h"

#include <vector>

class PullDownButton;
class QLineEdit;
class SoftButton;
class StudioAdjustView;
class StudioSwatchView;

// The framing controls' card: the five theme swatches, the caption and "Reset"; the padding,
// corners and shadow sliders; then the preset name with "Save preset" and, while presets exist,
// the menus to apply or remove one. A field being typed in or a slider being held keeps its
// place while the style follows it.
class StudioFramingView : public SheetCard {
    Q_OBJECT

public:
    explicit StudioFramingView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    const std::vector<StudioSwatchView*>& swatches() const { return m_swatches; }
    StudioAdjustView* padding() const { return m_padding; }
    StudioAdjustView* corners() const { return m_corners; }
    StudioAdjustView* shadow() const { return m_shadow; }

    static inline const QString brandName = QStringLiteral("studioBrand");
    static inline const QString resetName = QStringLiteral("studioReset");
    static inline const QString presetFieldName = QStringLiteral("studioPresetName");
    static inline const QString saveName = QStringLiteral("studioSavePreset");
    static inline const QString applyName = QStringLiteral("studioApplyPreset");
    static inline const QString removeName = QStringLiteral("studioRemovePreset");
    static constexpr int inset = 15;
    static constexpr int spacing = 12;
    static constexpr int themeSpacing = 10;
    static constexpr int sliderSpacing = 16;
    static constexpr int presetSpacing = 8;
    static constexpr int fieldWidth = 205;

private:
    void followStyle();
    void followPresets();
    void followPresetName();

    ScreenshotStudioPage m_page;
    std::vector<StudioSwatchView*> m_swatches;
    QLineEdit* m_brand;
    StudioAdjustView* m_padding;
    StudioAdjustView* m_corners;
    StudioAdjustView* m_shadow;
    QLineEdit* m_presetName;
    SoftButton* m_save;
    PullDownButton* m_apply;
    PullDownButton* m_remove;
};
