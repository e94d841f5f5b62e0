#include "shell/ToolRowView.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pages.h"
#include "input/BindingCenter.h"
#include "input/InputKeys.h"
#include "platform/MenuPresenter.h"
#include "shell/Dashboard.h"
#include "shell/DashboardModel.h"
#include "shell/RowControlView.h"
#include "shell/RowDescriptionView.h"
#include "shell/ToolRow.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/ContentButton.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/PlainButton.h"
#include "utilities/ToolsKeys.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>

#include <utility>

ToolRowView::ToolRowView(Center& center, const Feature& entry, QWidget* parent)
    : QWidget(parent), m_center(center), m_entry(entry)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(spacing);

    m_icon = new AccentIcon(QString(), Groups::color(entry.group), iconSide, this);
    m_icon->setObjectName(iconName);
    // A row without a symbol keeps its room, so every row's text starts in one column.
    QSizePolicy iconPolicy = m_icon->sizePolicy();
    iconPolicy.setRetainSizeWhenHidden(true);
    m_icon->setSizePolicy(iconPolicy);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_access = new ContentButton(this);
    m_access->setObjectName(accessName);
    m_description = new RowDescriptionView(center, entry, center.missing(entry));
    m_access->setContent(m_description);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_access->setSizePolicy(policy);
    connect(m_access, &ContentButton::clicked, this, &ToolRowView::openAccess);
    layout->addWidget(m_access, 1, Qt::AlignVCenter);

    // Empty (and so without spacing around it) for a kind without buttons.
    m_trailing = new QHBoxLayout();
    m_trailing->setSpacing(buttonSpacing);
    layout->addLayout(m_trailing);

    m_control = new RowControlView(center, entry, this);
    // With shortcut and pin buttons the control stands in a column of its own (`shape`), so those
    // buttons line up down the card whatever control follows them.
    m_controlSlot = new QWidget(this);
    auto* slotLayout = new QHBoxLayout(m_controlSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addStretch(1);
    slotLayout->addWidget(m_control, 0, Qt::AlignVCenter);
    layout->addWidget(m_controlSlot, 0, Qt::AlignVCenter);

    shape();
    refresh();
    connect(&center, &Center::catalogueChanged, this, &ToolRowView::refresh);
    connect(&center, &Center::permissionsChanged, this, &ToolRowView::refreshDescription);
    // A write elsewhere leaves the row alone; only the settings it shows redraw it.
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (key == CenterKeys::pinned)
            refreshPin();
        else if (key == InputKeys::bindings)
            refreshShortcut();
        else if (shows(key))
            refreshDescription();
    });
    // Whether an entry without a symbol shows its group's depends on the page.
    connect(&center, &Center::pageChanged, this, &ToolRowView::refreshIcon);
    connect(&center, &Center::queryChanged, this, &ToolRowView::refreshIcon);
}

void ToolRowView::setEntry(const Feature& entry)
{
    m_entry = entry;
    shape();
    refresh();
}

void ToolRowView::shape()
{
    setObjectName(nameFor(m_entry.id));
    layout()->setContentsMargins(int(ToolRow::leadingPadding(m_entry)), verticalPadding, trailingPadding,
                                 verticalPadding);
    m_icon->setColor(Groups::color(m_entry.group));

    // The buttons a kind has are made when first needed and hidden for a kind without them; none
    // is deleted, as its own click may be what rebinds the row.
    const bool trailing = ToolRow::hasTrailingButtons(m_entry);
    const bool shortcut = trailing && ToolRow::hasShortcutButton(m_entry);
    const bool remove = trailing && ToolRow::isCustom(m_entry);
    if (shortcut && !m_shortcut) {
        m_shortcut = new PlainButton(this);
        m_shortcut->setObjectName(shortcutName);
        connect(m_shortcut, &PlainButton::clicked, this, [this] { m_center.listen(m_entry.id); });
        m_trailing->insertWidget(0, m_shortcut, 0, Qt::AlignVCenter);
    }
    if (trailing && !m_pin) {
        m_pin = new PlainButton(this);
        m_pin->setObjectName(pinName);
        m_pin->setFrame(pinFrame);
        connect(m_pin, &PlainButton::clicked, this, [this] { m_center.pin(m_entry.id); });
        m_trailing->insertWidget(m_shortcut ? 1 : 0, m_pin, 0, Qt::AlignVCenter);
    }
    if (remove && !m_remove) {
        m_remove = new PlainButton(this);
        m_remove->setObjectName(removeName);
        m_remove->setFrame(pinFrame);
        m_remove->setSymbol(QStringLiteral("trash"), buttonSymbolSize);
        m_remove->setColor(Color::soft(), buttonOpacity);
        m_remove->setToolTip(QStringLiteral("Remove custom action"));
        m_remove->setAccessibleName(QStringLiteral("Remove custom action"));
        connect(m_remove, &PlainButton::clicked, this, [this] { Dashboard::removeAction(m_center, m_entry.id); });
        m_trailing->addWidget(m_remove, 0, Qt::AlignVCenter);
    }
    const std::pair<PlainButton*, bool> buttons[] = {{m_shortcut, shortcut}, {m_pin, trailing}, {m_remove, remove}};
    for (const auto& [button, shown] : buttons)
        if (button && button->isHidden() == shown)
            button->setVisible(shown);
    m_controlSlot->setMinimumWidth(trailing ? controlColumn : 0);
    setContextMenuPolicy(trailing ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

bool ToolRowView::shows(const QString& key) const
{
    // Its own value (a choice's value decides what it needs), the tools it belongs to (the
    // parent line), and for keep awake its limit (the line that counts down).
    return key == m_entry.id || m_parents.contains(key) ||
           (m_entry.id == ToolsKeys::awake && key == ToolsKeys::duration);
}

void ToolRowView::refresh()
{
    // A custom action renamed since the row was made shows its new name.
    if (const auto current = m_center.feature(m_entry.id))
        m_entry = *current;
    m_parents = m_entry.parents();

    refreshIcon();
    refreshDescription();
    refreshShortcut();
    refreshPin();
    m_control->setEntry(m_entry);
}

void ToolRowView::refreshDescription()
{
    const auto missing = m_center.missing(m_entry);
    m_description->present(m_entry, missing);
    m_access->setAccessibleName(m_entry.title);
    m_access->setAccessibleDescription(missing.empty() ? QString() : accessHint);
    // Only a locked row's text acts, so only then is it a stop for the keyboard focus.
    m_access->setCursor(missing.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_access->setFocusPolicy(missing.empty() ? Qt::NoFocus : Qt::StrongFocus);
}

void ToolRowView::refreshIcon()
{
    const auto symbol = ToolRow::iconSymbol(m_entry, DashboardModel::title(m_center));
    m_icon->setIcon(symbol.value_or(QString()));
    m_icon->setVisible(symbol.has_value());
}

void ToolRowView::refreshShortcut()
{
    if (!m_shortcut || m_shortcut->isHidden())
        return;
    const auto& saved = m_center.bindings().saved();
    const bool conflict = m_center.bindings().conflicts().contains(m_entry.id);
    if (saved.contains(m_entry.id)) {
        m_shortcut->setSymbol(QString(), 0);
        m_shortcut->setText(saved.value(m_entry.id).pretty());
        m_shortcut->setLabelFont(Fonts::system(chordSize, Fonts::Weight::medium));
        m_shortcut->setPadding(QMarginsF(6, 3, 6, 3));
        m_shortcut->setFill(Color::ink(), chordWash, chordRadius);
        m_shortcut->setFrame(QSize());
    } else {
        m_shortcut->setText(QString());
        m_shortcut->setSymbol(QStringLiteral("keyboard"), buttonSymbolSize);
        m_shortcut->setPadding(QMarginsF());
        m_shortcut->setFill(std::nullopt);
        m_shortcut->setFrame(keyboardFrame);
    }
    if (conflict)
        m_shortcut->setColor(Color::systemRed());
    else
        m_shortcut->setColor(Color::soft(), buttonOpacity);
    m_shortcut->setAccessibleName(QStringLiteral("Record shortcut for ") + m_entry.title);
    m_shortcut->setToolTip(conflict ? QStringLiteral("Conflict. Choose another shortcut.")
                                    : QStringLiteral("Record shortcut"));
    m_shortcut->updateGeometry();
}

void ToolRowView::refreshPin()
{
    if (!m_pin || m_pin->isHidden())
        return;
    const bool pinned = ToolRow::pinPosition(m_entry.id).has_value();
    m_pin->setSymbol(pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"), buttonSymbolSize);
    if (pinned)
        m_pin->setColor(Color::tint());
    else
        m_pin->setColor(Color::soft(), buttonOpacity);
    m_pin->setAccessibleName((pinned ? QStringLiteral("Unpin ") : QStringLiteral("Pin ")) + m_entry.title);
    m_pin->setToolTip(pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin to menu bar"));
}

void ToolRowView::openAccess()
{
    const auto missing = m_center.missing(m_entry);
    if (missing.empty())
        return;
    const PermissionKey first = missing.front();
    m_center.navigate(Pages::permissions);
    m_center.beginSetup(first);
}

void ToolRowView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ToolRow::hasTrailingButtons(m_entry)) {
        event->ignore();
        return;
    }
    plat::MenuPresenter::popUp(Dashboard::actions(m_center, m_entry), event->globalPos());
}
