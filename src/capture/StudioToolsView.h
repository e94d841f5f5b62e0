#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QWidget>

class SegmentedControl;
class SoftButton;
class TextBlock;

// The row under the canvas: the annotation tool, "Undo", "Find private text" and "Copy text",
// with the hint for the tool under it.
class StudioToolsView : public QWidget {
    Q_OBJECT

public:
    explicit StudioToolsView(const ScreenshotStudioPage& page, QWidget* parent = nullptr);

    static inline const QString toolName = QStringLiteral("studioTool");
    static inline const QString undoName = QStringLiteral("studioUndo");
    static inline const QString findName = QStringLiteral("studioFindPrivate");
    static inline const QString copyTextName = QStringLiteral("studioCopyText");
    static inline const QString hintName = QStringLiteral("studioToolHint");
    static constexpr int spacing = 8;
    static constexpr int toolWidth = 213;

private:
    void followTool();

    ScreenshotStudioPage m_page;
    SegmentedControl* m_tool;
    SoftButton* m_undo;
    SoftButton* m_copyText;
    TextBlock* m_hint;
};
