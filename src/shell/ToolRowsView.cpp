#include "shell/ToolRowsView.h"

#include "shell/ToolRowView.h"
#include "shell/kit/Divider.h"

#include <QVBoxLayout>

ToolRowsView::ToolRowsView(Center& center, const std::vector<Feature>& entries, QWidget* parent)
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
        layout->addWidget(new ToolRowView(center, entry, this));
    }
}

namespace Dashboard {

ToolRowsView* rows(Center& center, const std::vector<Feature>& entries)
{
    return new ToolRowsView(center, entries);
}

} // namespace Dashboard
