#include "shell/ToolRowPoolView.h"

#include "shell/ToolRowView.h"

ToolRowPoolView::ToolRowPoolView(QWidget* home) : m_shelf(new QWidget(home))
{
    m_shelf->hide();
}

ToolRowPoolView::~ToolRowPoolView() = default;

void ToolRowPoolView::keep(QWidget* page)
{
    if (!page)
        return;
    for (ToolRowView* row : page->findChildren<ToolRowView*>()) {
        // The first row of a tool is kept; a page shows a tool once.
        if (m_kept.contains(row->id()))
            continue;
        row->setParent(m_shelf);
        m_kept.insert(row->id(), row);
    }
}

ToolRowView* ToolRowPoolView::take(Center& center, const Feature& entry)
{
    // A kept row follows its tool by itself: it is live while it waits here.
    if (QPointer<ToolRowView> kept = m_kept.take(entry.id))
        return kept;
    return new ToolRowView(center, entry);
}

void ToolRowPoolView::dropUnused()
{
    // Later: a row may be the one whose click led here.
    for (const QPointer<ToolRowView>& row : std::as_const(m_kept))
        if (row) {
            row->hide();
            row->deleteLater();
        }
    m_kept.clear();
}
