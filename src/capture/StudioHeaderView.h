#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QWidget>

class SoftButton;
class SpinnerView;
class StudioCaptureButtonView;

// The studio page's header: the two capture buttons (locked while Screen Recording is missing),
// then the file actions ("Open image…", and with a working image "Stitch below…" and "Clear" at
// the far end) and the spinner while busy. Side by side when the width allows, else in two rows.
class StudioHeaderView : public QWidget {
    Q_OBJECT

public:
    explicit StudioHeaderView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    // Whether the capture buttons and the file actions share one row at the present width.
    bool oneRow() const;

    static inline const QString captureName = QStringLiteral("studioCapture");
    static inline const QString scrollName = QStringLiteral("studioScroll");
    static inline const QString openName = QStringLiteral("studioOpen");
    static inline const QString stitchName = QStringLiteral("studioStitch");
    static inline const QString clearName = QStringLiteral("studioClear");
    static inline const QString spinnerName = QStringLiteral("studioSpinner");
    static constexpr int spacing = 9;

private:
    void followPermission();
    void followSource();
    void followEdits();

    ScreenshotStudioPage m_page;
    StudioCaptureButtonView* m_capture;
    StudioCaptureButtonView* m_scroll;
    SoftButton* m_open;
    SoftButton* m_stitch;
    QWidget* m_gap;
    SoftButton* m_clear;
    SpinnerView* m_spinner;
};
