// The file action menus of the studio hub: the actions for selected files (full, or compact for
// Finder's own menu), the menu at the pointer, and the menu for an empty Finder selection.

#include "workflows/StudioModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderModule.h"
#include "finder/FinderTask.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Dialogs.h"
#include "platform/MenuModel.h"
#include "workflows/Delivery.h"
#include "workflows/SelectionCommand.h"
#include "workflows/StudioKeys.h"

#include <QSet>
#include <QTextBoundaryFinder>

namespace {

using Operation = Recipe::Operation;
using Kind = Recipe::Kind;

// Counted in user-perceived characters by leading(), not in UTF-16 units.
constexpr int headerLength = 60;

// The preference is read each time a menu is built, so a changed setting shows in the next menu.
// True leaves the entries out.
bool hidden(const QString& key)
{
    return Pref::defaults().boolean(key);
}

// One of the four steps is enough; matches() and suggests() both use this to tell whether a recipe
// needs pictures to work on.
bool hasImageStep(const Recipe& recipe)
{
    for (Operation step : {Operation::resize, Operation::convert, Operation::clean, Operation::limit})
        if (recipe.steps.contains(step))
            return true;
    return false;
}

// The selection sorted the way the menu asks about it.
struct Sorted {
    // Holds every item in the order given, folders included, so its size is the total the other
    // counts are compared with. A folder, two videos and a text file give 4 here, 1 in folders, 2
    // in videos and 0 in images.
    QList<QUrl> all;
    int folders = 0;
    QList<QUrl> videos;
    QList<QUrl> images;
    // Filled from files only; a folder adds no kind, as its contents are not looked at.
    QSet<Kind> kinds;
};

Sorted sort(const QStringList& paths)
{
    Sorted sorted;
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        sorted.all.append(url);
        // Unreadable, a link, a package: a file.
        if (QVFiles::isDirectory(url)) {
            ++sorted.folders;
            continue;
        }
        const Kind kind = Delivery::kind(url);
        sorted.kinds.insert(kind);
        if (kind == Kind::video)
            sorted.videos.append(url);
        else if (kind == Kind::pictures)
            sorted.images.append(url);
    }
    return sorted;
}

// Decides whether a recipe is listed at all. One fitting file is enough: a picture beside a video
// still offers a resize recipe, and the other files stay in the selection handed on.
bool matches(const Recipe& recipe, const Sorted& sorted)
{
    // What a folder holds is unknown at this point, so no recipe is ruled out.
    if (sorted.folders > 0)
        return true;
    if (hasImageStep(recipe) && sorted.images.isEmpty())
        return false;
    // A recipe that selects by kind needs a file of that kind, unless its kind is all; without a
    // select step the kind has no say.
    return !recipe.steps.contains(Operation::select) || recipe.kind == Kind::all || sorted.kinds.contains(recipe.kind);
}

// Picks the recipe worth a place of its own in the top menu. A selection of pictures only wants an
// image step together with proof and zip; other files want a recipe whose sole step is zip.
bool suggests(const Recipe& recipe, const Sorted& sorted)
{
    if (sorted.folders > 0)
        return false;
    // Equal sizes mean that every item is a picture. Zero would equal zero for an empty selection,
    // but addFileActions returns before asking.
    if (sorted.images.size() == sorted.all.size())
        return hasImageStep(recipe) && recipe.steps.contains(Operation::proof) && recipe.steps.contains(Operation::zip);
    return recipe.steps == Recipe::Steps{Operation::zip};
}

// The first `length` user-perceived characters, cut without a mark.
QString leading(const QString& text, int length)
{
    // Cutting at grapheme boundaries keeps a base letter and its combining accent together: for
    // "e" plus an accent and then "a", a length of 1 returns the first two UTF-16 units. Text
    // shorter than the length comes back whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (graphemes.toNextBoundary() >= 0)
        if (++count == length)
            return text.left(graphemes.position());
    return text;
}

} // namespace

// Adds media entries, workflow entries, the shelf entry and, for the full form, the path and
// information entries, in that order. Each action captures its own copy of the URLs, so it works
// on the selection as it was when the menu was built.
void StudioModule::addFileActions(plat::MenuModel& menu, const QStringList& files, MenuForm form)
{
    if (files.isEmpty())
        return;
    const Sorted sorted = sort(files);
    const QList<QUrl> all = sorted.all;
    using StudioMenu::command;
    // An item may outlive the module that built it: its action then does nothing.
    QPointer<StudioModule> self = this;

    if (!hidden(StudioKeys::hideMedia)) {
        if (!sorted.videos.isEmpty()) {
            const qsizetype n = sorted.videos.size();
            // Two videos out of two read "Review and trim video…", two out of five read "Review 2
            // selected videos…". The count tells the user that the action receives only the
            // videos.
            const QString title =
                n == all.size()
                    ? QStringLiteral("Review and trim video…")
                    : QStringLiteral("Review %1 selected video%2…").arg(n).arg(n > 1 ? QStringLiteral("s") : QString());
            command(menu, title, QStringLiteral("film"), [self, videos = sorted.videos] {
                if (self)
                    self->open(StudioKeys::review, videos);
            });
        }
        // Both sizes are tested, since one picture beside a folder or another file also gives one
        // image.
        if (all.size() == 1 && sorted.images.size() == 1)
            command(menu, QStringLiteral("Annotate or redact…"), QStringLiteral("pencil.tip.crop.circle"), [self, all] {
                if (self)
                    self->open(StudioKeys::pixels, all);
            });
    }

    if (!hidden(StudioKeys::hideWorkflows)) {
        std::vector<Recipe> matching;
        for (const Recipe& recipe : workshop.recipes())
            if (matches(recipe, sorted))
                matching.push_back(recipe);
        // The first fit in library order wins, so the order of the saved recipes decides which one
        // is suggested.
        std::optional<Recipe> suggested;
        for (const Recipe& recipe : matching)
            if (suggests(recipe, sorted)) {
                suggested = recipe;
                break;
            }
        const QString workflowSymbol = QStringLiteral("square.stack.3d.up");
        if (suggested)
            command(menu, QStringLiteral("Preview ") + suggested->name + QStringLiteral("…"), workflowSymbol,
                    [self, recipe = *suggested, all] {
                        if (self)
                            self->prepare(recipe, all);
                    });

        const QString holder =
            sorted.folders > 0 ? QStringLiteral("Browse workflows") : QStringLiteral("Prepare files…");
        plat::MenuItem item = plat::MenuItem::make(holder);
        item.symbol = QStringLiteral("folder.badge.gearshape");
        item.submenu = std::make_shared<plat::MenuModel>(holder);
        // The reference is to the shared submenu model, not to the item holding it, so entries
        // added to the outer menu later do not disturb it.
        plat::MenuModel& submenu = *menu.add(std::move(item)).submenu;
        // The suggested recipe already stands in the top menu and is skipped here by id.
        for (const Recipe& recipe : matching)
            if (!suggested || recipe.id != suggested->id)
                command(submenu, recipe.name + QStringLiteral("…"), workflowSymbol, [self, recipe, all] {
                    if (self)
                        self->prepare(recipe, all);
                });
        // With no recipe listed above, the edit entry stands alone and needs no separator.
        if (!submenu.items().empty())
            submenu.addSeparator();
        command(submenu, QStringLiteral("Edit workflow…"), QStringLiteral("slider.horizontal.3"), [self, all] {
            if (self)
                self->open(StudioKeys::workflow, all);
        });
    }

    if (!hidden(StudioKeys::hideShelf))
        command(menu, QStringLiteral("Add to shelf"), QStringLiteral("tray.and.arrow.down"), [self, all] {
            if (self)
                self->open(StudioKeys::shelf, all);
        });

    if (form == MenuForm::compact)
        return;
    // The Finder module is looked up when the entry is chosen, not when the menu is built; if
    // there is none by then, nothing happens.
    const auto task = [self, all](FinderTask chosen) {
        return [self, all, chosen] {
            if (FinderModule* module = self ? self->finder() : nullptr)
                module->invokeSelection(chosen, all);
        };
    };
    command(menu, all.size() == 1 ? QStringLiteral("Copy path") : QStringLiteral("Copy paths"),
            QStringLiteral("doc.on.doc"), task(FinderTask::path));
    command(menu, QStringLiteral("File information…"), QStringLiteral("info.circle"), task(FinderTask::info));
}

// All or nothing: the first file that fails the check is told in an alert and no menu appears,
// even if the other files passed.
void StudioModule::presentFiles(const QList<QUrl>& files)
{
    if (files.isEmpty())
        return;
    QStringList paths;
    for (const QUrl& file : files) {
        try {
            QVFiles::check(file, QVFiles::AllowLink::no);
        } catch (const FileActionError& error) {
            plat::Alert alert;
            alert.messageText = unsupportedTitle;
            alert.informativeText = error.localizedDescription();
            alert.bringAppForward = true;
            plat::Dialogs::runAlert(alert);
            return;
        }
        paths.append(QVFiles::path::of(file));
    }
    plat::MenuModel menu;
    menu.addHeader(files.size() == 1 ? leading(QVFiles::path::lastName(paths.front()), headerLength)
                                     : QStringLiteral("%1 items").arg(files.size()));
    addFileActions(menu, paths, MenuForm::full);
    pop(menu);
}

plat::MenuModel StudioModule::emptyFinderMenu(const QUrl& folder)
{
    plat::MenuModel menu;
    menu.addHeader(QStringLiteral("No Finder selection"));
    const QString path = QVFiles::path::of(folder);
    // The root folder is shown as its path, not through lastName.
    const QString name = path == QLatin1String("/") ? path : QVFiles::path::lastName(path);
    QPointer<StudioModule> self = this;
    // Choosing the entry runs presentFiles on the folder, so it passes the same check as a real
    // selection and gets the full menu.
    plat::MenuItem& item = StudioMenu::command(menu, QStringLiteral("Use this folder…  ") + name,
                                               QStringLiteral("folder"), [self, folder] {
                                                   if (self)
                                                       self->presentFiles({folder});
                                               });
    item.toolTip = path;
    return menu;
}
