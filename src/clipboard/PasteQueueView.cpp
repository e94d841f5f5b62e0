/*
 * Builds the queue card and keeps it in step with a PasteKit. Clicks and menu actions only call
 * the model or the Center; the widgets are updated by the refresh methods and rebuildRows, which
 * hang on change signals. Rows know their item by its position, which holds just for the queue
 * they were built from, so the code depends on queueChanged to rebuild them after a change. Menu
 * and remove actions check the position against the current queue before using it.
 */
#include "clipboard/PasteQueueView.h"

#include "app/Center.h"
#include "clipboard/PasteButton.h"
#include "clipboard/PasteKit.h"
#include "clipboard/PasteMenuRowView.h"
#include "input/BindingCenter.h"
#include "input/InputKeys.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

SoftButton* plainButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* made = new SoftButton(title, SoftButton::Emphasis::plain, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

PasteQueueView::PasteQueueView(PasteKit& model, Center& center, QWidget* pasteNext, QWidget* parent)
    : QWidget(parent), m_model(model), m_center(center)
{
    setObjectName(QStringLiteral("queueCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* head = new QHBoxLayout();
    head->setSpacing(spacing);
    head->addWidget(new AccentIcon(QStringLiteral("list.number"), Groups::color(Group::clipboard), iconSide, this), 0,
                    Qt::AlignVCenter);
    m_count = new TextBlock(QString(), Fonts::system(headSize, Fonts::Weight::semibold), Color::ink(), this);
    m_count->setObjectName(countName);
    m_count->setWrapping(false);
    head->addWidget(m_count, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_addText = plainButton(QStringLiteral("Add text"), addTextName, this);
    connect(m_addText, &SoftButton::clicked, this, [this] { m_model.enqueue(false); });
    head->addWidget(m_addText, 0, Qt::AlignVCenter);
    m_addLines = plainButton(QStringLiteral("Add lines"), addLinesName, this);
    connect(m_addLines, &SoftButton::clicked, this, [this] { m_model.enqueue(true); });
    head->addWidget(m_addLines, 0, Qt::AlignVCenter);
    column->addLayout(head);

    column->addWidget(TextBlock::filling(note, Fonts::system(noteSize), Color::soft(), this));

    auto* paste = new QHBoxLayout();
    // The caller creates this button; from here on the view is its parent and deletes it with
    // itself. It is dereferenced at once, so null isn't accepted.
    pasteNext->setParent(this);
    paste->addWidget(pasteNext, 1, Qt::AlignVCenter | Qt::AlignLeft);
    m_shortcut = plainButton(QString(), shortcutName, this);
    m_shortcut->setToolTip(shortcutHelp);
    connect(m_shortcut, &SoftButton::clicked, this, [this] { m_center.listen(PasteButton::nextTool); });
    paste->addWidget(m_shortcut, 0, Qt::AlignVCenter);
    column->addLayout(paste);

    m_restore = plainButton(QStringLiteral("Restore last item"), restoreName, this);
    connect(m_restore, &SoftButton::clicked, this, [this] { m_model.restoreLast(); });
    column->addWidget(m_restore, 0, Qt::AlignLeft);

    m_rows = new QVBoxLayout();
    m_rows->setSpacing(spacing);
    column->addLayout(m_rows);

    // A changed queue affects the count as well as the rows, while switching between the full and
    // the short listing affects the rows alone, since the count shows the queue's whole size.
    connect(&model, &PasteKit::queueChanged, this, &PasteQueueView::refreshCount);
    connect(&model, &PasteKit::queueChanged, this, &PasteQueueView::rebuildRows);
    connect(&model, &PasteKit::fullQueueChanged, this, &PasteQueueView::rebuildRows);
    connect(&model, &PasteKit::queueDraftChanged, this, &PasteQueueView::refreshDraft);
    connect(&model, &PasteKit::lastSentChanged, this, &PasteQueueView::refreshRestore);
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (key == InputKeys::bindings)
            refreshShortcut();
    });
    // The signals report later changes only, so the first state is filled in by hand. This must
    // come after the widgets are created, as the refresh methods use their pointers unchecked.
    refreshCount();
    refreshDraft();
    refreshShortcut();
    refreshRestore();
    rebuildRows();
}

// The smaller of the item count and the limit of the chosen mode. The short listing shows min(7,
// 4) = 4 of 7 items, and 3 of 3; the full listing is capped at PasteKit::maxQueueItems.
qsizetype PasteQueueView::listed(qsizetype count, bool full)
{
    return std::min(count, full ? PasteKit::maxQueueItems : shortList);
}

void PasteQueueView::refreshCount()
{
    m_count->setText(QStringLiteral("Paste queue · ") + QString::number(m_model.queue().size()));
}

void PasteQueueView::refreshDraft()
{
    const bool empty = m_model.queueDraft().isEmpty();
    m_addText->setEnabled(!empty);
    m_addLines->setEnabled(!empty);
}

void PasteQueueView::refreshShortcut()
{
    const auto& saved = m_center.bindings().saved();
    // The iterator and the end it is compared with must come from the same container, so the saved
    // bindings are fetched once and kept.
    const auto found = saved.constFind(PasteButton::nextTool);
    m_shortcut->setText(found == saved.constEnd() ? assignShortcut : found->pretty());
    // The label's length varies with the shortcut, so the layout is told that the size may have
    // changed.
    m_shortcut->updateGeometry();
}

void PasteQueueView::refreshRestore()
{
    m_restore->setVisible(m_model.lastSent().has_value());
}

// Takes out one item by position, so equal texts elsewhere in the queue stay. A position outside
// the queue is ignored, which covers a menu entry chosen after the queue has shrunk.
void PasteQueueView::remove(qsizetype position)
{
    QStringList queue = m_model.queue();
    if (position < 0 || position >= queue.size())
        return;
    queue.removeAt(position);
    m_model.setQueue(queue);
}

// Each action captures a guarded pointer and the position, not the item's text. If the view is
// gone or the position is now past the end, nothing happens; otherwise the action applies to
// whatever item stands there at that time.
plat::MenuModel PasteQueueView::rowMenu(qsizetype position)
{
    // The menu acts a turn later, on the queue as it is then.
    const QPointer<PasteQueueView> view(this);
    const auto inside = [view, position] { return view && position >= 0 && position < view->m_model.queue().size(); };
    plat::MenuModel menu;
    plat::MenuItem front = plat::MenuItem::make(moveToFront, [view, inside, position] {
        if (!inside())
            return;
        QStringList queue = view->m_model.queue();
        // The items before it each move back one place: position 2 of A, B, C gives C, A, B.
        queue.move(position, 0);
        view->m_model.setQueue(queue);
    });
    front.enabled = position > 0;
    menu.add(front);
    menu.add(plat::MenuItem::make(copyItem, [view, inside, position] {
        if (inside())
            view->m_model.copy(view->m_model.queue().at(position));
    }));
    menu.add(plat::MenuItem::make(openInEditor, [view, inside, position] {
        if (!inside())
            return;
        view->m_model.setText(view->m_model.queue().at(position));
        view->m_model.setTab(PasteKit::transformTab);
    }));
    plat::MenuItem remove = plat::MenuItem::make(removeFromQueue, [view, position] {
        // No inside() here, as remove() checks the range itself.
        if (view)
            view->remove(position);
    });
    remove.destructive = true;
    menu.add(remove);
    return menu;
}

// Throws away the rows and the footer and builds them anew from the current queue. An empty queue
// leaves nothing, not even the footer with its clear button.
void PasteQueueView::rebuildRows()
{
    clearLayout(m_rows);
    const QStringList& queue = m_model.queue();
    if (queue.isEmpty())
        return;
    const qsizetype shown = listed(queue.size(), m_model.fullQueue());
    // The positions take the width of the longest, so the items start in one column.
    const int numberWidth = int(std::ceil(QFontMetricsF(Fonts::caption()).horizontalAdvance(QString::number(shown))));
    for (qsizetype position = 0; position < shown; ++position) {
        auto* row = new PasteMenuRowView([this, position] { return rowMenu(position); }, this);
        row->setObjectName(rowName);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(spacing);
        auto* number = new TextBlock(QString::number(position + 1), Fonts::caption(), Color::soft(), row);
        number->setObjectName(positionName);
        number->setWrapping(false);
        number->setMinimumWidth(numberWidth);
        line->addWidget(number, 0, Qt::AlignVCenter);
        auto* item = new TextBlock(queue.at(position), Fonts::system(itemSize), Color::ink(), row);
        item->setObjectName(itemName);
        item->setMaximumLines(1);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(item, 1, Qt::AlignVCenter);
        auto* remove = new PlainButton(row);
        remove->setObjectName(removeName);
        remove->setText(QStringLiteral("Remove"));
        remove->setLabelFont(Fonts::system(itemSize));
        remove->setColor(Color::tint());
        // The local button hides the method of the same name, hence this->.
        connect(remove, &PlainButton::clicked, this, [this, position] { this->remove(position); });
        line->addWidget(remove, 0, Qt::AlignVCenter);
        m_rows->addWidget(row);
    }

    auto* footer = new QHBoxLayout();
    auto* clear = plainButton(QStringLiteral("Clear queue"), clearName, this);
    // The last sent item is forgotten too, which lets refreshRestore hide the restore button.
    connect(clear, &SoftButton::clicked, this, [this] {
        m_model.setQueue({});
        m_model.setLastSent(std::nullopt);
    });
    footer->addWidget(clear, 0, Qt::AlignVCenter);
    // showAllFrom is one more than shortList and has to stay so: at 4 items the short list holds
    // them all, at 5 it leaves one out and the toggle is needed to reach it.
    if (queue.size() >= showAllFrom) {
        const bool full = m_model.fullQueue();
        auto* toggle = plainButton(full ? QStringLiteral("Show less")
                                        : QStringLiteral("Show all ") + QString::number(queue.size()),
                                   showAllName, this);
        connect(toggle, &SoftButton::clicked, this, [this] { m_model.setFullQueue(!m_model.fullQueue()); });
        footer->addWidget(toggle, 0, Qt::AlignVCenter);
    }
    footer->addStretch(1);
    m_rows->addLayout(footer);
}
