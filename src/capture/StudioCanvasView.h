#pragma once

#include "capture/ScreenshotStudioPage.h"
#include "shell/kit/SheetCard.h"

class QScrollArea;
class SegmentedControl;
class SoftButton;
class SpinnerView;
class StudioImageView;
class TextBlock;

// The canvas card of the working image: its size and the finished image's over the picture,
// Zoom or Fit, the comparison with the original, and the picture itself: the preview as it will
// be exported (or the original while comparing), fitted into an area 310 points high or zoomed in
// a view that scrolls both ways, with the suggestions and the box being drawn over it. A spinner
// stands in until the first preview arrives. Right-clicking shows the canvas's menu.
class StudioCanvasView : public SheetCard {
    Q_OBJECT

public:
    explicit StudioCanvasView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    StudioImageView* image() const { return m_image; }
    // The area the picture is fitted or zoomed in.
    QWidget* area() const { return m_area; }

    static inline const QString sizeName = QStringLiteral("studioCanvasSize");
    static inline const QString zoomName = QStringLiteral("studioZoom");
    static inline const QString compareName = QStringLiteral("studioCompare");
    static inline const QString areaName = QStringLiteral("studioCanvasArea");
    static inline const QString scrollName = QStringLiteral("studioCanvasScroll");
    static inline const QString spinnerName = QStringLiteral("studioCanvasSpinner");
    static constexpr int padding = 14;
    static constexpr int spacing = 10;
    static constexpr int areaHeight = 310;
    static constexpr int compareWidth = 157;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followSize();
    void followZoom();
    void followCompare();
    // Places the spinner or the picture in the area at the present scale.
    void place();

    ScreenshotStudioPage m_page;
    TextBlock* m_size;
    SoftButton* m_zoom;
    SegmentedControl* m_compare;
    QWidget* m_area;
    SpinnerView* m_spinner;
    QScrollArea* m_scroll;
    StudioImageView* m_image;
};
