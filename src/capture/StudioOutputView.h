#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QWidget>

class QSlider;
class SegmentedControl;
class SoftButton;
class TextBlock;

// The output row under the editor: PNG or JPEG (with the JPEG quality), "Copy image" and
// "Export…". Usable only while no suggestion waits, a preview exists and the edited image shows.
class StudioOutputView : public QWidget {
    Q_OBJECT

public:
    explicit StudioOutputView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    static inline const QString formatName = QStringLiteral("studioFormat");
    static inline const QString qualityName = QStringLiteral("studioQuality");
    static inline const QString qualityTextName = QStringLiteral("studioQualityText");
    static inline const QString copyName = QStringLiteral("studioCopyImage");
    static inline const QString exportName = QStringLiteral("studioExport");
    static constexpr int formatWidth = 117;
    static constexpr int qualityWidth = 100;
    // The quality slider's steps over 0 to 1.
    static constexpr int qualitySteps = 1000;
    static constexpr int spacing = 8;

private:
    void followFormat();
    void followQuality();
    void followUsable();

    ScreenshotStudioPage m_page;
    SegmentedControl* m_format;
    QSlider* m_quality;
    TextBlock* m_qualityText;
};
