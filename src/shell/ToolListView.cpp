/*
 * Fills one column with the links, hints and tool rows for the title and query that Center has at
 * construction. `ToolList::content` picks one of four bodies: search results, the enabled page,
 * sections or the empty state. Only the search body can change afterwards: `updateSearch`
 * recomputes the entries and hands them to `showSearch`, which keeps the results view and replaces
 * the parts around it. Tool rows are made through `Dashboard::rows` or the results view, both of
 * which are given the same `m_pool`.
 */
#include "shell/ToolListView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "input/InputKeys.h"
#include "platform/MenuPresenter.h"
#include "shell/DashboardModel.h"
#include "shell/LibraryLinksView.h"
#include "shell/SearchResultsView.h"
#include "shell/ToolList.h"
#include "shell/ToolRowsView.h"
#include "shell/ToolSearch.h"
#include "shell/kit/Color.h"
#include "shell/kit/ColumnLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QFont headline()
{
    return Fonts::system(13, Fonts::Weight::semibold);
}

TextBlock* text(const QString& value, const QFont& font, const Color::Adaptive& color, QWidget* parent)
{
    auto* block = new TextBlock(value, font, color, parent);
    return block;
}

} // namespace

ToolListView::ToolListView(Center& center, ToolRowPoolView* pool, QWidget* parent)
    : QWidget(parent), m_center(center), m_pool(pool)
{
    setObjectName(QStringLiteral("toolList"));
    m_column = columnLayout(this, spacing);

    const QString title = DashboardModel::title(center);
    // Narrowed by scope once here, so the choice of body and the body itself work from the same
    // entries.
    const auto filtered = ToolList::filtered(title, center.scope(), DashboardModel::results(center));
    m_column->addWidget(new LibraryLinksView(center, Groups::fromTitle(title), this));
    if (title == Pages::lockedTools)
        addHint(QStringLiteral("Click a permission name to review access. Use the button or switch on the right to "
                               "set up and use a tool."));
    if (title == Pages::pinned)
        addHint(QStringLiteral(
            "Pins appear here and in the menu bar. Use the pin to add or remove tools. Right-click to reorder."));
    if (title == Pages::shortcuts)
        addShortcutBar();
    if (title == QLatin1String("Files"))
        addHint(QStringLiteral("Select files in Finder, then use a shortcut, the menu bar or the Services menu."));
    // Widgets are appended in the order of these calls, so all hints must be added before the body
    // to stand above it.
    for (const QString& line : DashboardModel::keptAside(center, title))
        addHint(line, keptAsideName);

    switch (ToolList::content(center.query(), title, filtered)) {
    case ToolList::Content::search:
        addSearch(filtered);
        break;
    case ToolList::Content::enabled:
        addEnabled(filtered);
        break;
    case ToolList::Content::sections:
        addSections(title, filtered);
        break;
    case ToolList::Content::empty:
        addEmpty(title);
        break;
    }
}

void ToolListView::addHint(const QString& value, const QString& name)
{
    auto* hint = text(value, Fonts::system(13), Color::soft(), this);
    hint->setObjectName(name);
    m_column->addWidget(hint);
}

// Builds one submenu per group with eligible entries. Choosing an entry makes Center listen for
// the shortcut of that id.
plat::MenuModel ToolListView::shortcutMenu(Center& center)
{
    plat::MenuModel menu(QStringLiteral("Choose a tool…"));
    for (const auto& choices : ToolList::shortcutChoices(center.features())) {
        auto submenu = std::make_shared<plat::MenuModel>(Groups::title(choices.group));
        for (const Feature& entry : choices.entries) {
            // The action runs after this loop and its entries are gone, so it holds its own copy
            // of the id. Center is held by reference and must outlive the menu.
            const QString id = entry.id;
            submenu->add(plat::MenuItem::make(entry.title, [&center, id] { center.listen(id); }));
        }
        plat::MenuItem item = plat::MenuItem::make(Groups::title(choices.group));
        item.submenu = submenu;
        menu.add(item);
    }
    return menu;
}

void ToolListView::addShortcutBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(shortcutBarName);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* choose = new SoftButton(QStringLiteral("Choose a tool…"), SoftButton::Emphasis::plain, bar);
    choose->setObjectName(chooseName);
    choose->setMinimumWidthHint(163);
    choose->setFixedWidth(163);
    connect(choose, &SoftButton::clicked, this, [this, choose] {
        // The menu is built anew at each click, so it lists the features as they are then. It
        // opens at the button's lower left corner.
        plat::MenuPresenter::popUp(shortcutMenu(m_center), choose->mapToGlobal(QPoint(0, choose->height())));
    });
    row->addWidget(choose);
    auto* then = text(QStringLiteral("Then press a shortcut to save it."), Fonts::system(13), Color::soft(), bar);
    then->setWrapping(false);
    row->addWidget(then);
    row->addStretch(1);
    auto* inspect = new SoftButton(QStringLiteral("Inspect…"), SoftButton::Emphasis::plain, bar);
    inspect->setObjectName(inspectName);
    connect(inspect, &SoftButton::clicked, this, [this] { m_center.listen(InputKeys::inspect); });
    row->addWidget(inspect);
    m_column->addWidget(bar);
}

void ToolListView::addSections(const QString& title, const std::vector<Feature>& entries)
{
    // Each section gets its own holder, named after its title, so that heading and rows sit closer
    // together or further apart by `sectionSpacing` independently of the column.
    for (const auto& section : ToolList::sections(title, entries)) {
        auto* holder = new QWidget(this);
        holder->setObjectName(sectionName(section.title));
        auto* layout = columnLayout(holder, sectionSpacing);
        // The pinned page yields an empty title and so shows rows without a heading.
        if (!section.title.isEmpty()) {
            auto* heading = text(section.title, Fonts::system(15, Fonts::Weight::semibold, -0.2), Color::ink(), holder);
            heading->setContentsMargins(1, 0, 0, 0);
            layout->addWidget(heading);
        }
        layout->addWidget(Dashboard::rows(m_center, section.entries, m_pool));
        m_column->addWidget(holder);
    }
}

void ToolListView::addSearch(const std::vector<Feature>& entries)
{
    // The list draws nothing itself: results that stay in place as it grows or shrinks are not
    // drawn again.
    setAttribute(Qt::WA_StaticContents);
    // The view has to be in the column before `showSearch` runs, which looks up its position to
    // place the settings link above it.
    m_results = new SearchResultsView(m_center, m_pool, this);
    m_column->addWidget(m_results);
    showSearch(entries);
}

// Refreshes a running search without rebuilding the list. False means that nothing was done,
// either because this list was not built for a search or because the query is now empty; another
// body is then needed.
bool ToolListView::updateSearch()
{
    if (!m_results || m_center.query().isEmpty())
        return false;
    const QString title = DashboardModel::title(m_center);
    // The same title, scope and results go through the same filter as in the constructor, so an
    // updated list matches a newly built one.
    showSearch(ToolList::filtered(title, m_center.scope(), DashboardModel::results(m_center)));
    return true;
}

void ToolListView::showSearch(const std::vector<Feature>& entries)
{
    // The link and the empty state follow the query; the results are updated in place.
    for (QWidget* part : {m_settingsLink, m_noResults})
        if (part) {
            part->hide();
            part->deleteLater(); // later: the click that led here may be its own
        }
    // Cleared on every pass, so that a part not made again below leaves no pointer to a widget
    // about to be deleted. Both pointers must be null before the first call.
    m_settingsLink = nullptr;
    m_noResults = nullptr;
    const auto link = ToolSearch::settingsLink(m_center.query());
    if (link) {
        auto* button = new SoftButton(QStringLiteral("Settings  ›  ") + *link, SoftButton::Emphasis::plain, this);
        button->setObjectName(settingsLinkName);
        button->setSymbol(QStringLiteral("gearshape"));
        connect(button, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::settings); });
        // Inserting at the index of the results puts the button directly above them, after the
        // links and hints.
        m_column->insertWidget(m_column->indexOf(m_results), button, 0, Qt::AlignLeft);
        m_settingsLink = button;
    }
    // Gathers the ranked entries by area, so that each area's entries follow one another.
    m_results->setEntries(ToolList::byArea(entries));
    // An empty list takes no place, nor the spacing around it.
    m_results->setVisible(!entries.empty());
    // A query that leads to a settings link has an answer even without tools, so the message shows
    // only when both are missing.
    if (entries.empty() && !link) {
        auto* none = new QWidget(this);
        none->setObjectName(noResultsName);
        none->setMinimumHeight(250);
        auto* layout = columnLayout(none, 8);
        // This stretch and the one at the end share the spare height and keep the icon and lines
        // in the middle.
        layout->addStretch(1);
        layout->addWidget(new SymbolIcon(QStringLiteral("magnifyingglass"), 35, Color::soft(), none), 0,
                          Qt::AlignHCenter);
        auto* line = text(QStringLiteral("No Results for “") + m_center.query() + QStringLiteral("”"),
                          Fonts::system(17, Fonts::Weight::bold), Color::ink(), none);
        line->setWrapping(false);
        layout->addWidget(line, 0, Qt::AlignHCenter);
        auto* advice =
            text(QStringLiteral("Check the spelling or try a new search."), Fonts::system(13), Color::soft(), none);
        advice->setWrapping(false);
        layout->addWidget(advice, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        m_column->addWidget(none);
        m_noResults = none;
    }
}

// Makes a titled group of rows with an optional note, which is left out when empty. The holder is
// not yet in the column; the caller adds it.
QWidget* ToolListView::block(const QString& name, const QString& heading, const std::vector<Feature>& entries,
                             const QString& note)
{
    auto* holder = new QWidget(this);
    holder->setObjectName(name);
    auto* layout = columnLayout(holder, sectionSpacing);
    layout->addWidget(text(heading, headline(), Color::ink(), holder));
    if (!note.isEmpty())
        layout->addWidget(text(note, Fonts::system(13), Color::soft(), holder));
    layout->addWidget(Dashboard::rows(m_center, entries, m_pool));
    return holder;
}

// Shows up to three blocks. Only the first uses the entries passed in; the other two are read from
// Center, so the filter does not touch them.
void ToolListView::addEnabled(const std::vector<Feature>& entries)
{
    // The active part always leaves something on the page, either its rows or a line saying there
    // are none.
    if (!entries.empty()) {
        m_column->addWidget(block(activeName, QStringLiteral("Active settings"), entries));
    } else {
        auto* none =
            text(QStringLiteral("No independent settings are active."), Fonts::system(13), Color::soft(), this);
        none->setObjectName(noneActiveName);
        m_column->addWidget(none);
    }
    // The waiting and saved blocks are left out altogether when they have no entries, heading
    // included.
    if (const auto blocked = m_center.blockedChoices(); !blocked.empty())
        m_column->addWidget(block(waitingName, QStringLiteral("Waiting for access"), blocked));
    if (const auto configured = m_center.configured(); !configured.empty())
        m_column->addWidget(block(savedName, QStringLiteral("Saved options"), configured,
                                  QStringLiteral("These customize other tools and don’t count as active settings.")));
}

void ToolListView::addEmpty(const QString& title)
{
    auto* empty = new QWidget(this);
    empty->setObjectName(emptyName);
    // The minimum height gives the two stretches room to centre the message even when the column
    // itself is short.
    empty->setMinimumHeight(250);
    auto* layout = columnLayout(empty, 12);
    layout->addStretch(1);
    layout->addWidget(new SymbolIcon(QStringLiteral("square.stack.3d.up"), 35, Color::soft(), empty), 0,
                      Qt::AlignHCenter);
    auto* line = text(ToolList::emptyTitle(title), headline(), Color::soft(), empty);
    line->setWrapping(false);
    layout->addWidget(line, 0, Qt::AlignHCenter);
    auto* back = new SoftButton(QStringLiteral("Back to overview"), SoftButton::Emphasis::plain, empty);
    back->setObjectName(backName);
    // Gives a page without entries a way out, through Center like any other change of page.
    connect(back, &SoftButton::clicked, this, [this] { m_center.navigate(Pages::overview); });
    layout->addWidget(back, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_column->addWidget(empty);
}
