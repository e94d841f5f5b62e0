/*
 * Builds the whole home page once, in the constructor, as a column of up to two sections. The pins
 * are read from the Center and laid out as tiles in a two-column grid, then the suggestions go
 * below through the shared tool rows. No signal of the Center is connected here, so an instance
 * keeps showing the pins and suggestions it was built with. The Center is captured by reference
 * and has to outlive the page.
 */
#include "shell/OverviewView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "shell/OverviewTileView.h"
#include "shell/ToolList.h"
#include "shell/ToolRowsView.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/TextBlock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

TextBlock* sectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new TextBlock(text, Fonts::system(18, Fonts::Weight::semibold, -0.4), Color::ink(), parent);
    title->setWrapping(false);
    return title;
}

} // namespace

OverviewView::OverviewView(Center& center, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("overview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionSpacing);

    auto* quick = new QWidget(this);
    quick->setObjectName(quickAccessName);
    auto* parts = new QVBoxLayout(quick);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(partSpacing);
    auto* header = new QHBoxLayout();
    header->addWidget(sectionTitle(QStringLiteral("Quick access"), quick));
    header->addStretch(1);
    auto* manage = new PlainButton(quick);
    manage->setObjectName(managePinsName);
    manage->setText(QStringLiteral("Manage pins"));
    manage->setLabelFont(Fonts::system(12, Fonts::Weight::medium));
    manage->setColor(Color::tint());
    // The page is the connection's context object, so the handler goes away with it.
    connect(manage, &PlainButton::clicked, this, [&center] { center.navigate(Pages::pinned); });
    header->addWidget(manage);
    parts->addLayout(header);

    const auto pinned = center.pinned();
    // With no pins the hint takes the place of tiles; the grid below is still added, just without
    // cells.
    if (pinned.empty()) {
        auto* none = new TextBlock(QStringLiteral("Pin tools with the pin button to keep them here."),
                                   Fonts::system(13), Color::soft(), quick);
        none->setObjectName(noPinsName);
        parts->addWidget(none);
    }
    auto* grid = new QWidget(quick);
    grid->setObjectName(gridName);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setVerticalSpacing(rowSpacing);
    cells->setHorizontalSpacing(8);
    // Equal stretch on both columns keeps them the same width, so a single pin fills half the row
    // and not all of it.
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    int index = 0;
    for (const Feature& entry : pinned) {
        // Fills row by row: index 2, the third pin, gives row 1, column 0, and index 3 gives row
        // 1, column 1.
        cells->addWidget(new OverviewTileView(center, entry, grid), index / 2, index % 2);
        ++index;
    }
    parts->addWidget(grid);
    column->addWidget(quick);

    const auto suggested = ToolList::suggestions(center);
    // Leaves before the section is created, so no title stands over an empty list.
    if (suggested.empty())
        return;
    auto* suggestions = new QWidget(this);
    suggestions->setObjectName(suggestionsName);
    auto* stack = new QVBoxLayout(suggestions);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(partSpacing);
    stack->addWidget(sectionTitle(QStringLiteral("Suggestions"), suggestions));
    stack->addWidget(Dashboard::rows(center, suggested));
    column->addWidget(suggestions);
}
