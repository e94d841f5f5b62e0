/*
 * Builds the destinations menu afresh from the kit's pins and the scope at each call. One test,
 * offersCopy, decides both the button's label and whether the copy entries appear, so the two
 * agree for the same state. Entries carry their own copies of what they act on and call back into
 * the kit when chosen.
 */
#include "shelf/ShelfDestinations.h"

#include "finder/QVFilesPath.h"
#include "shelf/ShelfKit.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace ShelfDestinations {

namespace {

bool holdsFolder(const ShelfScope& scope)
{
    return std::any_of(scope.items.begin(), scope.items.end(), [](const ShelfItem& item) { return item.isFolder(); });
}

QString lastName(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

// A line to read, not to choose: it is disabled and carries no action.
plat::MenuItem line(const QString& text)
{
    plat::MenuItem item;
    item.title = text;
    item.header = true;
    item.enabled = false;
    return item;
}

} // namespace

bool offersCopy(const ShelfKit& kit, const ShelfScope& scope)
{
    // The emptiness test is needed beside the folder test, since holdsFolder is false for an empty
    // scope.
    return !kit.copying() && !scope.items.isEmpty() && !holdsFolder(scope);
}

QString label(const ShelfKit& kit, const ShelfScope& scope)
{
    if (!offersCopy(kit, scope))
        return QStringLiteral("Destinations");
    return (scope.selected ? QStringLiteral("Copy %1 to") : QStringLiteral("Copy all %1 to")).arg(scope.items.size());
}

plat::MenuModel menu(ShelfKit& kit, const ShelfScope& scope)
{
    plat::MenuModel menu;
    // An entry may be chosen after the kit is gone; the pointer is then null and the action does
    // nothing.
    const QPointer<ShelfKit> self(&kit);
    if (offersCopy(kit, scope)) {
        // Captured by value, because the scope is only a reference and may not last until an entry
        // is chosen.
        const QList<ShelfItem> items = scope.items;
        menu.add(line(scope.copyLabel()));
        plat::MenuItem chooser = plat::MenuItem::make(QStringLiteral("Copy to folder…"), [self, items] {
            if (self)
                self->choose(false, items);
        });
        menu.add(std::move(chooser));
        for (const QUrl& pin : kit.pins()) {
            plat::MenuItem item = plat::MenuItem::make(QStringLiteral("Copy to ") + lastName(pin), [self, items, pin] {
                if (self)
                    self->copy(items, pin);
            });
            // Pins such as /a/Photos and /b/Photos get the same title; the full path tells them
            // apart.
            item.toolTip = QVFiles::path::of(pin);
            menu.add(std::move(item));
        }
        menu.addSeparator();
    } else if (holdsFolder(scope)) {
        // An empty scope, or a running copy with no folder in scope, gets neither this line nor
        // copy entries.
        menu.add(line(QStringLiteral("Select files or text to copy")));
    }
    menu.add(plat::MenuItem::make(QStringLiteral("Pin a destination…"), [self] {
        if (self)
            self->choose(true, std::nullopt);
    }));
    if (!kit.pins().isEmpty()) {
        auto unpin = std::make_shared<plat::MenuModel>(QStringLiteral("Unpin"));
        for (const QUrl& pin : kit.pins()) {
            // Holds the URL rather than a position, so a pin list changed meanwhile cannot
            // redirect it.
            plat::MenuItem item = plat::MenuItem::make(lastName(pin), [self, pin] {
                if (self)
                    self->unpin(pin);
            });
            item.toolTip = QVFiles::path::of(pin);
            unpin->add(std::move(item));
        }
        plat::MenuItem submenu = plat::MenuItem::make(QStringLiteral("Unpin"));
        submenu.submenu = std::move(unpin);
        menu.add(std::move(submenu));
    }
    return menu;
}

} // namespace ShelfDestinations
