#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QWidget>

class QVBoxLayout;
class SoftButton;
class StudioCanvasView;
class StudioFramingView;
class StudioReviewView;
class StudioToolsView;
class TextBlock;

// The studio's editor, while a working image exists and nothing is staged: the canvas, the match
// review while suggestions wait, the tools (off while the original is shown), the row that shows
// or hides the framing controls with the theme's name, the framing controls, and the output row.
class StudioEditorView : public QWidget {
    Q_OBJECT

public:
    explicit StudioEditorView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    StudioCanvasView* canvas() const { return m_canvas; }
    StudioReviewView* review() const { return m_review; }
    StudioToolsView* tools() const { return m_tools; }
    // Null until the framing controls are first shown.
    StudioFramingView* framing() const { return m_framing; }

    static inline const QString frameToggleName = QStringLiteral("studioFrameToggle");
    static inline const QString themeName = QStringLiteral("studioThemeName");
    static constexpr int spacing = 16;

private:
    void followFrameControls();

    ScreenshotStudioPage m_page;
    QVBoxLayout* m_column;
    StudioCanvasView* m_canvas;
    StudioReviewView* m_review;
    StudioToolsView* m_tools;
    SoftButton* m_frameToggle;
    TextBlock* m_theme;
    StudioFramingView* m_framing = nullptr;
};
