/*
 * Shows the model's import history as a switch, a note and a column of rows, and keeps no entries
 * of its own. A click only calls the model; the model's journalChanged and historyChanged signals
 * then lead back to rebuildRows, which discards the rows and builds them again from the current
 * history. Each row remembers just its position, which is why rows must not outlive the history
 * they were built from.
 */
#include "clipboard/PasteHistoryView.h"

#include "clipboard/PasteKit.h"
#include "platform/Text.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PasteHistoryView::PasteHistoryView(PasteKit& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("historyCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* head = new QHBoxLayout();
    auto* title = new TextBlock(switchTitle, Fonts::system(titleSize, Fonts::Weight::semibold), Color::ink(), this);
    title->setSizePolicy(TextBlock::fillingWidth());
    head->addWidget(title, 1, Qt::AlignVCenter);
    m_switch = new Switch(this);
    m_switch->setObjectName(switchName);
    m_switch->setAccessibleName(switchTitle);
    connect(m_switch, &Switch::clicked, this, [this](bool on) { m_model.setJournal(on); });
    head->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(head);

    column->addWidget(TextBlock::filling(note, Fonts::system(noteSize), Color::soft(), this));

    m_rows = new QVBoxLayout();
    m_rows->setSpacing(spacing);
    column->addLayout(m_rows);

    connect(&model, &PasteKit::journalChanged, this, &PasteHistoryView::refreshSwitch);
    connect(&model, &PasteKit::historyChanged, this, &PasteHistoryView::rebuildRows);
    // The connections report later changes only, so the state at construction is read once here;
    // this also builds the first rows.
    refreshSwitch();
}

QString PasteHistoryView::rowTitle(qsizetype number, const QDateTime& timestamp)
{
    return QStringLiteral("Import ") + QString::number(number) + QStringLiteral(" · ") +
           plat::Text::standardTime(timestamp);
}

void PasteHistoryView::refreshSwitch()
{
    m_switch->setChecked(m_model.journal());
    rebuildRows();
}

void PasteHistoryView::rebuildRows()
{
    clearLayout(m_rows);
    const auto& history = m_model.history();
    // The old rows are already gone at this point, so returning here leaves the card with the
    // switch and note alone, without a clear button.
    if (!m_model.journal() || history.empty())
        return;
    const qsizetype count = qsizetype(history.size());
    for (qsizetype position = 0; position < count; ++position) {
        auto* row = new QWidget(this);
        row->setObjectName(rowName);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Position 0 is the newest, so with three entries the rows read 3, 2, 1. At the history
        // limit a new import drops the oldest, and the remaining entries move down by one number.
        auto* entry = new TextBlock(rowTitle(count - position, history[size_t(position)].timestamp),
                                    Fonts::system(rowSize), Color::ink(), row);
        entry->setObjectName(entryName);
        entry->setMaximumLines(1);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(entry, 1, Qt::AlignVCenter);
        auto* load = new SoftButton(QStringLiteral("Load in editor"), SoftButton::Emphasis::plain, row);
        load->setObjectName(loadName);
        // The position is captured by value and stays valid because a change of the history
        // rebuilds all rows.
        connect(load, &SoftButton::clicked, this, [this, position] {
            m_model.restore(position);
            // The history tab has no editor card, so the restored text becomes visible only after
            // this switch.
            m_model.setTab(PasteKit::transformTab);
        });
        line->addWidget(load, 0, Qt::AlignVCenter);
        m_rows->addWidget(row);
    }
    auto* clear = new SoftButton(QStringLiteral("Clear history"), SoftButton::Emphasis::plain, this);
    clear->setObjectName(clearName);
    // Through the model, so the key is replaced and wiped with the entries.
    connect(clear, &SoftButton::clicked, this, [this] { m_model.clearHistory(); });
    m_rows->addWidget(clear, 0, Qt::AlignLeft);
}
