#pragma once

#include "capture/ScreenshotStudioPage.h"

#include <QWidget>

class QVBoxLayout;
class SoftButton;
class StudioHeaderView;
class TextBlock;

// The "Screenshot Studio" page: the header with the capture and file buttons, then the content
// for the studio's state (the empty state, the seam review while a section is staged, else the
// editor), then the status line with "Reveal" for the last export. The whole page is disabled
// while the studio is busy. A view over the studio model and Center that keeps nothing of its
// own; each part follows the fields it shows.
class ScreenshotStudioView : public QWidget {
    Q_OBJECT

public:
    ScreenshotStudioView(Center& center, CreativeKit& kit, QWidget* parent = nullptr);

    // What the content shows.
    enum class Content { empty, seam, editor };
    Content content() const { return m_content; }
    // The content's view: a StudioEmptyView, a StudioSeamView or a StudioEditorView.
    QWidget* contentView() const { return m_contentView; }
    StudioHeaderView* header() const { return m_header; }

    static inline const QString captionName = QStringLiteral("studioCaption");
    static inline const QString revealName = QStringLiteral("studioReveal");
    static constexpr int spacing = 16;
    static constexpr double captionSize = 12;

private:
    Content wanted() const;
    void followContent();
    void followStatus();

    ScreenshotStudioPage m_page;
    StudioHeaderView* m_header;
    QVBoxLayout* m_contentColumn;
    QWidget* m_contentView = nullptr;
    Content m_content = Content::empty;
    TextBlock* m_caption;
    SoftButton* m_reveal;
};
