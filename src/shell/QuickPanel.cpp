/*
 * Turns the pins and settings captured for one opening into answers the view asks for while it
 * draws. Nothing is cached: items() filters the pins anew at each call, and gridHeight(),
 * fillsLastCell() and popoverSize() build on it. Actions go out through `model`, `perform` or
 * `editor`.
 */
#include "shell/QuickPanel.h"

#include "app/Center.h"
#include "shell/ControlEditor.h"
#include "utilities/ToolsModule.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

std::vector<Feature> QuickPanel::items() const
{
    const auto custom = model->tools().items();
    std::vector<Feature> shown;
    for (const Feature& feature : model->pinned())
        if (CustomItem::showsPin(custom, feature.id, activeApp))
            shown.push_back(feature);
    return shown;
}

double QuickPanel::gridHeight() const
{
    const int count = int(items().size());
    // Rounds up to whole rows: five tiles in two columns give (5 + 1) / 2 = 3 rows, 3 * 68 - 8 =
    // 196 high. An empty panel still gets one row for the add tile.
    const int rows = std::clamp((count + columns() - 1) / columns(), 1, maximumRows);
    return rows * (tileHeight + rowSpacing) - rowSpacing;
}

QString QuickPanel::emptyTitle() const
{
    return Center::pinnedIds().isEmpty() ? QStringLiteral("Add controls")
                                         : QStringLiteral("Edit controls for this app");
}

bool QuickPanel::fillsLastCell() const
{
    return columns() == 2 && items().size() % 2 == 1;
}

Feature QuickPanel::lockTarget(const Feature& feature) const
{
    // In Finder only the lock check moves to the Finder entry; press() still runs the id it was
    // given.
    if (feature.id == StudioKeys::actions && isFinder)
        if (auto finder = model->feature(StudioKeys::finder))
            return *finder;
    return feature;
}

bool QuickPanel::locked(const Feature& feature) const
{
    return !model->missing(lockTarget(feature)).empty();
}

void QuickPanel::press(const Feature& feature) const
{
    if (feature.kind.is(Feature::Kind::Case::toggle) && !locked(feature))
        model->perform(feature.id);
    else if (perform)
        perform(feature.id);
}

std::optional<Feature> QuickPanel::actionsEntry() const
{
    if (Center::pinnedIds().contains(StudioKeys::actions))
        return std::nullopt;
    return model->feature(StudioKeys::actions);
}

QString QuickPanel::actionsText() const
{
    return activeApp.isEmpty() ? QStringLiteral("Context actions") : QStringLiteral("Actions for ") + activeApp;
}

plat::MenuModel QuickPanel::tileMenu(const Feature& feature) const
{
    plat::MenuModel menu;
    const QStringList pins = Center::pinnedIds();
    // Counts in the full pin list, pins hidden for this application included, and is fixed when
    // the menu is built.
    const int index = int(pins.indexOf(feature.id));
    Center* center = model;
    if (index >= 0) {
        if (index > 0)
            menu.add(
                plat::MenuItem::make(QStringLiteral("Move earlier"), [center, index] { center->movePin(index, -1); }));
        if (index + 1 < pins.size())
            menu.add(
                plat::MenuItem::make(QStringLiteral("Move later"), [center, index] { center->movePin(index, 1); }));
        const QString id = feature.id;
        menu.add(plat::MenuItem::make(QStringLiteral("Unpin ") + feature.title, [center, id] { center->pin(id); }));
    }
    QPointer<ControlEditor> edit = editor;
    menu.add(plat::MenuItem::make(QStringLiteral("Edit controls…"), [edit] {
        if (edit)
            edit->startEditing();
    }));
    return menu;
}

QSize QuickPanel::popoverSize() const
{
    const double extra =
        Center::pinnedIds().contains(StudioKeys::actions) ? extraWithActionsPinned : extraWithActionsRow;
    // visibleHeight is applied last, so it wins even over the minimum of 340.
    const double height = std::min(std::max(gridHeight() + extra, minimumHeight), visibleHeight);
    return QSize(int(panelWidth), int(height));
}
