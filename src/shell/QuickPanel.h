#pragma once

#include "app/Feature.h"
#include "platform/MenuModel.h"
#include "workflows/StudioKeys.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Center;
class ControlEditor;

// The quick panel's inputs for one opening and the rules its view draws with: which pins show
// for the captured application, how tall the grid is, which entry locks a cell, what a press
// does, and the popover's size.
struct QuickPanel {
    Center* model = nullptr;
    QString activeApp;                           // display name of the captured application
    std::function<void(const QString&)> perform; // closes the popover, then runs the tool
    std::function<void(const QString&)> visit;   // closes the popover, shows a page
    std::function<void()> fullMenu;
    double visibleHeight = 1;
    double panelWidth = 1;
    bool isFinder = false;
    std::function<void()> reopen;
    ControlEditor* editor = nullptr;

    // The pinned tools shown for `activeApp`, in pin order.
    std::vector<Feature> items() const;
    int columns() const { return panelWidth >= twoColumnWidth ? 2 : 1; }
    double gridHeight() const;
    // The title of the lone add tile when nothing shows.
    QString emptyTitle() const;
    // Two columns and an odd count leave a cell for "Add control".
    bool fillsLastCell() const;

    // The entry whose missing permissions lock a cell.
    Feature lockTarget(const Feature& feature) const;
    bool locked(const Feature& feature) const;
    // An unlocked toggle flips in place; everything else goes through `perform`.
    void press(const Feature& feature) const;

    // The actions row's entry: the catalogue's StudioKeys::actions while it is not pinned.
    std::optional<Feature> actionsEntry() const;
    QString actionsText() const;

    // A tile's context menu: reorder, unpin, open the library.
    plat::MenuModel tileMenu(const Feature& feature) const;

    // The popover's size (hostForPopover): grid plus the rest, at least 340, at most visibleHeight.
    QSize popoverSize() const;

    static constexpr double twoColumnWidth = 352;
    static constexpr double tileHeight = 60;
    static constexpr double rowSpacing = 8;
    static constexpr int maximumRows = 5;
    static constexpr double extraWithActionsPinned = 200;
    static constexpr double extraWithActionsRow = 254;
    static constexpr double minimumHeight = 340;
    // The studio's ids under the names the panel's tests use.
    static inline const QString& actionsId = StudioKeys::actions;
    static inline const QString& finderActionsId = StudioKeys::finder;
};
