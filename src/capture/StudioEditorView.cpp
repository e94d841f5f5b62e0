/*
 * Stacks the studio's editing sections in one column and keeps them in step with the CreativeKit.
 * User actions here write only to the kit; its change signals then run small follow functions that
 * read the kit again and update visibility, enabled state or text. The same functions run once at
 * the end of construction to set the starting state. The framing section is the exception to the
 * fixed column, as it is built the first time it is wanted and inserted at a set place.
 */
#include "capture/StudioEditorView.h"

#include "capture/CreativeKit.h"
#include "capture/StudioCanvasView.h"
#include "capture/StudioFramingView.h"
#include "capture/StudioOutputView.h"
#include "capture/StudioReviewView.h"
#include "capture/StudioToolsView.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Counted from 0: canvas, review, tools and the toggle row hold 0 to 3, so inserting at 4 pushes
// the output row down to 5. Adding or removing a section above means changing this number.
constexpr double themeSize = 12;
// The place of the framing controls in the column, after the frame-controls row.
constexpr int framingPlace = 4;

} // namespace

StudioEditorView::StudioEditorView(const ScreenshotStudioPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("studioEditor"));
    setSizePolicy(TextBlock::fillingWidth());
    CreativeKit* kit = page.kit;
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    m_canvas = new StudioCanvasView(page, this);
    m_column->addWidget(m_canvas);
    m_review = new StudioReviewView(page, this);
    m_column->addWidget(m_review);
    m_tools = new StudioToolsView(page, this);
    m_column->addWidget(m_tools);

    auto* frameRow = new QHBoxLayout();
    frameRow->setSpacing(8);
    m_frameToggle = new SoftButton(ScreenshotStudioPage::showFrame, SoftButton::Emphasis::plain, this);
    m_frameToggle->setObjectName(frameToggleName);
    m_frameToggle->setSymbol(QStringLiteral("slider.horizontal.3"));
    // Only flips the kit's flag; the button's text and the framing section change when
    // showStyleChanged comes back.
    connect(m_frameToggle, &SoftButton::clicked, kit, [kit] { kit->setShowStyle(!kit->showStyle()); });
    frameRow->addWidget(m_frameToggle, 0, Qt::AlignVCenter);
    frameRow->addStretch(1);
    m_theme = new TextBlock(QString(), Fonts::system(themeSize, Fonts::Weight::medium), Color::soft(), this);
    m_theme->setObjectName(themeName);
    m_theme->setWrapping(false);
    frameRow->addWidget(m_theme, 0, Qt::AlignVCenter);
    m_column->addLayout(frameRow);
    m_column->addWidget(new StudioOutputView(page, this));

    auto followReview = [this, kit] { m_review->setVisible(!kit->possible().isEmpty()); };
    auto followTools = [this, kit] { m_tools->setEnabled(!kit->before()); };
    auto followTheme = [this, kit] { m_theme->setText(ScreenshotStudioPage::themeName(kit->style())); };
    connect(kit, &CreativeKit::possibleChanged, this, followReview);
    connect(kit, &CreativeKit::beforeChanged, this, followTools);
    connect(kit, &CreativeKit::styleChanged, this, followTheme);
    connect(kit, &CreativeKit::showStyleChanged, this, &StudioEditorView::followFrameControls);
    // Signals report later changes only, so the present state is read here. This has to come after
    // the column is filled, because followFrameControls may insert at framingPlace straight away.
    followReview();
    followTools();
    followTheme();
    followFrameControls();
}

void StudioEditorView::followFrameControls()
{
    const bool shown = m_page.kit->showStyle();
    m_frameToggle->setText(shown ? ScreenshotStudioPage::hideFrame : ScreenshotStudioPage::showFrame);
    // Built once and then kept: later toggles only change its visibility, so its widgets and their
    // contents survive being hidden.
    if (shown && !m_framing) {
        m_framing = new StudioFramingView(m_page, this);
        m_column->insertWidget(framingPlace, m_framing);
    }
    if (m_framing)
        m_framing->setVisible(shown);
}
