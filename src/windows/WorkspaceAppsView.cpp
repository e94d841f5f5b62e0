/*
 * Fills a card with the apps of a workspace profile and keeps it in step with the page. Each call
 * of present() gathers the apps, the displays and the need for the Accessibility hint into a
 * Shape, and rebuild() lays the card out again only when that differs from the last one built. A
 * permission change runs the same path with the stored page.
 */
#include "windows/WorkspaceAppsView.h"

#include "app/Center.h"
#include "platform/Privacy.h"
#include "shell/kit/Divider.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"
#include "windows/WorkspaceAppRowView.h"
#include "windows/WorkspaceKit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double hintSize = 12;
constexpr int hintSpacing = 5;

} // namespace

WorkspaceAppsView::WorkspaceAppsView(const WorkspacePage& page, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page)
{
    setObjectName(QStringLiteral("workspaceAppsCard"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(spacing);
    // Comes after the column is made, because the first call already rebuilds into it.
    present(page);
    // Accessibility granted while the page is open takes the set-up hint away.
    if (page.center)
        connect(page.center, &Center::permissionsChanged, this, [this] { present(m_page); });
}

void WorkspaceAppsView::present(const WorkspacePage& page)
{
    // Stored even when nothing is rebuilt, so the next permission change uses the latest page.
    // Rows already standing keep the copy they were given.
    m_page = page;
    const WorkspacePreset preset = page.read();
    // The trust check is read each time, as it may be granted while the page is open.
    Shape shape{preset.apps, WorkspaceKit::displays(), preset.needsLayout() && !plat::Privacy::isTrusted()};
    // An empty m_built differs from every Shape, so the first call builds even for a profile
    // without apps. Displays count as well: going from one to two rebuilds the rows, whose display
    // menus are filled only at construction.
    if (m_built != shape)
        rebuild(shape);
}

void WorkspaceAppsView::rebuild(const Shape& shape)
{
    clearLayout(m_column);
    m_built = shape;

    auto* header = new QHBoxLayout();
    auto* title = new TextBlock(QStringLiteral("Apps & windows"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    // The button handlers copy this pointer, not the page, so the kit must outlive the buttons.
    WorkspaceKit* kit = m_page.kit;
    // Without apps there is no layout to remember, so only the add button is offered.
    if (!shape.apps.empty()) {
        auto* remember = new SoftButton(QStringLiteral("Remember layout"), SoftButton::Emphasis::plain, this);
        remember->setObjectName(rememberName);
        connect(remember, &SoftButton::clicked, this, [kit] { kit->capture(std::nullopt); });
        header->addWidget(remember, 0, Qt::AlignVCenter);
    }
    auto* add = new SoftButton(QStringLiteral("Add apps"), SoftButton::Emphasis::plain, this);
    add->setObjectName(addName);
    add->setSymbol(QStringLiteral("plus"));
    connect(add, &SoftButton::clicked, this, [kit] { kit->choose(WorkspaceKit::Adding::apps); });
    header->addWidget(add, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    if (shape.apps.empty()) {
        auto* hint = workspaceDetail(
            QStringLiteral(
                "Add apps, then choose where each main window should open. You can also remember an existing layout."),
            this);
        hint->setObjectName(hintName);
        m_column->addWidget(hint);
    }
    for (const WorkspaceApp& app : shape.apps) {
        // The divider goes before each row, the first included, which also sets the rows off from
        // the header: three apps give three dividers.
        m_column->addWidget(new Divider(0, this));
        m_column->addWidget(new WorkspaceAppRowView(m_page, app, this));
    }
    if (shape.guide) {
        auto* guide = new QWidget(this);
        guide->setObjectName(accessName);
        guide->setSizePolicy(TextBlock::fillingWidth());
        auto* row = new QHBoxLayout(guide);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(hintSpacing);
        row->addWidget(new SymbolIcon(QStringLiteral("lock.fill"), hintSize, Color::systemRed(), guide), 0,
                       Qt::AlignTop);
        row->addWidget(TextBlock::filling(QStringLiteral("Start will guide you through Accessibility setup for "
                                                         "window placement."),
                                          Fonts::system(hintSize, Fonts::Weight::medium), Color::systemRed(), guide),
                       1);
        m_column->addWidget(guide);
    }
}
