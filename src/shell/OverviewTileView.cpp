/*
 * Shows one tool as a tile with icon, title, subtitle and a trailing mark, and passes a click on
 * to the Center. The constructor builds every part once; refresh then sets the text, colours and
 * visible mark from the current permissions, bindings and settings. It runs at the end of the
 * build, on permission changes, and on changes of the tool's own setting or the bindings. The tile
 * holds no state of its own about the tool, so what it shows comes from the Center and the
 * defaults.
 */
#include "shell/OverviewTileView.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "input/InputKeys.h"
#include "platform/MenuPresenter.h"
#include "shell/Dashboard.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/Switch.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The lock mark on its faint circle.
class LockMark : public SymbolIcon {
public:
    LockMark() : SymbolIcon(QStringLiteral("lock.fill"), 12, Color::locked()) { setFrame(QSize(26, 26)); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints the symbol over the
            // circle, as two painters must not be active on one widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Color::locked().resolved(0.1));
            // Half a point less on the right and bottom: a mark of 26 × 26 gets a circle 25.5
            // across.
            painter.drawEllipse(QRectF(rect()).adjusted(0, 0, -0.5, -0.5));
        }
        SymbolIcon::paintEvent(event);
    }
};

} // namespace

// Picks by urgency: the first missing permission, else the saved shortcut, else the group's title.
// With several permissions missing just the first is named, and the next one appears once that is
// granted.
QString OverviewTileView::subtitle(Center& center, const Feature& entry)
{
    const auto missing = center.missing(entry);
    if (!missing.empty()) {
        const PermissionKey& first = missing.front();
        return QStringLiteral("Needs ") + first.title() +
               (first.isAutomation() ? QStringLiteral(" automation") : QString());
    }
    const auto& saved = center.bindings().saved();
    if (saved.contains(entry.id))
        return saved.value(entry.id).pretty();
    return Groups::title(entry.group);
}

OverviewTileView::OverviewTileView(Center& center, const Feature& entry, QWidget* parent)
    : TileButton(TileButton::Size::regular, parent), m_center(center), m_entry(entry)
{
    setObjectName(nameFor(entry.id));
    setAccessibleName(entry.title);
    setToolTip(entry.detail);
    setFixedHeight(height);
    // The grid's two columns share the width equally, whatever the titles ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    row->addWidget(new AccentIcon(entry.symbol(), Groups::color(entry.group), 38, content));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto* title = new TextBlock(entry.title, Fonts::system(13, Fonts::Weight::semibold), Color::ink(), content);
    title->setMaximumLines(1);
    texts->addStretch(1);
    texts->addWidget(title);
    m_subtitle = new TextBlock(QString(), Fonts::system(11.5), Color::soft(), content);
    m_subtitle->setObjectName(subtitleName);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // Has no parent until the row's layout, already set on the content widget, takes it in.
    m_lock = new LockMark();
    m_lock->setObjectName(lockName);
    row->addWidget(m_lock);
    m_arrow = new SymbolIcon(QStringLiteral("arrow.up.right"), 12, Color::soft(), content);
    m_arrow->setObjectName(arrowName);
    row->addWidget(m_arrow);
    m_switch = new Switch(content);
    m_switch->setObjectName(switchName);
    m_switch->setCheckable(true);
    m_switch->setAccessibleName(entry.title);
    m_switch->setAttribute(Qt::WA_TransparentForMouseEvents); // the whole tile is the button
    row->addWidget(m_switch);
    setContent(content);

    connect(this, &OverviewTileView::clicked, this, &OverviewTileView::activate);
    refresh();
    // The switch shows the tool's own setting, the subtitle its shortcut.
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (key == m_entry.id || key == InputKeys::bindings)
            refresh();
    });
    // A permission change can turn the lock into an arrow or a switch and also alters the
    // subtitle, so everything is refreshed.
    connect(&center, &Center::permissionsChanged, this, &OverviewTileView::refresh);
}

// Shows exactly one trailing mark: the lock while a permission is missing, else the switch for a
// toggle, else the arrow. A locked toggle therefore hides its switch, though its checked state is
// still kept up to date.
void OverviewTileView::refresh()
{
    const bool locked = !m_center.missing(m_entry).empty();
    const bool toggle = m_entry.kind.is(Feature::Kind::Case::toggle);
    m_subtitle->setText(subtitle(m_center, m_entry));
    m_subtitle->setFont(Fonts::system(11.5, locked ? Fonts::Weight::medium : Fonts::Weight::regular));
    m_subtitle->setColor(locked ? Color::locked() : Color::soft());
    m_lock->setVisible(locked);
    m_arrow->setVisible(!locked && !toggle);
    m_switch->setVisible(!locked && toggle);
    m_switch->setChecked(Pref::defaults().boolean(m_entry.id));
}

// Leaves the switch alone: it moves when the setting's change is reported and refresh reads the
// stored value, so it can't run ahead of the setting.
void OverviewTileView::activate()
{
    m_center.choose(m_entry.id);
}

void OverviewTileView::paintEvent(QPaintEvent* event)
{
    {
        // Draws the sheet first and closes the painter before the base class paints over it.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SheetCard::paint(painter, QRectF(rect()), radius);
    }
    TileButton::paintEvent(event);
}

void OverviewTileView::contextMenuEvent(QContextMenuEvent* event)
{
    // The actions are gathered anew at each opening, so the menu isn't kept from an earlier state.
    plat::MenuPresenter::popUp(Dashboard::actions(m_center, m_entry), event->globalPos());
}
