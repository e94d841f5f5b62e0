/*
 * Builds the whole column once in the constructor and afterwards only updates it from Center's
 * signals. Row clicks, typing, the clear button and Escape do not change the column directly: they
 * call `navigate` or `setQuery` on Center, and the highlights and field text are then refreshed
 * from what Center reports. `nav` files each row in `m_rows` under its page title, which is how
 * the selection, count and scroll updates find it. The rows and the search field must therefore
 * exist before the first refreshes, which run near the end of the constructor.
 */
#include "shell/SidebarView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "platform/Timer.h"
#include "shell/NavRowView.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Brand.h"
#include "shell/kit/Color.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// The search box's rounded ink wash.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A brush without a pen fills the shape with no outline; the colour is resolved at each
        // paint, so a repaint picks up the ink as it is then.
        painter.setBrush(Color::ink().resolved(0.055));
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
    }
};

QWidget* sectionHeader(const QString& title, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(12, 14, 0, 4);
    auto* header = new TextBlock(title, Fonts::system(11, Fonts::Weight::semibold), Color::soft(), holder);
    header->setWrapping(false);
    layout->addWidget(header);
    return holder;
}

} // namespace

// The table is built on the first call and shared by reference from then on. The constructor turns
// each entry into a header followed by one row per group, so the order here is the order on
// screen.
const std::vector<std::pair<QString, std::vector<Group>>>& SidebarView::sections()
{
    static const std::vector<std::pair<QString, std::vector<Group>>> value{
        {QStringLiteral("Workspace"), {Group::finder, Group::files, Group::windows, Group::dock, Group::apps}},
        {QStringLiteral("Controls"),
         {Group::audio, Group::keyboard, Group::pointer, Group::capture, Group::screenshots, Group::clipboard}},
        {QStringLiteral("Mac"),
         {Group::utilities, Group::menuBar, Group::notifications, Group::sharing, Group::apple, Group::toggles,
          Group::system}},
    };
    return value;
}

bool SidebarView::selected(const Center& center, const QString& title)
{
    // While a search is typed no row is highlighted, whatever page lies behind it.
    if (!center.query().isEmpty())
        return false;
    // The locked tools page lights up the Permissions row: with `page()` at `Pages::lockedTools`,
    // the title `Pages::permissions` gives true as well.
    return center.page() == title || (center.page() == Pages::lockedTools && title == Pages::permissions);
}

SidebarView::SidebarView(Center& center, QWidget* parent) : QWidget(parent), m_center(center)
{
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* name = new QHBoxLayout();
    name->setContentsMargins(18, 41, 0, 16);
    name->setSpacing(10);
    auto* brand = new Brand(this);
    brand->setFixedSize(32, 32);
    name->addWidget(brand);
    auto* product =
        new TextBlock(QStringLiteral("Quorvantelis"), Fonts::system(18, Fonts::Weight::bold, -0.6), Color::ink(), this);
    product->setWrapping(false);
    name->addWidget(product);
    name->addStretch(1);
    column->addLayout(name);

    auto* search = new QHBoxLayout();
    search->setContentsMargins(13, 0, 13, 12);
    // Sets `m_search`, `m_clear` and `m_hint`, which `refreshSearch` and the click handler of
    // every row rely on.
    search->addWidget(searchBox());
    column->addLayout(search);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(listName);
    // The list takes the width of the viewport, which goes with the horizontal scroll bar being
    // switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget();
    list->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(11, 0, 11, 14);
    rows->setSpacing(2);
    for (const Pages::Page& page : Pages::top())
        rows->addWidget(nav(page.title, page.symbol));
    rows->addWidget(sectionHeader(QStringLiteral("Studio"), list));
    for (const Pages::Page& page : Pages::studio())
        rows->addWidget(nav(page.title, page.symbol));
    for (const auto& [title, groups] : sections()) {
        rows->addWidget(sectionHeader(title, list));
        for (Group group : groups)
            rows->addWidget(nav(Groups::title(group), Groups::symbol(group)));
    }
    // Takes up the spare height, so that a list shorter than the viewport keeps its rows together
    // at the top.
    rows->addStretch(1);
    // `setWidget` turns the widget's background filling on, so it has to be switched off again
    // after this call; the earlier switch alone would not last.
    m_scroll->setWidget(list);
    list->setAutoFillBackground(false); // the rail shows through
    column->addWidget(m_scroll, 1);

    column->addWidget(new Divider(0, this));
    auto* bottom = new QVBoxLayout();
    bottom->setContentsMargins(11, 9, 11, 9);
    bottom->setSpacing(2);
    for (const Pages::Page& page : Pages::bottom())
        bottom->addWidget(nav(page.title, page.symbol));
    column->addLayout(bottom);

    // The connections below report only later changes, so the new widgets are first brought in
    // line with Center's present state.
    refreshSearch();
    refreshSelection();
    refreshCounts();
    // The selection depends on the query too: the highlight goes when a search starts and returns
    // when it is emptied.
    connect(&center, &Center::queryChanged, this, [this] {
        refreshSearch();
        refreshSelection();
    });
    connect(&center, &Center::pageChanged, this, [this] {
        refreshSelection();
        revealCurrent();
    });
    // The counts of pins and enabled tools and the badge of outstanding permissions.
    // The counts of pins and of tools in effect follow the settings.
    connect(&center, &Center::settingChanged, this, &SidebarView::refreshCounts);
    connect(&center, &Center::catalogueChanged, this, &SidebarView::refreshCounts);
    connect(&center, &Center::permissionsChanged, this, &SidebarView::refreshCounts);
}

// Makes a row and files it under its title. The row starts without a parent and is adopted through
// the layout the caller adds it to, which also decides whether it scrolls with the list or stays
// at the bottom.
NavRowView* SidebarView::nav(const QString& title, const QString& symbol)
{
    auto* row = new NavRowView(title, symbol);
    connect(row, &NavRowView::clicked, this, [this, title] {
        // Ends typing in the search field before the page changes, so that later keys do not land
        // in it.
        m_search->clearFocus();
        m_center.navigate(title);
    });
    // Titles must be unique across all the lists: inserting a second row under the same title
    // replaces the first in the map, and that one would get no more selection or count updates.
    m_rows.insert(title, row);
    return row;
}

QWidget* SidebarView::searchBox()
{
    auto* box = new SearchBox(this);
    box->setFixedHeight(32);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(7);
    row->addWidget(new SymbolIcon(QStringLiteral("magnifyingglass"), 13, Color::soft(), box));
    m_search = new QLineEdit(box);
    m_search->setObjectName(searchName);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search tools"));
    m_search->setFont(Fonts::system(13));
    applyControlPalette(m_search);
    // The box draws the field's background, in either appearance: this follower comes after the
    // control look's, which would give the field a border and fill of its own at each switch.
    followAppearance(m_search, [field = m_search] {
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    });
    // Lets `eventFilter` see the field's key presses before the field does.
    m_search->installEventFilter(this);
    // `textEdited` fires for the user's edits only, not for `setText`, so the text written by
    // `refreshSearch` does not come back here as a new query.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_center.setQuery(text); });
    row->addWidget(m_search, 1, Qt::AlignVCenter);
    m_clear = new PlainButton(box);
    m_clear->setObjectName(clearName);
    m_clear->setSymbol(QStringLiteral("xmark.circle.fill"), 13);
    m_clear->setColor(Color::soft());
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    connect(m_clear, &PlainButton::clicked, this, [this] { m_center.setQuery(QString()); });
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    m_hint = new TextBlock(QStringLiteral("⌘F"), Fonts::system(11, Fonts::Weight::medium), Color::soft(), box);
    m_hint->setObjectName(hintName);
    m_hint->setWrapping(false);
    row->addWidget(m_hint, 0, Qt::AlignVCenter);
    return box;
}

bool SidebarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape clears the query and leaves the field in one press. Returning true keeps the key
        // from the line edit; all other events go on as usual.
        m_center.setQuery(QString());
        m_search->clearFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // `exchange` returns the old value: false at the first show, which goes on, and true at every
    // later one, which stops here. Reopening the window thus keeps the user's scroll position.
    if (std::exchange(m_shown, true))
        return;
    // The list scrolls the current page's row into view once it is laid out.
    plat::post(this, [this] { revealCurrent(); });
}

void SidebarView::focusSearch()
{
    m_search->setFocus(Qt::ShortcutFocusReason);
}

void SidebarView::refreshSearch()
{
    // Text that already matches is left alone, because setting it again would move the cursor to
    // the end while the user types in the middle.
    if (m_search->text() != m_center.query())
        m_search->setText(m_center.query());
    // The clear button and the shortcut hint take turns: exactly one of them is meant to show at a
    // time.
    const bool typed = !m_center.query().isEmpty();
    m_clear->setVisible(typed);
    m_hint->setVisible(!typed);
}

void SidebarView::refreshSelection()
{
    // Every row is set, not just the new one, so the row that was selected before is cleared in
    // the same pass.
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        it.value()->setSelected(selected(m_center, it.key()));
}

void SidebarView::refreshCounts()
{
    // The rows are used without a null check, so the pinned, enabled and permissions pages must
    // each have been given a row by `nav`.
    m_rows.value(Pages::pinned)->setCount(int(m_center.pinned().size()));
    m_rows.value(Pages::enabled)->setCount(int(m_center.active().size()));
    const auto outstanding = m_center.outstanding();
    // With nothing outstanding the badge is removed instead of showing 0; with three entries it
    // shows 3.
    m_rows.value(Pages::permissions)
        ->setBadge(outstanding.empty() ? std::nullopt : std::optional<int>(int(outstanding.size())),
                   m_center.permissionSummary());
}

void SidebarView::revealCurrent()
{
    // Does nothing for a page without a row, and skips the bottom rows, which are not inside the
    // scrolled widget and are in view anyway.
    if (NavRowView* row = m_rows.value(m_center.page()); row && m_scroll->widget()->isAncestorOf(row))
        m_scroll->ensureWidgetVisible(row, 0, 0);
}
