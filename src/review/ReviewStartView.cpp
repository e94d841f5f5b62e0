/*
 * Builds the start page and turns its two inputs into calls on the model's open(). The constructor
 * stacks a banner, a heading, a card of three hints and a footnote in one column; banner() also
 * makes the button that m_choose points to, so it has to run before the constructor uses that
 * pointer. A click calls open() with an empty list, while a drop passes on the dropped URLs. The
 * three drag handlers put the URLs to ReviewPage::accepts(), so hovering and dropping follow one
 * rule. The model's busy state enables and disables the button.
 */
#include "review/ReviewStartView.h"

#include "app/Group.h"
#include "review/MediaReview.h"
#include "review/ReviewArtworkView.h"
#include "review/ReviewPage.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// Both values given are equal, so these three colours are the same whichever one is in force.
const Color::Adaptive white = Color::surface(0xFFFFFF, 0xFFFFFF);
const Color::Adaptive peach = Color::surface(0xFFB899, 0xFFB899);
const Color::Adaptive buttonInk = Color::surface(0x211820, 0x211820);

constexpr int spacing = 20;
constexpr int bannerPadding = 24;
constexpr double bannerRadius = 19;
constexpr double labelSize = 11;
constexpr double labelTracking = 1.35;
constexpr int labelSpacing = 5;
constexpr double titleSize = 25;
constexpr double titleTracking = -0.65;
constexpr double textSize = 13;
constexpr double textLineSpacing = 2;
constexpr double textOpacity = 0.83;
constexpr double buttonSize = 12.5;
constexpr double buttonPadding = 15;
constexpr double buttonHeight = 33;
constexpr double headingSize = 17;
constexpr double headingTracking = -0.4;
constexpr double cardRadius = 16;
constexpr int hintPadding = 15;
constexpr int hintSpacing = 12;
constexpr int hintLines = 4;
constexpr double hintIcon = 34;
constexpr double hintTitleSize = 13.5;
constexpr double detailSize = 12;
// Close to where a hint row's text starts: 15 of padding, 34 of icon and 12 of spacing make 61.
constexpr double hairlineInset = 60;

// Null data and data without URLs both give an empty list, so the drag handlers can pass the
// result on without a check of their own.
QList<QUrl> urlsOf(const QMimeData* data)
{
    return data && data->hasUrls() ? data->urls() : QList<QUrl>();
}

} // namespace

ReviewStartView::ReviewStartView(MediaReview& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("reviewStart"));
    setSizePolicy(TextBlock::fillingWidth());
    // Without this Qt sends the widget no drag events and the three handlers below don't run.
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(banner());
    auto* heading =
        new TextBlock(QStringLiteral("Review controls"),
                      Fonts::system(headingSize, Fonts::Weight::semibold, headingTracking), Color::ink(), this);
    heading->setWrapping(false);
    column->addWidget(heading);
    column->addWidget(controls());
    column->addWidget(TextBlock::filling(footnote, Fonts::system(detailSize), Color::soft(), this));
    // With this view as the context object the connection ends when the view does, so the lambda
    // can't run on a destroyed one. The signal reports changes alone, so the line after it sets
    // the state the model is in already.
    connect(&model, &MediaReview::busyChanged, this, [this] { m_choose->setEnabled(!m_model.busy()); });
    m_choose->setEnabled(!model.busy());
}

// Fills the banner from top to bottom and sets m_choose as a side effect. The column's own spacing
// is 0, so the gaps are the explicit addSpacing() calls: 10, 7, 2 between the text lines, and 20.
QWidget* ReviewStartView::banner()
{
    auto* banner = new ReviewArtworkView(bannerRadius, this);
    banner->setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(banner);
    column->setContentsMargins(bannerPadding, bannerPadding, bannerPadding, bannerPadding);
    column->setSpacing(0);

    auto* label = new QHBoxLayout();
    label->setSpacing(labelSpacing);
    label->addWidget(new SymbolIcon(QStringLiteral("film.stack.fill"), labelSize, peach, banner), 0, Qt::AlignVCenter);
    auto* labelText = new TextBlock(QStringLiteral("MEDIA REVIEW"),
                                    Fonts::system(labelSize, Fonts::Weight::bold, labelTracking), peach, banner);
    labelText->setWrapping(false);
    label->addWidget(labelText, 0, Qt::AlignVCenter);
    label->addStretch(1);
    column->addLayout(label);
    column->addSpacing(10);
    column->addWidget(TextBlock::filling(QStringLiteral("Find your best takes"),
                                         Fonts::system(titleSize, Fonts::Weight::bold, titleTracking), white, banner));
    column->addSpacing(7);
    // The text breaks after "takes,": one block per line, the line spacing between them.
    const QStringList lines{QStringLiteral("Browse clips in silence. Compare two takes,"),
                            QStringLiteral("mark your picks and export the highlights.")};
    for (const QString& line : lines) {
        auto* text = TextBlock::filling(line, Fonts::system(textSize), white, banner);
        text->setColor(white, textOpacity);
        text->setLineSpacing(textLineSpacing);
        // The gap goes before a line, so the first gets none. The test compares the words, not the
        // position: a later line with the same text as the first would lose its gap too.
        if (line != lines.front())
            column->addSpacing(int(textLineSpacing));
        column->addWidget(text);
    }
    column->addSpacing(20);

    m_choose = new PlainButton(banner);
    m_choose->setObjectName(chooseName);
    m_choose->setText(chooseTitle);
    m_choose->setSymbol(QStringLiteral("folder.badge.plus"), buttonSize);
    m_choose->setLabelFont(Fonts::system(buttonSize, Fonts::Weight::semibold));
    m_choose->setColor(buttonInk);
    m_choose->setSpacing(6);
    const double content = std::max(QFontMetricsF(Fonts::system(buttonSize, Fonts::Weight::semibold)).height(),
                                    SymbolIcon::side(buttonSize));
    // The padding makes up what the taller of text and symbol leaves of the 33-point height:
    // content 15 high gets (33 - 15) / 2 = 9 above and 9 below. Content taller than 33 would turn
    // it negative, so a much larger buttonSize needs a larger buttonHeight.
    const double vertical = (buttonHeight - content) / 2;
    m_choose->setPadding(QMarginsF(buttonPadding, vertical, buttonPadding, vertical));
    m_choose->setFill(white, 1, buttonHeight / 2);
    m_choose->setFadesWhenDisabled(true);
    m_choose->setCursor(Qt::PointingHandCursor);
    connect(m_choose, &PlainButton::clicked, this, [this] { m_model.open({}); });
    column->addWidget(m_choose, 0, Qt::AlignLeft);
    return banner;
}

QWidget* ReviewStartView::hint(const QString& symbol, const Color::Adaptive& color, const QString& title,
                               const QString& detail, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(hintPadding, hintPadding, hintPadding, hintPadding);
    layout->setSpacing(hintSpacing);
    layout->addWidget(new AccentIcon(symbol, color, hintIcon, row), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(hintLines);
    lines->addWidget(
        TextBlock::filling(title, Fonts::system(hintTitleSize, Fonts::Weight::semibold), Color::ink(), row));
    lines->addWidget(TextBlock::filling(detail, Fonts::system(detailSize), Color::soft(), row));
    layout->addLayout(lines, 1);
    return row;
}

// Rows and dividers touch, as the spacing is 0; the air around the texts is the padding of the
// rows themselves. The content starts without a parent and goes to sheetCard(), whose card then
// gets this view as its parent.
QWidget* ReviewStartView::controls()
{
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(hint(QStringLiteral("timeline.selection"), Color::tint(), QStringLiteral("Skim the footage"),
                           QStringLiteral("Move across a thumbnail to preview it. Drag on the filmstrip to seek."),
                           content));
    column->addWidget(new Divider(hairlineInset, content));
    column->addWidget(hint(QStringLiteral("rectangle.split.2x1"), Groups::color(Group::capture),
                           QStringLiteral("Compare and choose"),
                           QStringLiteral("Pin a reference clip, then switch between other takes. Marking a reject "
                                          "never deletes it."),
                           content));
    column->addWidget(new Divider(hairlineInset, content));
    column->addWidget(hint(QStringLiteral("scissors"), Groups::color(Group::windows),
                           QStringLiteral("Export a selection"),
                           QStringLiteral("Set In and Out for a trim, save a still frame or generate a 12-frame "
                                          "contact sheet."),
                           content));
    SheetCard* card = sheetCard(content, cardRadius);
    card->setParent(this);
    card->setSizePolicy(TextBlock::fillingWidth());
    return card;
}

// Qt sends the later move and drop events to a widget that accepted the enter event, so a refusal
// here turns the drag away from this view.
void ReviewStartView::dragEnterEvent(QDragEnterEvent* event)
{
    if (ReviewPage::accepts(urlsOf(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReviewStartView::dragMoveEvent(QDragMoveEvent* event)
{
    if (ReviewPage::accepts(urlsOf(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The list is read once, so the list that was tested is the one handed to open(). A refusal
// returns before the model is touched, so no part of a refused drop gets through.
void ReviewStartView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = urlsOf(event->mimeData());
    if (!ReviewPage::accepts(urls)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_model.open(urls);
}
