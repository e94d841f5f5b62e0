#include "shell/ToolRowsView.h"

#include "shell/ToolRowPoolView.h"
#include "shell/ToolRowView.h"
#include "shell/kit/Divider.h"

#include <QVBoxLayout>

ToolRowsView::ToolRowsView(Center& center, const std::vector<Feature>& entries, ToolRowPoolView* pool, QWidget* parent)
    : SheetCard(standardRadius, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool first = true;
    for (const Feature& entry : entries) {
        if (!first)
            layout->addWidget(new Divider(dividerInset, this));
        first = false;
        ToolRowView* row = pool ? pool->take(center, entry) : new ToolRowView(center, entry, this);
        layout->addWidget(row);
        // A kept row was hidden with its shelf. A row shown in a window not yet on screen would
        // lay itself out at a size it never has.
        if (row->isHidden())
            row->show();
    }
}

namespace Dashboard {

ToolRowsView* rows(Center& center, const std::vector<Feature>& entries, ToolRowPoolView* pool)
{
    return new ToolRowsView(center, entries, pool);
}

} // namespace Dashboard
