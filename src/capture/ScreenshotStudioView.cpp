/*
 * Lays out the studio page as a column of header, content and status line, and keeps the last two
 * in step with the studio model. Source and staging signals lead to followContent, which swaps the
 * content view when the state that wanted() reports has changed; caption and last-save signals
 * lead to followStatus. The constructor runs both by hand once, because signals report only later
 * changes.
 */
#include "capture/ScreenshotStudioView.h"

#include "capture/CreativeKit.h"
#include "capture/StudioEditorView.h"
#include "capture/StudioEmptyView.h"
#include "capture/StudioHeaderView.h"
#include "capture/StudioSeamView.h"
#include "platform/Workspace.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int captionLines = 3;
constexpr int statusSpacing = 8;

} // namespace

ScreenshotStudioView::ScreenshotStudioView(Center& center, CreativeKit& kit, QWidget* parent)
    : QWidget(parent), m_page{&kit, &center}
{
    setObjectName(QStringLiteral("studioPage"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    m_header = new StudioHeaderView(m_page, this);
    column->addWidget(m_header);
    m_contentColumn = new QVBoxLayout();
    m_contentColumn->setSpacing(0);
    column->addLayout(m_contentColumn);

    auto* status = new QHBoxLayout();
    status->setSpacing(statusSpacing);
    m_caption = new TextBlock(QString(), Fonts::system(captionSize), Color::soft(), this);
    m_caption->setObjectName(captionName);
    m_caption->setMaximumLines(captionLines);
    status->addWidget(m_caption, 0, Qt::AlignVCenter);
    m_reveal = new SoftButton(ScreenshotStudioPage::revealTitle, SoftButton::Emphasis::plain, this);
    m_reveal->setObjectName(revealName);
    // The last save is read at the click, so the button reveals the newest file and does nothing
    // if there is none.
    connect(m_reveal, &SoftButton::clicked, &kit, [&kit] {
        if (kit.lastSave())
            plat::Workspace::shared().reveal({kit.lastSave()->toLocalFile()});
    });
    status->addWidget(m_reveal, 0, Qt::AlignVCenter);
    status->addStretch(1);
    column->addLayout(status);

    connect(&kit, &CreativeKit::sourceChanged, this, &ScreenshotStudioView::followContent);
    connect(&kit, &CreativeKit::stagingChanged, this, &ScreenshotStudioView::followContent);
    connect(&kit, &CreativeKit::captionChanged, this, &ScreenshotStudioView::followStatus);
    connect(&kit, &CreativeKit::lastSaveChanged, this, &ScreenshotStudioView::followStatus);
    connect(&kit, &CreativeKit::busyChanged, this, [this, &kit] { setEnabled(!kit.busy()); });
    followStatus();
    setEnabled(!kit.busy());
    // The call below still builds a view although the state already matches, because m_contentView
    // is null until then.
    m_content = wanted();
    followContent();
}

ScreenshotStudioView::Content ScreenshotStudioView::wanted() const
{
    // The source is tested first, so a staged section without a source still gives the empty
    // state.
    if (!m_page.kit->source())
        return Content::empty;
    return m_page.kit->staging() ? Content::seam : Content::editor;
}

void ScreenshotStudioView::followContent()
{
    const Content content = wanted();
    // Each content view follows its own fields; only a change of state builds another.
    if (m_contentView && content == m_content)
        return;
    // A control in the old view may have caused this change and still be running its handler, so
    // the view is deleted on a later turn of the event loop; hiding it keeps it from showing
    // beside its successor until then.
    if (m_contentView) {
        m_contentColumn->removeWidget(m_contentView);
        m_contentView->hide();
        m_contentView->deleteLater();
    }
    m_content = content;
    switch (content) {
    case Content::empty:
        m_contentView = new StudioEmptyView(this);
        break;
    case Content::seam:
        m_contentView = new StudioSeamView(m_page, this);
        break;
    case Content::editor:
        m_contentView = new StudioEditorView(m_page, this);
        break;
    }
    m_contentColumn->addWidget(m_contentView);
}

void ScreenshotStudioView::followStatus()
{
    m_caption->setText(m_page.kit->caption());
    m_reveal->setVisible(m_page.kit->lastSave().has_value());
}
