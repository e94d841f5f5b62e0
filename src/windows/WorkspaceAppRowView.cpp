/*
 * Builds one row for an app of a workspace profile, wiring its menus and removal button to the
 * page. The row keeps copies of the page and the app from construction and does not refresh
 * itself, so a changed profile needs a new row. Each menu handler reads the profile again, changes
 * one field of the app with the row's id and hands the result back through the page.
 */
#include "windows/WorkspaceAppRowView.h"

#include "platform/AppIcons.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/TextBlock.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr double symbolSize = 14;
constexpr int iconSide = 18;
constexpr double nameSize = 13;

} // namespace

WorkspaceAppRowView::WorkspaceAppRowView(const WorkspacePage& page, const WorkspaceApp& app, QWidget* parent)
    : QWidget(parent), m_page(page), m_app(app)
{
    setObjectName(nameFor(app.id));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    // The app's own icon, as the Finder shows it.
    auto* icon = new QLabel(this);
    icon->setPixmap(plat::AppIcons::forApplication(app.id, app.name).pixmap(iconSide, iconSide));
    icon->setFixedSize(iconSide, iconSide);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* name = new TextBlock(app.name, Fonts::system(nameSize), Color::ink(), this);
    name->setMaximumLines(1);
    row->addWidget(name, 1, Qt::AlignVCenter);

    const QString id = app.id;
    // With position untouched the row has no display menu, so a search for displayName finds
    // nothing in it.
    if (app.position != WorkspaceZone::untouched) {
        auto* display = new PopUpButton(this);
        display->setObjectName(displayName);
        display->setAccessibleName(QStringLiteral("Display"));
        display->setFieldWidth(displayWidth);
        for (const auto& [label, value] : WorkspacePage::displayChoices(app))
            display->addItem(label, value);
        display->setCurrentIndex(display->findData(app.screen));
        // Page and id are captured by value because the constructor's references may be gone by
        // the time of a choice. Starting from the profile as it reads now, not from m_app, keeps
        // other changes made since the row was built.
        connect(display, &PopUpButton::activated, this, [page, id, display](int index) {
            for (WorkspaceApp each : page.read().apps)
                if (each.id == id) {
                    each.screen = display->itemData(index).toString();
                    page.setApp(id, each);
                    return;
                }
        });
        row->addWidget(display, 0, Qt::AlignVCenter);
    }

    auto* layout = new PopUpButton(this);
    layout->setObjectName(layoutName);
    layout->setAccessibleName(QStringLiteral("Window layout"));
    layout->setFieldWidth(layoutWidth);
    for (const WorkspaceZone zone : WorkspacePage::zones(app))
        layout->addItem(WorkspaceZones::rawValue(zone), WorkspaceZones::rawValue(zone));
    layout->setCurrentIndex(layout->findData(WorkspaceZones::rawValue(app.position)));
    connect(layout, &PopUpButton::activated, this, [page, id, layout](int index) {
        // Text that stands for no zone gives an empty optional, and the profile then stays as it
        // is.
        const auto zone = WorkspaceZones::fromRawValue(layout->itemData(index).toString());
        for (WorkspaceApp each : page.read().apps)
            if (each.id == id && zone) {
                each.position = *zone;
                page.setApp(id, each);
                return;
            }
    });
    row->addWidget(layout, 0, Qt::AlignVCenter);

    auto* remove = new PlainButton(this);
    remove->setObjectName(removeName);
    remove->setSymbol(QStringLiteral("xmark.circle.fill"), symbolSize);
    remove->setColor(Color::soft());
    remove->setToolTip(QStringLiteral("Remove app from workspace"));
    remove->setAccessibleName(QStringLiteral("Remove app from workspace"));
    connect(remove, &PlainButton::clicked, this, [page, id] { page.removeApp(id); });
    row->addWidget(remove, 0, Qt::AlignVCenter);
}

void WorkspaceAppRowView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is built anew at each opening, but from the app as it was when the row was made.
    plat::MenuPresenter::popUp(menu(), event->globalPos());
}
