/*
 * Builds the shelf list's context menu as a model for others to show. build() picks the entries
 * from the clicked items and from what the ShelfKit holds at that moment: installed callbacks,
 * pins, a running copy, the other shelves. The actions run later, when the shelf may have changed
 * or gone, so those that use the kit hold it through a QPointer and test it first. Entries that
 * hand files on go through withFiles(), which checks the files at the click rather than when the
 * menu is built.
 */
#include "shelf/ShelfItemMenu.h"

#include "finder/QVFilesPath.h"
#include "platform/Workspace.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfScope.h"

#include <QPointer>

#include <algorithm>

namespace ShelfItemMenu {

namespace {

plat::MenuItem entry(const QString& title, const QString& symbol, std::function<void()> action)
{
    plat::MenuItem item = plat::MenuItem::make(title, std::move(action));
    item.symbol = symbol;
    return item;
}

QString lastName(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

// Runs `fn` with the current URLs of the items once they all still name the files added.
std::function<void()> withFiles(QPointer<ShelfKit> kit, QList<ShelfItem> items,
                                std::function<void(ShelfKit&, const QList<QUrl>&)> fn)
{
    // The check sits inside the returned closure so that it runs at the click. checkedFiles()
    // gives nothing when a file fails the check, having set the notice itself, and an empty list
    // when the items are all texts. Neither reaches fn, so fn may take the first URL without
    // testing for it.
    return [kit, items = std::move(items), fn = std::move(fn)] {
        if (!kit)
            return;
        const auto urls = kit->checkedFiles(items);
        if (urls && !urls->isEmpty())
            fn(*kit, *urls);
    };
}

// The first argument of choose() asks for a destination to pin, the second for items to copy;
// false with no items means adding files.
void emptyMenu(plat::MenuModel& menu, QPointer<ShelfKit> kit)
{
    menu.add(entry(QStringLiteral("Add files and folders…"), QStringLiteral("plus"), [kit] {
        if (kit)
            kit->choose(false, std::nullopt);
    }));
    menu.add(entry(QStringLiteral("Pin a destination…"), QStringLiteral("pin"), [kit] {
        if (kit)
            kit->choose(true, std::nullopt);
    }));
    menu.add(entry(QStringLiteral("New shelf"), QStringLiteral("tray.and.arrow.down"), [kit] {
        if (kit)
            kit->newShelf();
    }));
}

} // namespace

plat::MenuModel build(ShelfKit& kit, const QList<ShelfItem>& items)
{
    plat::MenuModel menu;
    const QPointer<ShelfKit> self(&kit);
    if (items.isEmpty()) {
        emptyMenu(menu, self);
        return menu;
    }
    const ShelfScope scope{items, true};
    const QList<ShelfItem> files = scope.files();
    // Items that scope.files() leaves out count as texts: with 3 clicked items and 2 files, texts
    // is 1 and the entry reads "File actions (1 text skipped)…".
    const qsizetype texts = items.size() - files.size();
    const QString skipped = texts > 0 ? QStringLiteral(" (%1 text skipped)").arg(texts) : QString();

    if (!files.isEmpty()) {
        if (kit.actions)
            menu.add(entry(QStringLiteral("File actions") + skipped + QStringLiteral("…"),
                           QStringLiteral("cursorarrow.click.2"),
                           withFiles(self, items, [](ShelfKit& kit, const QList<QUrl>& urls) {
                               // The callback may have been removed since the menu was built.
                               if (kit.actions)
                                   kit.actions(urls);
                           })));
        if (kit.prepare)
            menu.add(entry(scope.preparation() + skipped + QStringLiteral("…"), QStringLiteral("square.stack"),
                           withFiles(self, items, [](ShelfKit& kit, const QList<QUrl>& urls) {
                               if (kit.prepare)
                                   kit.prepare(urls);
                           })));
        menu.add(entry(QStringLiteral("Show in Finder"), QStringLiteral("folder"),
                       withFiles(self, items, [](ShelfKit&, const QList<QUrl>& urls) {
                           QStringList paths;
                           for (const QUrl& url : urls)
                               paths.append(url.toLocalFile());
                           plat::Workspace::shared().reveal(paths);
                       })));
        // Pinning is offered for one folder clicked alone. Unpinning passes on the URL without a
        // check on disk, so a destination that has disappeared can still be taken off; pinning
        // goes through withFiles() first.
        if (items.size() == 1 && items.front().isFolder()) {
            const ShelfItem folder = items.front();
            const QUrl url = folder.url();
            if (kit.pins().contains(url)) {
                menu.add(entry(QStringLiteral("Unpin destination"), QStringLiteral("pin.slash"), [self, url] {
                    if (self)
                        self->unpin(url);
                }));
            } else {
                menu.add(entry(
                    QStringLiteral("Pin as destination"), QStringLiteral("pin"),
                    withFiles(self, {folder}, [](ShelfKit& kit, const QList<QUrl>& urls) { kit.pin(urls.front()); })));
            }
        }
        menu.addSeparator();
    }

    if (files.isEmpty() && items.size() == 1 && kit.textActions) {
        // The closure gets its own copies of the callback and the text, so this entry needs
        // neither the kit nor the item later on.
        const auto textActions = kit.textActions;
        const QString text = items.front().textValue();
        menu.add(entry(QStringLiteral("Text actions…"), QStringLiteral("text.cursor"),
                       [textActions, text] { textActions(text); }));
        menu.addSeparator();
    }

    // copy() ignores a set with a folder in it, and a second copy while one runs, so the whole
    // section is left out in these cases. Texts among the items do not prevent it.
    const bool folders = std::any_of(items.begin(), items.end(), [](const ShelfItem& item) { return item.isFolder(); });
    if (!folders && !kit.copying()) {
        menu.addHeader(scope.copyLabel());
        menu.add(entry(QStringLiteral("Copy to folder…"), QStringLiteral("folder.badge.plus"), [self, items] {
            if (self)
                self->choose(false, items);
        }));
        for (const QUrl& pin : kit.pins()) {
            plat::MenuItem item =
                entry(QStringLiteral("Copy to ") + lastName(pin), QStringLiteral("pin"), [self, items, pin] {
                    if (self)
                        self->copy(items, pin);
                });
            // Two pins can end in the same folder name; the full path tells them apart.
            item.toolTip = QVFiles::path::of(pin);
            menu.add(std::move(item));
        }
        menu.addSeparator();
    }

    const QUuid active = kit.groups()[kit.active()].id;
    for (const ShelfGroup& group : kit.groups()) {
        if (group.id == active)
            continue;
        // Captured by id, not by index: positions may shift while the menu is open, and relocate()
        // ignores an id that is gone.
        const QUuid id = group.id;
        menu.add(
            entry(QStringLiteral("Move to ") + group.name, QStringLiteral("tray.and.arrow.down"), [self, items, id] {
                if (self)
                    self->relocate(items, id);
            }));
    }
    menu.add(entry(QStringLiteral("Remove from shelf"), QStringLiteral("minus.circle"), [self, items] {
        if (self)
            self->remove(items);
    }));
    return menu;
}

} // namespace ShelfItemMenu
