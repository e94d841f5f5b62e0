/*
 * Builds a tool's context menu from its current pin, shortcut and custom state, and carries out
 * the removal of a custom action. The items keep the id and pin position they were built with, so
 * a menu describes the state at the moment it was made.
 */
#include "shell/Dashboard.h"

#include "app/Automation.h"
#include "app/Center.h"
#include "input/BindingCenter.h"
#include "shell/ToolRow.h"
#include "utilities/ToolsModule.h"

#include <QPointer>

namespace Dashboard {

plat::MenuModel actions(Center& center, const Feature& entry)
{
    plat::MenuModel menu;
    QPointer<Center> model = &center;
    const QString id = entry.id;
    // Every item acts through Center, which may be gone by the time a menu is chosen.
    auto with = [model](std::function<void(Center&)> act) {
        // Does nothing once Center is destroyed, as the QPointer is then null.
        return [model, act = std::move(act)] {
            if (model)
                act(*model);
        };
    };

    const auto position = ToolRow::pinPosition(id);
    menu.add(plat::MenuItem::make(position ? QStringLiteral("Unpin") : QStringLiteral("Pin to menu bar"),
                                  with([id](Center& c) { c.pin(id); })));
    if (position) {
        const int at = *position;
        // The ends lack the move that would leave the list: of three pins, position 0 offers only
        // "Move down" and position 2 only "Move up".
        if (at > 0)
            menu.add(plat::MenuItem::make(QStringLiteral("Move up"), with([at](Center& c) { c.movePin(at, -1); })));
        if (at + 1 < ToolRow::pinnedIds().size())
            menu.add(plat::MenuItem::make(QStringLiteral("Move down"), with([at](Center& c) { c.movePin(at, 1); })));
    }
    if (ToolRow::hasShortcutButton(entry))
        menu.add(plat::MenuItem::make(QStringLiteral("Record shortcut…"), with([id](Center& c) { c.listen(id); })));
    if (center.bindings().saved().contains(id))
        menu.add(plat::MenuItem::make(QStringLiteral("Remove shortcut"),
                                      with([id](Center& c) { c.bindings().assign(std::nullopt, id); })));
    // Captures its own copy of the entry and needs no Center.
    menu.add(plat::MenuItem::make(QStringLiteral("Copy Shortcuts script"), [entry] { Automation::copy(entry); }));
    if (ToolRow::isCustom(entry)) {
        plat::MenuItem& remove = menu.add(
            plat::MenuItem::make(QStringLiteral("Remove action"), with([id](Center& c) { removeAction(c, id); })));
        remove.destructive = true;
    }
    return menu;
}

void removeAction(Center& center, const QString& id)
{
    center.bindings().assign(std::nullopt, id);
    // The same call pins and unpins, so without this check an unpinned action would become pinned
    // here.
    if (ToolRow::pinnedIds().contains(id))
        center.pin(id);
    center.tools().remove(id);
}

} // namespace Dashboard
