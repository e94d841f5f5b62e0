#pragma once

#include "capture/ScreenshotStudioPage.h"
#include "shell/kit/SheetCard.h"

#include <QImage>

class QSlider;
class QVBoxLayout;
class Stepper;

// The seam review, in place of the canvas while a section is staged: the working image's lowest
// rows over an accent line and the staged section's rows that will follow it, the trim as a
// stepper and (for a section of two rows or more) a slider, "Cancel" and "Join screenshots".
// Every change of the trim moves the join at once; a slider being held keeps its place.
class StudioSeamView : public SheetCard {
    Q_OBJECT

public:
    explicit StudioSeamView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    // The two strips shown; a null image for a crop that cannot be made.
    QImage upper() const { return m_upper; }
    QImage lower() const { return m_lower; }
    Stepper* stepper() const { return m_stepper; }
    // Null for a staged section of one row.
    QSlider* slider() const { return m_slider; }

    static inline const QString stepperName = QStringLiteral("studioTrim");
    static inline const QString sliderName = QStringLiteral("studioTrimSlider");
    static inline const QString cancelName = QStringLiteral("studioSeamCancel");
    static inline const QString joinName = QStringLiteral("studioJoin");
    static inline const QString upperName = QStringLiteral("studioSeamUpper");
    static inline const QString lowerName = QStringLiteral("studioSeamLower");
    static constexpr int inset = 16;
    static constexpr int spacing = 9;

private:
    // Builds everything for the images there are now.
    void rebuild();
    // The lower strip, the stepper and the slider follow the trim.
    void followTrim();

    ScreenshotStudioPage m_page;
    QVBoxLayout* m_column;
    QVBoxLayout* m_join = nullptr;
    QWidget* m_lowerStrip = nullptr;
    Stepper* m_stepper = nullptr;
    QSlider* m_slider = nullptr;
    QImage m_upper;
    QImage m_lower;
};
