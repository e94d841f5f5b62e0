/*
 * Shows the workshop's export history as a column of cards, or a single placeholder card while
 * there is none. A change of history remakes the whole list, while a change of the busy state only
 * switches the Undo buttons already there, which are found by object name. Each card's buttons
 * hold copies of the receipt data they need, so a click acts on the export the card was made for.
 */
#include "workflows/WorkshopResultsView.h"

#include "app/Group.h"
#include "platform/Workspace.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/ElidedText.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "workflows/Receipt.h"
#include "workflows/Workshop.h"
#include "workflows/WorkshopPage.h"
#include "workflows/WorkshopView.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int spacing = 12;
constexpr int cardPadding = 15;
constexpr double iconSide = 34;
constexpr int textSpacing = 4;
constexpr double noteSize = 12;
constexpr int emptyHeight = 130;

// Lays out one export as icon, texts and three buttons, and returns the content wrapped in a
// sheet. It reads the model's busy state once; refreshBusy() takes care of later changes.
QWidget* receiptCard(Workshop& model, const Delivery::Receipt& receipt, QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("receipt:") + receipt.id.toString(QUuid::WithoutBraces));
    content->setSizePolicy(TextBlock::fillingWidth());
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    row->setSpacing(spacing);
    // suffix() is the part after the last dot, so "Set.v2.zip" gets the archive icon, and a name
    // without a dot gets the folder icon.
    const bool archive = QFileInfo(receipt.url.fileName()).suffix() == QLatin1String("zip");
    auto* icon = new AccentIcon(archive ? QStringLiteral("archivebox") : QStringLiteral("folder"),
                                Groups::color(Group::windows), iconSide, content);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout();
    text->setSpacing(textSpacing);
    text->addWidget(new ElidedText(receipt.url.fileName(), Fonts::headline(), Color::ink(), Qt::ElideMiddle, content));
    // Only the time of day is shown, in the short form of the user's locale, for instance 14:05.
    text->addWidget(WorkshopView::hint(receipt.output.description() + QStringLiteral(" \u00B7 ") +
                                           QLocale().toString(receipt.date.time(), QLocale::ShortFormat),
                                       content));
    row->addLayout(text, 1);
    auto* lookup = new SoftButton(QStringLiteral("Save private lookup…"), SoftButton::Emphasis::plain, content);
    lookup->setObjectName(WorkshopResultsView::lookupName);
    lookup->setToolTip(QStringLiteral("Save the original paths and delivery names privately, outside the package. "
                                      "Keep this lookup out of shared folders."));
    // The receipt is captured by value, because the history it came from can change while the card
    // is on screen. The model is captured by reference and must outlive the card. With the content
    // as context object, the connection ends when the card is destroyed.
    QObject::connect(lookup, &SoftButton::clicked, content,
                     [&model, receipt] { WorkshopPage::saveLookup(model, receipt); });
    row->addWidget(lookup, 0, Qt::AlignVCenter);
    auto* reveal = new SoftButton(QStringLiteral("Reveal"), SoftButton::Emphasis::plain, content);
    reveal->setObjectName(WorkshopResultsView::revealName);
    // Revealing needs no more than the location, so only the URL is copied; it is turned into a
    // local path at the click.
    QObject::connect(reveal, &SoftButton::clicked, content,
                     [url = receipt.url] { plat::Workspace::shared().reveal({url.toLocalFile()}); });
    row->addWidget(reveal, 0, Qt::AlignVCenter);
    auto* undo = new SoftButton(QStringLiteral("Undo…"), SoftButton::Emphasis::plain, content);
    undo->setObjectName(WorkshopResultsView::undoName);
    // A card can be made while work is running, so the button has to start in the right state and
    // not wait for the next busyChanged.
    undo->setEnabled(!model.busy());
    QObject::connect(undo, &SoftButton::clicked, content, [&model, receipt] { model.undo(receipt); });
    row->addWidget(undo, 0, Qt::AlignVCenter);
    return sheetCard(content, SheetCard::standardRadius);
}

} // namespace

// Sets up the fixed parts once: title, hint and back button. Only the content of m_cards changes
// afterwards.
WorkshopResultsView::WorkshopResultsView(Workshop& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("workflowResults"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto* title = new TextBlock(QStringLiteral("This session"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    column->addWidget(title);
    column->addWidget(WorkshopView::hint(QStringLiteral("This list clears when you quit and shows up to 20 exports. "
                                                        "Saved files stay in place. Undo moves unchanged exports to "
                                                        "the Trash."),
                                         this));
    // The cards have a layout of their own, so rebuild() can empty it without touching the title
    // above or the back button below.
    m_cards = new QVBoxLayout();
    m_cards->setSpacing(spacing);
    column->addLayout(m_cards);
    auto* back = new SoftButton(QStringLiteral("Back to workflow"), SoftButton::Emphasis::plain, this);
    back->setObjectName(backName);
    // Going back only changes the workshop's panel; this view does not hide itself.
    connect(back, &SoftButton::clicked, this, [this] { m_model.setPanel(Workshop::buildPanel); });
    column->addWidget(back, 0, Qt::AlignLeft);

    // The signals are kept apart so that a busy change does not throw away and remake the cards.
    connect(&model, &Workshop::historyChanged, this, &WorkshopResultsView::rebuild);
    connect(&model, &Workshop::busyChanged, this, &WorkshopResultsView::refreshBusy);
    rebuild();
}

// Remakes the list from nothing. The old cards must be cleared first, or the new ones would be
// added beneath them.
void WorkshopResultsView::rebuild()
{
    clearLayout(m_cards);
    const QList<Delivery::Receipt>& history = m_model.history();
    // With no exports, the placeholder is the only thing added; the early return also leaves out
    // the note about lookups, which has no use yet.
    if (history.isEmpty()) {
        auto* box = new QWidget(this);
        box->setObjectName(emptyName);
        box->setMinimumHeight(emptyHeight);
        auto* centre = new QVBoxLayout(box);
        auto* text =
            new TextBlock(QStringLiteral("Your first export will appear here."), Fonts::system(13), Color::soft(), box);
        text->setWrapping(false);
        centre->addWidget(text, 0, Qt::AlignCenter);
        m_cards->addWidget(sheetCard(box, SheetCard::standardRadius));
        return;
    }
    auto* note = new QWidget(this);
    note->setObjectName(lockName);
    note->setSizePolicy(TextBlock::fillingWidth());
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    // Aligned to the top, so the lock stays beside the first line when the note wraps.
    line->addWidget(new SymbolIcon(QStringLiteral("lock"), noteSize, Color::ink(), note), 0, Qt::AlignTop);
    line->addWidget(TextBlock::filling(QStringLiteral("Save a private lookup before quitting to match exported names "
                                                      "to full local source paths. Keep it outside shared folders."),
                                       Fonts::system(noteSize), Color::ink(), note),
                    1);
    m_cards->addWidget(note);
    // Cards follow the order of the model's history; nothing is sorted here.
    for (const Delivery::Receipt& receipt : history)
        m_cards->addWidget(receiptCard(m_model, receipt, this));
}

// The search goes through all descendants, so it reaches the buttons deep inside the sheets. It
// depends on receiptCard() giving each Undo button this name, and finds nothing while the history
// is empty.
void WorkshopResultsView::refreshBusy()
{
    for (auto* undo : findChildren<SoftButton*>(undoName))
        undo->setEnabled(!m_model.busy());
}
