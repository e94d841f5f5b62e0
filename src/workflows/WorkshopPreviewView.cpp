/*
 * Builds the card for one planned delivery: a header with the plan's summary, the reasons for
 * exclusions, one page of source-to-result rows, and a footer that picks the destination and
 * starts the run. The constructor lays out the fixed parts once; afterwards the rows, the paging
 * controls and the destination button are what gets refreshed. Clicks write the page or
 * destination to the workshop, whose signals then lead to refreshRows and refreshDestination, so
 * the card keeps no second copy of either choice.
 */
#include "workflows/WorkshopPreviewView.h"

#include "shell/kit/Color.h"
#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Divider.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "workflows/StudioPicker.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int padding = 16;
// Used twice: between the parts of the card and between the file rows. The gap inside a row,
// around its arrow, is rowSpacing.
constexpr int spacing = 12;
constexpr int rowSpacing = 10;
constexpr double rowSize = 12;
constexpr int exclusionHeight = 155;
constexpr double pagingSize = 12;

// The system font's digits are of one width already, so the range label needs no feature of its own.
QFont rangeFont()
{
    return Fonts::caption();
}

// The excluded files' lines: as tall as they are, up to the largest height, then scrolling.
class ExclusionList : public QScrollArea {
public:
    explicit ExclusionList(const QString& lines, QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // Lets the text take the width of the viewport, so long lines wrap; with the horizontal
        // bar off, anything wider could not be scrolled to.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Kept on even for short lists, so that the width left for the text is the same whether or
        // not it scrolls. heightForWidth relies on this when it subtracts the bar.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        viewport()->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The height depends on how the lines wrap, so the layout has to ask for it at the width
        // it is about to give.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_text = TextBlock::filling(lines, Fonts::caption(), Color::soft(), this);
        setWidget(m_text);
        // Set after the widget goes in, which gives it a background of its own.
        m_text->setAutoFillBackground(false);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The text is measured at the width that remains beside the scroll bar; measuring at the
        // full width could count too few wrapped lines. Text 40 high gives 40, text 300 high gives
        // 155 and scrolls.
        return std::min(exclusionHeight, m_text->heightForWidth(width - verticalScrollBar()->sizeHint().width()));
    }
    QSize sizeHint() const override { return QSize(QScrollArea::sizeHint().width(), heightForWidth(width())); }
    // Replaces the scroll area's own minimum, so that the list does not force the card to be wider
    // or taller.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

private:
    TextBlock* m_text;
};

} // namespace

WorkshopPreviewView::WorkshopPreviewView(Workshop& model, const Delivery::Plan& plan, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_model(model), m_plan(plan)
{
    setObjectName(QStringLiteral("workflowPreview"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout();
    auto* title = new TextBlock(QStringLiteral("Preview"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    auto* summary = new TextBlock(plan.summary(), Fonts::caption(), Color::soft(), this);
    summary->setWrapping(false);
    header->addWidget(summary, 0, Qt::AlignVCenter);
    header->addStretch(1);
    // Seven rows are the first count that does not fit on a page of six. Below that, none of the
    // three paging controls is made, and refreshRows has to do without them.
    if (plan.rows.size() >= WorkshopPage::pagingFrom) {
        m_previous = new PlainButton(this);
        m_previous->setObjectName(previousName);
        m_previous->setSymbol(QStringLiteral("chevron.left"), pagingSize);
        m_previous->setColor(Color::ink());
        m_previous->setAccessibleName(QStringLiteral("Previous page"));
        // Only changes the page in the workshop. The rows are redrawn through the
        // previewPageChanged connection at the end of the constructor, so a page set from
        // elsewhere is shown in the same way.
        connect(m_previous, &PlainButton::clicked, this, [this] { m_model.setPreviewPage(m_model.previewPage() - 1); });
        header->addWidget(m_previous, 0, Qt::AlignVCenter);
        m_range = new TextBlock(QString(), rangeFont(), Color::ink(), this);
        m_range->setWrapping(false);
        header->addWidget(m_range, 0, Qt::AlignVCenter);
        m_next = new PlainButton(this);
        m_next->setObjectName(nextName);
        m_next->setSymbol(QStringLiteral("chevron.right"), pagingSize);
        m_next->setColor(Color::ink());
        m_next->setAccessibleName(QStringLiteral("Next page"));
        connect(m_next, &PlainButton::clicked, this, [this] { m_model.setPreviewPage(m_model.previewPage() + 1); });
        header->addWidget(m_next, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);

    // The section is left out when nothing was excluded, so m_exclusions is assigned only in this
    // branch.
    if (!plan.omitted.isEmpty()) {
        auto* scroll = new ExclusionList(plan.omitted.join(QLatin1Char('\n')), this);
        m_exclusions = new DisclosureGroupView(
            QStringLiteral("Why files were excluded  \u00B7  ") + plan.exclusionSummary(), scroll, this);
        m_exclusions->toggle()->setFont(Fonts::caption());
        column->addWidget(m_exclusions);
    }

    // Added empty to hold the rows' place between the exclusions and the divider. refreshRows can
    // then replace its contents without touching the rest of the column.
    m_rows = new QVBoxLayout();
    m_rows->setSpacing(spacing);
    column->addLayout(m_rows);

    // A plan without rows has nothing to export, so it gets neither the destination button nor the
    // run button.
    if (!plan.rows.isEmpty()) {
        column->addWidget(new Divider(0, this));
        if (plan.output.sheets >= 1) {
            auto* sheets = new QHBoxLayout();
            sheets->setSpacing(5);
            const QFont font = Fonts::system(rowSize, Fonts::Weight::semibold);
            sheets->addWidget(new SymbolIcon(QStringLiteral("square.grid.3x3"), rowSize, Color::ink(), this));
            auto* text = new TextBlock(plan.output.description(), font, Color::ink(), this);
            text->setWrapping(false);
            sheets->addWidget(text);
            sheets->addStretch(1);
            column->addLayout(sheets);
        }
        auto* footer = new QHBoxLayout();
        m_destination = new PlainButton(this);
        m_destination->setObjectName(destinationName);
        m_destination->setSymbol(QStringLiteral("folder"), rowSize);
        m_destination->setLabelFont(Fonts::system(rowSize));
        m_destination->setColor(Color::tint());
        connect(m_destination, &PlainButton::clicked, this, [this] {
            // When the picker returns no folder, the destination chosen earlier stays.
            if (const std::optional<QUrl> folder = StudioPicker::folder(QStringLiteral("Choose an export destination")))
                m_model.setOutput(folder);
        });
        footer->addWidget(m_destination, 0, Qt::AlignVCenter);
        footer->addStretch(1);
        // The title follows the workflow stored in the plan, not the one in the editor: a plan
        // with the ZIP step offers "Create ZIP…".
        m_run = new SoftButton(WorkshopPage::runTitle(plan.recipe), SoftButton::Emphasis::prominent, this);
        m_run->setObjectName(runName);
        connect(m_run, &SoftButton::clicked, this, [this] { m_model.run(); });
        footer->addWidget(m_run, 0, Qt::AlignVCenter);
        column->addLayout(footer);
        // Connected only in this branch, because refreshDestination uses m_destination without a
        // test and the button exists only when there are rows.
        connect(&model, &Workshop::outputChanged, this, &WorkshopPreviewView::refreshDestination);
        refreshDestination();
    }

    connect(&model, &Workshop::previewPageChanged, this, &WorkshopPreviewView::refreshRows);
    // The first fill. It has to come after the row layout and the paging controls are made, and it
    // starts at the workshop's current page, which need not be the first.
    refreshRows();
}

QStringList WorkshopPreviewView::shownRows() const
{
    QStringList shown;
    // Finds the labels by the object name that refreshRows gives the result side of a row; the two
    // names must stay the same, or this list comes back empty. The source names are also
    // ElidedText but carry no such name.
    for (ElidedText* line : findChildren<ElidedText*>(QStringLiteral("delivered")))
        if (!line->isHidden())
            shown << line->text();
    return shown;
}

void WorkshopPreviewView::refreshRows()
{
    // The old rows go first, since the loop below only appends. The page is rebuilt whole, even
    // when just one row differs.
    clearLayout(m_rows);
    const WorkshopPage::Window window = WorkshopPage::window(int(m_plan.rows.size()), m_model.previewPage());
    const QFont font = Fonts::system(rowSize);
    for (int index = window.start; index < window.end; ++index) {
        const Delivery::Entry& entry = m_plan.rows.at(index);
        auto* row = new QWidget(this);
        // Both names may be shortened in the middle, so the tooltip gives the full relative path
        // of the result.
        row->setToolTip(entry.relative);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(rowSpacing);
        auto* source = new ElidedText(entry.source.url.fileName(), font, Color::soft(), Qt::ElideMiddle, row);
        // Source and result have the same stretch, which shares the width equally and keeps the
        // arrows of all rows in line.
        layout->addWidget(source, 1);
        layout->addWidget(new SymbolIcon(QStringLiteral("arrow.right"), rowSize, Color::tint(), row), 0,
                          Qt::AlignVCenter);
        auto* delivered = new ElidedText(entry.relative, font, Color::ink(), Qt::ElideMiddle, row);
        delivered->setObjectName(QStringLiteral("delivered"));
        layout->addWidget(delivered, 1);
        m_rows->addWidget(row);
    }
    // Stands for all three paging controls, which are made together. With 14 rows, the first page
    // reads 1–6 with Previous disabled, the second 7–12 with both enabled, and the third 13–14
    // with Next disabled.
    if (m_range) {
        m_range->setText(WorkshopPage::rangeLabel(window));
        m_previous->setEnabled(window.start > 0);
        m_next->setEnabled(window.end < m_plan.rows.size());
    }
}

void WorkshopPreviewView::refreshDestination()
{
    const std::optional<QUrl>& output = m_model.output();
    // The button has room for the folder's name only, so the tooltip carries the full local path.
    // Without a choice both ask for one; the run button stays usable, as the run then asks for a
    // destination itself.
    m_destination->setText(output ? output->fileName() : QStringLiteral("Choose destination…"));
    m_destination->setToolTip(output ? output->toLocalFile() : QStringLiteral("Choose a folder"));
}
