/*
 * Shows the shelf panel and turns its clicks into calls on the ShelfKit. The constructor builds
 * the rows once: header, list area, status, notice and actions. From then on refresh() carries the
 * model's state to the widgets: the connected change signals run it, and it reads the kit afresh
 * and sets texts, visibility and enabled states. Clicks go the other way, and their effect shows
 * when the kit's signals bring refresh() round again. The status and action rows rest on a
 * ShelfScope built from the selected items, or from the whole shelf when none is selected.
 */
#include "shelf/ShelfPanelView.h"

#include "platform/MenuPresenter.h"
#include "shelf/ShelfDestinations.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfScope.h"
#include "shelf/ShelfTableView.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SpinnerView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double areaRadius = 14;
constexpr int switcherWidth = 175;

QPainterPath areaPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, areaRadius, areaRadius);
    return path;
}

QLabel* label(const QString& text, const QFont& font, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setFont(font);
    return result;
}

void setColor(QLabel* label, const Color::Adaptive& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(palette);
}

void popUpBelow(QWidget* anchor, const plat::MenuModel& menu)
{
    plat::MenuPresenter::popUp(menu, anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// The border over the list area: it takes no clicks or drops.
class AreaBorder : public QWidget {
public:
    using QWidget::QWidget;
    bool active = false;
    bool dashed = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double width = active ? 2 : 1;
        QPen pen(active ? Color::ember() : Color::soft().resolved(0.28), width);
        // QPen measures dashes in pen widths, so the division keeps them at 5 on and 4 off: at
        // width 2 the pattern is 2.5 and 2, drawn as 5 and 4.
        if (dashed)
            pen.setDashPattern({5 / width, 4 / width});
        painter.setPen(pen);
        // A stroke is centred on its path. Moving in by half its width, 1 for the lit border,
        // keeps the outer half from being clipped at the widget's edge.
        painter.drawPath(areaPath(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2)));
    }
};

} // namespace

// The list area: the card behind the list, lit while an acceptable drag is over it.
class ShelfListArea : public QWidget {
public:
    explicit ShelfListArea(QWidget* parent) : QWidget(parent), border(new AreaBorder(this))
    {
        border->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The lit state is kept twice, here for the fill and in the border for its stroke, so both are
    // set and repainted together.
    void set(bool active, bool empty)
    {
        m_active = active;
        border->active = active;
        border->dashed = empty;
        // The border is created first, in the constructor, so the empty state and the list added
        // later would otherwise lie over it.
        border->raise();
        update();
        border->update();
    }
    bool isLit() const { return m_active; }

    AreaBorder* border;

protected:
    // The border is in no layout, so it is fitted by hand.
    void resizeEvent(QResizeEvent*) override { border->setGeometry(rect()); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(areaPath(rect()),
                         m_active ? Color::withOpacity(Color::ember(), 0.12) : Color::card().resolved());
    }

private:
    bool m_active = false;
};

ShelfPanelView::ShelfPanelView(ShelfKit& kit, QWidget* parent) : QWidget(parent), m_kit(kit)
{
    setMinimumSize(354, 302);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(13, 7, 13, 13);
    column->setSpacing(11);

    // Header.
    auto* header = m_header = new QHBoxLayout;
    header->setContentsMargins(27, 0, 0, 0);
    header->setSpacing(7);
    auto* tray = new PlainButton(this);
    tray->setSymbol(QStringLiteral("tray.full.fill"), 14);
    tray->setColor(Color::tint());
    tray->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(tray);
    m_switcher = new PlainButton(this);
    m_switcher->setObjectName(switcherName);
    m_switcher->setLabelFont(Fonts::system(14, Fonts::Weight::semibold));
    m_switcher->setTrailingSymbol(QStringLiteral("chevron.down"), 9);
    m_switcher->setColor(Color::ink());
    m_switcher->setMaximumWidth(switcherWidth);
    m_switcher->setToolTip(QStringLiteral("Switch or manage shelves"));
    // The menu is built at the click, so it shows the shelves as they are then.
    connect(m_switcher, &PlainButton::clicked, this, [this] { popUpBelow(m_switcher, switcherMenu(m_kit)); });
    header->addWidget(m_switcher);
    header->addStretch(1);
    header->addSpacing(5);
    auto* newShelf = new PlainButton(this);
    newShelf->setObjectName(newShelfName);
    newShelf->setSymbol(QStringLiteral("rectangle.stack.badge.plus"), 14);
    newShelf->setColor(Color::ink());
    newShelf->setFrame(QSize(24, 25));
    newShelf->setToolTip(QStringLiteral("New shelf"));
    newShelf->setAccessibleName(QStringLiteral("New shelf"));
    connect(newShelf, &PlainButton::clicked, this, [this] { m_kit.newShelf(); });
    header->addWidget(newShelf);
    auto* add = new SoftButton(QStringLiteral("Add"), SoftButton::Emphasis::plain, this);
    add->setObjectName(addName);
    add->setSymbol(QStringLiteral("plus"));
    add->setToolTip(QStringLiteral("Add files and folders"));
    connect(add, &SoftButton::clicked, this, [this] { m_kit.choose(false, std::nullopt); });
    header->addWidget(add);
    column->addLayout(header);

    // The list area: the empty state under the list, which is always there for drops and keys.
    m_area = new ShelfListArea(this);
    m_area->setObjectName(listAreaName);
    // The empty state and the list share one cell of this grid. The widget created later lies on
    // top, so the order of creation matters.
    auto* layers = new QGridLayout(m_area);
    layers->setContentsMargins(0, 4, 0, 4); // rows clear the rounded corners
    m_empty = new QWidget(m_area);
    m_empty->setObjectName(emptyName);
    m_empty->setAccessibleName(QStringLiteral("Drop files or text"));
    m_empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* empty = new QVBoxLayout(m_empty);
    empty->setSpacing(10);
    empty->setAlignment(Qt::AlignCenter);
    empty->addWidget(new AccentIcon(QStringLiteral("tray.and.arrow.down"), Color::tint(), 44, m_empty), 0,
                     Qt::AlignHCenter);
    auto* title =
        label(QStringLiteral("Drop files or text"), Fonts::system(16, Fonts::Weight::semibold, -0.4), m_empty);
    title->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    auto* hint =
        label(QStringLiteral("Drag them back out or right-click\nfor more actions."), Fonts::system(12), m_empty);
    hint->setAlignment(Qt::AlignCenter);
    empty->addWidget(hint);
    layers->addWidget(m_empty, 0, 0);
    m_table = new ShelfTableView(kit, m_area);
    layers->addWidget(m_table, 0, 0);
    column->addWidget(m_area, 1);

    // Status row.
    auto* status = new QHBoxLayout;
    status->setSpacing(10);
    m_progress = new SpinnerView(this);
    m_progress->setObjectName(progressName);
    status->addWidget(m_progress);
    m_status = label({}, Fonts::system(11.5, Fonts::Weight::medium), this);
    m_status->setObjectName(statusName);
    status->addWidget(m_status);
    status->addStretch(1);
    m_remove = new PlainButton(this);
    m_remove->setObjectName(removeName);
    m_remove->setText(QStringLiteral("Remove from shelf"));
    m_remove->setLabelFont(Fonts::system(11.5, Fonts::Weight::medium));
    m_remove->setColor(Color::tint());
    // The button is visible only while something is selected, so targets() gives the selection
    // here and not the whole shelf.
    connect(m_remove, &PlainButton::clicked, this, [this] { m_kit.remove(m_kit.targets()); });
    status->addWidget(m_remove);
    column->addLayout(status);

    // Notice line.
    m_notice = label({}, Fonts::system(11.5), this);
    m_notice->setObjectName(noticeName);
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_notice);

    // Action row.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(7);
    m_destinations = new PlainButton(this);
    m_destinations->setObjectName(destinationsName);
    m_destinations->setSymbol(QStringLiteral("pin"), 12);
    m_destinations->setTrailingSymbol(QStringLiteral("chevron.down"), 8);
    m_destinations->setLabelFont(Fonts::system(12, Fonts::Weight::medium));
    m_destinations->setColor(Color::ink());
    m_destinations->setToolTip(ShelfDestinations::help);
    connect(m_destinations, &PlainButton::clicked, this, [this] {
        const ShelfScope scope{m_kit.targets(), !m_kit.selection().isEmpty()};
        popUpBelow(m_destinations, ShelfDestinations::menu(m_kit, scope));
    });
    actions->addWidget(m_destinations);
    actions->addStretch(1);
    m_fileActions = new PlainButton(this);
    m_fileActions->setObjectName(fileActionsName);
    m_fileActions->setSymbol(QStringLiteral("ellipsis.circle"), 16);
    m_fileActions->setColor(Color::ink());
    m_fileActions->setFrame(QSize(25, 26));
    m_fileActions->setAccessibleName(QStringLiteral("File actions"));
    connect(m_fileActions, &PlainButton::clicked, this, [this] { handOver(false); });
    actions->addWidget(m_fileActions);
    m_prepare = new SoftButton(QStringLiteral("Prepare files"), SoftButton::Emphasis::plain, this);
    m_prepare->setObjectName(prepareName);
    connect(m_prepare, &SoftButton::clicked, this, [this] { handOver(true); });
    actions->addWidget(m_prepare);
    column->addLayout(actions);

    // These signals have the same signature, which lets one list hold them. An operation that
    // emits several, such as relocate(), causes several refreshes, so refresh() must cope with the
    // states in between.
    for (auto signal :
         {&ShelfKit::groupsChanged, &ShelfKit::activeChanged, &ShelfKit::selectionChanged, &ShelfKit::noticeChanged,
          &ShelfKit::copyingChanged, &ShelfKit::dragActiveChanged, &ShelfKit::pinsChanged})
        connect(&kit, signal, this, &ShelfPanelView::refresh);
    // The empty state's title in the ink of the panel, its hint soft like the status texts.
    const auto colour = [this, title, hint] {
        setColor(title, Color::ink());
        for (QLabel* text : {hint, m_status, m_notice})
            setColor(text, Color::soft());
    };
    // The labels' palettes hold resolved colours, which do not follow a change of appearance by
    // themselves.
    followAppearance(this, [this, colour] {
        colour();
        update();
    });
    colour();
    // Fills in the labels and buttons left blank above, without waiting for a first change in the
    // kit.
    refresh();
}

plat::MenuModel ShelfPanelView::switcherMenu(ShelfKit& kit)
{
    plat::MenuModel menu;
    const QPointer<ShelfKit> self(&kit);
    for (int index = 0; index < kit.groups().size(); ++index) {
        const ShelfGroup& group = kit.groups()[index];
        // The index is fixed when the menu is built; select() ignores one that is out of range by
        // the time of the click. The title joins name and item count, as in "Shelf 1 · 3".
        plat::MenuItem item = plat::MenuItem::make(
            group.name + QStringLiteral("  \u00B7  ") + QString::number(group.items.size()), [self, index] {
                if (self)
                    self->select(index);
            });
        item.symbol = index == kit.active() ? QStringLiteral("checkmark") : QStringLiteral("tray");
        menu.add(std::move(item));
    }
    menu.addSeparator();
    menu.add(plat::MenuItem::make(QStringLiteral("New shelf"), [self] {
        if (self)
            self->newShelf();
    }));
    menu.add(plat::MenuItem::make(QStringLiteral("Rename this shelf…"), [self] {
        if (self)
            self->renameShelf();
    }));
    // With one shelf left, discard() empties it instead of removing it. If that shelf is empty too
    // there is nothing to do and the entry is disabled, while an empty shelf among several can
    // still be removed.
    const bool only = kit.groups().size() == 1;
    plat::MenuItem discard =
        plat::MenuItem::make(only ? QStringLiteral("Clear this shelf…") : QStringLiteral("Remove this shelf…"), [self] {
            if (self)
                self->discard();
        });
    discard.enabled = !(only && kit.items().isEmpty());
    menu.add(std::move(discard));
    return menu;
}

void ShelfPanelView::refresh()
{
    const bool selected = !m_kit.selection().isEmpty();
    const ShelfScope scope{m_kit.targets(), selected};
    const qsizetype m = scope.files().size();
    const bool empty = m_kit.items().isEmpty();

    fitSwitcher();
    m_empty->setVisible(empty);
    m_area->set(m_kit.dragActive(), empty);

    m_progress->setVisible(m_kit.copying());
    // The selected count includes texts, which m leaves out: 2 files and 1 text read "3 selected"
    // with m at 2.
    m_status->setText(selected ? QStringLiteral("%1 selected").arg(scope.items.size())
                               : scope.count() + QStringLiteral(" · This session"));
    m_remove->setVisible(selected);

    // The kit's notice comes first, then the scope's detail. Empty parts are dropped so that no
    // stray space remains, and with both empty the label is hidden.
    QStringList notice;
    for (const QString& part : {m_kit.notice(), scope.detail()})
        if (!part.isEmpty())
            notice.append(part);
    m_notice->setText(notice.join(QLatin1Char(' ')));
    m_notice->setVisible(!notice.isEmpty());

    m_destinations->setText(ShelfDestinations::label(m_kit, scope));
    m_fileActions->setToolTip(QStringLiteral("Actions for %1 selected file items").arg(m));
    // Needs both a file and an installed callback. Setting a callback emits no signal, so the
    // button takes notice of it at the next refresh.
    m_fileActions->setEnabled(m > 0 && m_kit.actions);
    m_prepare->setText(m > 0 ? scope.preparation() : QStringLiteral("Prepare files"));
    m_prepare->setProminent(m > 0);
    m_prepare->setToolTip(QStringLiteral("Rename, convert or package %1 file items with a workflow").arg(m));
    m_prepare->setEnabled(m > 0 && m_kit.prepare);
}

void ShelfPanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes the room for the name, and no signal of the kit tells of it.
    fitSwitcher();
}

void ShelfPanelView::fitSwitcher()
{
    // One line of at most 175 points, and no wider than the header leaves it beside the other
    // controls on a narrow panel: a long name is cut at its end.
    const QString name = m_kit.groups()[m_kit.active()].name;
    // Takes the full name, so a cut on screen does not shorten what assistive software reads.
    m_switcher->setAccessibleName(name);
    // Measured without a name: the header's hint less the button's own is then what the other
    // controls and the gaps take.
    m_switcher->setText({});
    m_header->invalidate(); // it keeps the sizes it measured
    const int others = m_header->sizeHint().width() - m_switcher->sizeHint().width();
    // Before the first layout the header has no valid geometry, so the panel's width less the 13
    // of margin on each side stands in. At a width of 354 that is 328; if the others take 200,
    // room is 128.
    const int header = m_header->geometry().isValid() ? m_header->geometry().width() : width() - 26;
    const int room = std::min(switcherWidth, header - others);
    m_switcher->setText(name);
    if (m_switcher->sizeHint().width() <= room)
        return;
    const QFontMetrics metrics(m_switcher->font());
    // The name's own width less the overflow: a name 200 wide in a button 230 wide, with room for
    // 175, is 55 over and gets 145.
    int textRoom = int(metrics.horizontalAdvance(name)) - (m_switcher->sizeHint().width() - room);
    // The button measures in fractions: step down until it fits.
    do {
        // The lower bound keeps a negative width from elidedText(). Stepping down by 2 also ends
        // the loop when even the shortest text is too wide, once textRoom is no longer above 0.
        m_switcher->setText(metrics.elidedText(name, Qt::ElideRight, std::max(textRoom, 0)));
        textRoom -= 2;
    } while (m_switcher->sizeHint().width() > room && textRoom > 0);
}

void ShelfPanelView::handOver(bool prepare)
{
    const ShelfScope scope{m_kit.targets(), !m_kit.selection().isEmpty()};
    // Checked at the click, since files may have moved after refresh() enabled the button. On a
    // mismatch the kit has set its notice and nothing is handed over, not even the files that
    // still match.
    const auto urls = m_kit.checkedFiles(scope.files());
    if (!urls || urls->isEmpty())
        return;
    // Both callbacks have the same type, so the reference binds to the kit's member without a
    // copy. It is tested here because it may have been removed since the button was enabled.
    const auto& callback = prepare ? m_kit.prepare : m_kit.actions;
    if (callback)
        callback(*urls);
}
