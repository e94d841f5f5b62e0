/*
 * Stacks the header, tabs, editor, status line, note and three cards in one column; they are
 * created once, and a tab change only shows or hides them. The controls write to the model or to
 * Center, whose signals run the refresh methods, and these read the current state again. The
 * constructor therefore creates the children first, then connects the signals, and last runs each
 * refresh once to set the starting state.
 */
#include "clipboard/PasteDeskView.h"

#include "app/Center.h"
#include "clipboard/PasteButtonView.h"
#include "clipboard/PasteEditorView.h"
#include "clipboard/PasteHistoryView.h"
#include "clipboard/PasteKit.h"
#include "clipboard/PasteQueueView.h"
#include "clipboard/PasteSnippetsView.h"
#include "platform/Workspace.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SegmentedControl.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PasteDesk::PasteDesk(PasteKit& model, Center& permissions, QWidget* parent)
    : QWidget(parent), m_model(model), m_permissions(permissions)
{
    setObjectName(QStringLiteral("pasteDesk"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(header());

    m_tabs = new SegmentedControl(this);
    m_tabs->setObjectName(tabsName);
    m_tabs->setAccessibleName(QStringLiteral("Task"));
    m_tabs->addSegment(QStringLiteral("Transform"), PasteKit::transformTab);
    // The title stays empty here because it carries the queue's count; refreshQueueTitle fills it
    // in before the constructor ends.
    m_tabs->addSegment(QString(), PasteKit::queueTab);
    m_tabs->addSegment(QStringLiteral("Snippets"), PasteKit::snippetsTab);
    m_tabs->addSegment(QStringLiteral("Import history"), PasteKit::historyTab);
    // Only the model is written here. Its tabChanged signal then runs refreshTab, so a tab set by
    // code, such as a menu action, switches the page in the same way as a click.
    connect(m_tabs, &SegmentedControl::chosen, this, [this](const QString& tab) { m_model.setTab(tab); });
    column->addWidget(m_tabs);

    m_editor = new PasteEditorView(model, this);
    column->addWidget(m_editor);

    m_status = TextBlock::filling(model.status(), Fonts::system(statusSize), Color::soft(), this);
    m_status->setObjectName(statusName);
    // The limit keeps a long status message from pushing the cards below it far down.
    m_status->setMaximumLines(2);
    column->addWidget(m_status);

    m_sessionNote = new QWidget(this);
    m_sessionNote->setObjectName(sessionNoteName);
    m_sessionNote->setSizePolicy(TextBlock::fillingWidth());
    auto* note = new QHBoxLayout(m_sessionNote);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(int(captureLockSpacing));
    note->addWidget(new SymbolIcon(QStringLiteral("lock.shield"), statusSize, Color::soft(), m_sessionNote), 0,
                    Qt::AlignTop);
    note->addWidget(TextBlock::filling(sessionNote, Fonts::system(statusSize), Color::soft(), m_sessionNote), 1);
    column->addWidget(m_sessionNote);

    // The paste-next button is made by the desk and handed over, so it works on the same model and
    // Center as the plain one in the header.
    m_queue = new PasteQueueView(model, permissions, pasteButton(true));
    m_queueCard = card(m_queue);
    column->addWidget(m_queueCard);
    m_saved = new PasteSnippetsView(model);
    m_savedCard = card(m_saved);
    column->addWidget(m_savedCard);
    m_history = new PasteHistoryView(model);
    m_historyCard = card(m_history);
    column->addWidget(m_historyCard);

    connect(&model, &PasteKit::tabChanged, this, &PasteDesk::refreshTab);
    connect(&model, &PasteKit::queueChanged, this, &PasteDesk::refreshQueueTitle);
    connect(&model, &PasteKit::statusChanged, this, [this] { m_status->setText(m_model.status()); });
    connect(&permissions, &Center::permissionsChanged, this, &PasteDesk::refreshCapture);
    // The user coming back from another application: it is the one a paste now goes to.
    connect(&plat::Workspace::shared(), &plat::Workspace::didActivate, this, [this](const plat::RunningApp& app) {
        // Another application coming to the front is ignored; the destination is looked up when
        // this one becomes active again.
        if (app.isCurrent())
            m_model.updateDestination();
    });
    refreshQueueTitle();
    refreshCapture();
    refreshTab();
}

// Also creates m_capture, so it has to run before refreshCapture, which uses that pointer
// unchecked.
QWidget* PasteDesk::header()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("deskHeader"));
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);

    auto* load = new SoftButton(QStringLiteral("Import text"), SoftButton::Emphasis::prominent, row);
    load->setObjectName(importName);
    load->setSymbol(QStringLiteral("doc.on.clipboard"));
    connect(load, &SoftButton::clicked, this, [this] { m_model.load(); });
    line->addWidget(load, 0, Qt::AlignVCenter);

    auto* save = new SoftButton(QStringLiteral("Save image…"), SoftButton::Emphasis::plain, row);
    save->setObjectName(saveImageName);
    connect(save, &SoftButton::clicked, this, [this] { m_model.saveImage(); });
    line->addWidget(save, 0, Qt::AlignVCenter);

    m_capture = new SoftButton(QStringLiteral("Capture text"), SoftButton::Emphasis::plain, row);
    m_capture->setObjectName(captureName);
    m_capture->setToolTip(captureHelp);
    m_capture->setSymbolColor(Color::locked());
    m_capture->setSymbolSpacing(captureLockSpacing);
    // Enabled whatever the permission: the gate asks for Screen Recording.
    connect(m_capture, &SoftButton::clicked, this, [this] { m_permissions.perform(captureTool); });
    line->addWidget(m_capture, 0, Qt::AlignVCenter);

    line->addStretch(1);
    // Adding the button to this layout moves it from the desk to the row, which then owns it.
    line->addWidget(pasteButton(false), 0, Qt::AlignVCenter);
    return row;
}

// Wraps a tab's content in a sheet card owned by the desk. The content must already have its
// layout, since the margins are set on it without a check. The returned card, not the content, is
// what refreshTab shows and hides, so the card's ground disappears together with its content.
QWidget* PasteDesk::card(QWidget* content)
{
    content->layout()->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    SheetCard* made = sheetCard(content, SheetCard::standardRadius);
    made->setParent(this);
    made->setSizePolicy(TextBlock::fillingWidth());
    return made;
}

// The desk is the first parent, so the button has an owner even before a layout or another view
// takes it.
PasteButtonView* PasteDesk::pasteButton(bool next)
{
    return new PasteButtonView(m_model, m_permissions, next, this);
}

// With three queued items the tab reads "Queue · 3", and with none "Queue · 0". The tab is found
// by its value, queueTab, so its changing title does not affect the selection.
void PasteDesk::refreshQueueTitle()
{
    m_tabs->setTitle(PasteKit::queueTab, QStringLiteral("Queue · ") + QString::number(m_model.queue().size()));
}

// Any state other than granted shows the lock. Only the symbol changes: the button stays enabled
// so that a press can still reach the permission gate.
void PasteDesk::refreshCapture()
{
    const bool locked = m_permissions.state(PermissionKey::screen()) != PermissionState::granted;
    m_capture->setSymbol(locked ? QStringLiteral("lock.fill") : QString());
}

// The Transform tab shows the editor and the session note, the queue and snippets tabs show the
// editor and their own card, and the history tab shows its card alone. A tab value outside these
// four is treated like Transform, because the note is shown by excluding the other three.
void PasteDesk::refreshTab()
{
    const QString& tab = m_model.tab();
    m_tabs->setCurrent(tab);
    m_editor->setVisible(tab != PasteKit::historyTab);
    m_queueCard->setVisible(tab == PasteKit::queueTab);
    m_savedCard->setVisible(tab == PasteKit::snippetsTab);
    m_historyCard->setVisible(tab == PasteKit::historyTab);
    m_sessionNote->setVisible(tab != PasteKit::queueTab && tab != PasteKit::snippetsTab && tab != PasteKit::historyTab);
}

// Opening this page from elsewhere in the application causes no activation, so didActivate alone
// would leave an old destination in place.
void PasteDesk::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model.updateDestination();
}
