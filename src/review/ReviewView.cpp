/*
 * Stacks the start card, toolbar, status line, stage and gallery in one column and switches them
 * as the MediaReview signals changes. The start card, toolbar and gallery live as long as the page
 * and are merely shown, hidden or disabled. The status line and the stage are thrown away and
 * built anew, each inside a holder layout that fixes its place in the column. The constructor
 * connects the signals and then runs the four refresh methods once, so the page also reflects a
 * session that was already under way.
 */
#include "review/ReviewView.h"

#include "review/MediaReview.h"
#include "review/ReviewGalleryView.h"
#include "review/ReviewPage.h"
#include "review/ReviewStageView.h"
#include "review/ReviewStartView.h"
#include "review/ReviewToolbarView.h"
#include "shell/kit/Color.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double lineRadius = 12;
constexpr int busyPaddingX = 14;
constexpr int busyPaddingY = 10;
constexpr int busySpacing = 10;
constexpr int noticePadding = 13;
constexpr int noticeSpacing = 9;
constexpr double lineSize = 12;

} // namespace

ReviewView::ReviewView(MediaReview& model, QWidget* parent) : QWidget(parent), m_model(&model)
{
    setObjectName(QStringLiteral("reviewPage"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(spacing);
    m_start = new ReviewStartView(model, this);
    m_column->addWidget(m_start);
    m_toolbar = new ReviewToolbarView(model, this);
    m_column->addWidget(m_toolbar);
    // This layout stays in the column even when it is empty, so a line added later lands between
    // the toolbar and the stage.
    m_line = new QVBoxLayout();
    m_line->setSpacing(0);
    m_column->addLayout(m_line);
    m_stageHolder = new QVBoxLayout();
    m_stageHolder->setSpacing(0);
    m_column->addLayout(m_stageHolder);
    m_gallery = new ReviewGalleryView(model, this);
    m_column->addWidget(m_gallery);

    connect(&model, &MediaReview::moviesChanged, this, &ReviewView::refreshMovies);
    connect(&model, &MediaReview::busyChanged, this, &ReviewView::refreshBusy);
    connect(&model, &MediaReview::outcomeChanged, this, &ReviewView::rebuildLine);
    connect(&model, &MediaReview::currentChanged, this, &ReviewView::rebuildStage);
    // The stage is built before refreshBusy() runs, so an operation already running disables it
    // along with the toolbar and gallery.
    refreshMovies();
    rebuildLine();
    rebuildStage();
    refreshBusy();
}

// Playback is stopped here as well as in hideEvent(), because by the time the QWidget destructor
// runs, the override in this class is no longer reached.
ReviewView::~ReviewView()
{
    // The QPointer turns null if the model is destroyed before the page.
    if (m_model)
        m_model->stop();
}

void ReviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_model)
        m_model->stop();
}

// The start card and the toolbar with the gallery exclude each other: one movie is enough to swap
// them.
void ReviewView::refreshMovies()
{
    const bool empty = m_model->movies().isEmpty();
    m_start->setVisible(empty);
    m_toolbar->setVisible(!empty);
    m_gallery->setVisible(!empty);
}

void ReviewView::refreshBusy()
{
    const bool busy = m_model->busy().has_value();
    m_toolbar->setEnabled(!busy);
    m_gallery->setEnabled(!busy);
    // There is no stage while no clip is current.
    if (m_stage)
        m_stage->setEnabled(!busy);
    // The busy line is a snapshot of the operation's text, so it has to be rebuilt for a new text
    // as well as for the start and end.
    rebuildLine();
}

// A running operation takes precedence over a notice: with both set, the busy line shows, and the
// notice appears once busy() is empty and the line is rebuilt. With neither, the holder stays
// empty.
void ReviewView::rebuildLine()
{
    clearLayout(m_line);
    if (m_model->busy())
        m_line->addWidget(busyLine());
    else if (!m_model->notice().isEmpty())
        m_line->addWidget(noticeLine());
}

QWidget* ReviewView::busyLine()
{
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(busyPaddingX, busyPaddingY, busyPaddingX, busyPaddingY);
    row->setSpacing(busySpacing);
    row->addWidget(new SpinnerView(content), 0, Qt::AlignVCenter);
    // The text takes the spare width and is cut in the middle, which leaves its beginning and end
    // readable beside the Cancel button.
    row->addWidget(new ElidedText(m_model->busy().value_or(QString()), Fonts::system(lineSize, Fonts::Weight::medium),
                                  Color::ink(), Qt::ElideMiddle, content),
                   1, Qt::AlignVCenter);
    auto* cancel = new SoftButton(ReviewPage::cancel, SoftButton::Emphasis::plain, content);
    cancel->setObjectName(cancelName);
    // The handler holds its own guarded pointer and does nothing if the model is gone by the time
    // of the click.
    QPointer<MediaReview> model = m_model;
    connect(cancel, &SoftButton::clicked, this, [model] {
        if (model)
            model->cancelOperation();
    });
    row->addWidget(cancel, 0, Qt::AlignVCenter);
    SheetCard* card = sheetCard(content, lineRadius);
    card->setObjectName(busyName);
    card->setParent(this);
    return card;
}

QWidget* ReviewView::noticeLine()
{
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(noticePadding, noticePadding, noticePadding, noticePadding);
    row->setSpacing(noticeSpacing);
    // One flag picks both the symbol and its colour, so a failure differs from plain information
    // in shape as well as in red.
    const bool failed = m_model->failure();
    auto* symbol =
        new SymbolIcon(failed ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("info.circle"),
                       lineSize, failed ? Color::systemRed() : Color::tint(), content);
    symbol->setObjectName(noticeSymbolName);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(TextBlock::filling(m_model->notice(), Fonts::system(lineSize), Color::ink(), content), 1,
                   Qt::AlignVCenter);
    if (const std::optional<QUrl> result = m_model->result()) {
        auto* reveal = new SoftButton(ReviewPage::showInFinder, SoftButton::Emphasis::plain, content);
        reveal->setObjectName(revealName);
        // The address is copied into the handler, so the button reveals the result this notice was
        // built for, even if the model's result changes later.
        const QUrl url = *result;
        connect(reveal, &SoftButton::clicked, this, [url] { ReviewPage::reveal(url); });
        row->addWidget(reveal, 0, Qt::AlignVCenter);
    }
    SheetCard* card = sheetCard(content, lineRadius);
    card->setObjectName(noticeName);
    card->setParent(this);
    return card;
}

void ReviewView::rebuildStage()
{
    ReviewClip* current = m_model->current();
    // The same clip keeps its stage, so a repeated signal does not rebuild it. The test on current
    // matters for the empty case: without a clip, the code goes on to remove any stage left over.
    if (m_stage && m_stage->clip() == current && current)
        return;
    if (m_stage) {
        // Its screens let go of their players now: the new stage may show the same ones.
        m_stage->detach();
        // The old stage leaves the layout and is hidden at once, since deleteLater() destroys it
        // only when control is back in the event loop. Until then it would otherwise still be seen
        // on the page.
        m_stageHolder->removeWidget(m_stage);
        m_stage->hide();
        m_stage->deleteLater();
        m_stage = nullptr;
    }
    if (!current)
        return;
    m_stage = new ReviewStageView(*m_model, *current, this);
    // A stage created during an operation starts disabled, as refreshBusy() acts only on the stage
    // that exists when it runs.
    m_stage->setEnabled(!m_model->busy());
    m_stageHolder->addWidget(m_stage);
}
