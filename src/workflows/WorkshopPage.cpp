/*
 * Turns the workshop's state into what the workflow page displays, such as descriptions, menus,
 * row ranges and rule states, and passes the user's choices back to the workshop or the center. No
 * state is kept here between calls. Menus are snapshots: their titles, checkmarks and enabled
 * states are settled while the menu is built, but their actions run later on the workshop and
 * center they captured, so both must outlive the menu. Whether the edited workflow equals a stored
 * one decides which of those actions are offered.
 */
#include "workflows/WorkshopPage.h"

#include "app/Center.h"
#include "workflows/Receipt.h"
#include "workflows/StudioPicker.h"
#include "workflows/Workshop.h"

#include <QFileInfo>

#include <algorithm>

namespace WorkshopPage {

namespace {

using Op = Recipe::Operation;

bool has(const Recipe& recipe, Op operation)
{
    return recipe.steps.contains(operation);
}

} // namespace

bool storedUnchanged(const Workshop& workshop)
{
    const Recipe& edit = workshop.edit();
    // Compares values rather than tracking changes, so an edit that is made and then taken back
    // counts as stored again.
    return std::any_of(workshop.recipes().begin(), workshop.recipes().end(),
                       [&](const Recipe& recipe) { return recipe == edit; });
}

bool hasImageStep(const Recipe& recipe)
{
    return has(recipe, Op::resize) || has(recipe, Op::convert) || has(recipe, Op::clean) || has(recipe, Op::limit);
}

QString summary(const Recipe& recipe)
{
    QStringList titles;
    for (Op operation : recipe.ordered())
        titles << Recipe::title(operation);
    QString text = titles.join(QStringLiteral("  \u2192  "));
    if (hasImageStep(recipe)) {
        // The limit step decides the format before the convert step does: with both present and
        // PNG chosen, the text still says JPEG. With neither, such as resize alone, it says PNG.
        const QString format = has(recipe, Op::limit)     ? QStringLiteral("JPEG")
                               : has(recipe, Op::convert) ? Recipe::title(recipe.format)
                                                          : QStringLiteral("PNG");
        text += QStringLiteral("\nStill images only. Exports ") + format + QStringLiteral(" without source metadata.");
    }
    // Starts with a space instead of a line break, so it continues the line of the image sentence
    // above.
    if (has(recipe, Op::proof))
        text += QStringLiteral(" One contact sheet per 20 images.");
    // An exact match of the whole set: ZIP together with rename, for example, does not get this
    // note.
    if (recipe.steps == Recipe::Steps{Op::zip})
        text += QStringLiteral("\nFull original files, including audio and metadata. Playback mute and trim marks "
                               "have no effect.");
    return text;
}

bool showsExample(const Recipe& recipe)
{
    return has(recipe, Op::rename) || hasImageStep(recipe);
}

Recipe newWorkflow()
{
    // The record's defaults are the new workflow's values; only the id must be fresh.
    Recipe recipe;
    recipe.id = QUuid::createUuid();
    return recipe;
}

plat::MenuModel chooserMenu(Workshop& workshop)
{
    plat::MenuModel menu;
    for (const Recipe& recipe : workshop.recipes()) {
        // The action holds its own copy of the workflow, so it does not depend on the library's
        // vector staying as it is while the menu is open.
        plat::MenuItem& item =
            menu.add(plat::MenuItem::make(recipe.name, [&workshop, recipe] { workshop.select(recipe); }));
        item.representedObject = recipe.id.toString();
        // Marked by id, so of two workflows with one name only the edited one is checked.
        if (recipe.id == workshop.edit().id)
            item.symbol = QStringLiteral("checkmark");
    }
    return menu;
}

void addRecipeActions(plat::MenuModel& menu, Workshop& workshop, Center* center)
{
    menu.add(plat::MenuItem::make(renameTitle, [&workshop] { workshop.rename(); }));
    menu.add(plat::MenuItem::make(duplicateTitle, [&workshop] { workshop.duplicate(); }));
    // Pinning and shortcuts go by catalogue id, so they are offered only while the library holds
    // the workflow exactly as edited. Unsaved edits or a null center leave just Rename and
    // Duplicate.
    if (!storedUnchanged(workshop) || !center)
        return;
    const QString id = workshop.edit().toolId();
    const bool pinned = Center::pinnedIds().contains(id);
    // Both titles lead to the same call; the pinned state read above changes only the label.
    menu.add(plat::MenuItem::make(pinned ? unpinTitle : pinTitle, [center, id] { center->pin(id); }));
    menu.add(plat::MenuItem::make(shortcutTitle, [center, id] { center->listen(id); }));
}

plat::MenuModel recipeActions(Workshop& workshop, Center* center)
{
    plat::MenuModel menu;
    addRecipeActions(menu, workshop, center);
    return menu;
}

plat::MenuModel manageMenu(Workshop& workshop, Center* center)
{
    plat::MenuModel menu(manageTitle);
    menu.add(plat::MenuItem::make(newTitle, [&workshop] { workshop.select(newWorkflow()); }));
    addRecipeActions(menu, workshop, center);
    menu.addSeparator();
    menu.add(plat::MenuItem::make(importTitle, [&workshop] { workshop.load(); }));
    menu.add(plat::MenuItem::make(exportTitle, [&workshop] { workshop.share(); }));
    auto templates = std::make_shared<plat::MenuModel>(templateTitle);
    for (const Recipe& example : Recipe::examples()) {
        // The copy gets its id when the item is chosen, not when the menu is built. It therefore
        // never shares an id with the example, which the library may already hold, and choosing
        // one template twice gives two distinct workflows.
        plat::MenuItem& item = templates->add(plat::MenuItem::make(example.name, [&workshop, example] {
            Recipe copy = example;
            copy.id = QUuid::createUuid();
            workshop.select(copy);
        }));
        item.representedObject = example.id.toString();
    }
    plat::MenuItem submenu = plat::MenuItem::make(templateTitle);
    submenu.submenu = templates;
    menu.add(submenu);
    menu.addSeparator();
    plat::MenuItem& remove = menu.add(plat::MenuItem::make(removeTitle, [&workshop] { workshop.remove(); }));
    remove.destructive = true;
    // At least two workflows are required, so that removing one still leaves the library with
    // another.
    remove.enabled = storedUnchanged(workshop) && workshop.recipes().size() >= 2;
    return menu;
}

QString selectionTitle(const QList<QUrl>& input)
{
    if (input.isEmpty())
        return QStringLiteral("Drop files or folders here");
    if (input.size() == 1)
        return input.front().fileName();
    return QString::number(input.size()) + QStringLiteral(" selected");
}

bool drop(Workshop& workshop, const QList<QUrl>& urls)
{
    if (urls.isEmpty() || workshop.busy())
        return false;
    // One URL that is not local refuses the whole drop: two files and a web link attach nothing,
    // and the earlier input stays.
    if (!std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        return false;
    if (!workshop.attach(urls))
        return false;
    // Must follow a successful attach, because a preview without input would ask the user to
    // choose some.
    workshop.preview();
    return true;
}

Window window(int rows, int page)
{
    Window shown;
    // With 14 rows, page 1 gives [6, 12) and page 2 gives [12, 14). A page past the end, such as
    // 5, is held to the last row, [13, 14), and a negative one to row 0. Without rows the inner
    // minimum is -1, which the outer maximum lifts to 0, giving the empty range [0, 0).
    shown.start = std::max(0, std::min(page * rowsPerPage, rows - 1));
    shown.end = std::min(rows, shown.start + rowsPerPage);
    return shown;
}

QString rangeLabel(Window window)
{
    // Only the start needs the added one: the end is exclusive, so it already equals the last row
    // counted from one. [6, 12) reads 7–12.
    return QString::number(window.start + 1) + QStringLiteral("\u2013") + QString::number(window.end);
}

QString runTitle(const Recipe& recipe)
{
    return has(recipe, Op::zip) ? QStringLiteral("Create ZIP…") : QStringLiteral("Export copies…");
}

const Recipe* current(const Workshop& workshop, const FolderJob& job)
{
    // Matches by id alone, so a renamed workflow is still found. The pointer leads into the
    // library's own vector and must not be kept across a change to the library.
    for (const Recipe& recipe : workshop.recipes())
        if (recipe.id == job.recipe.id)
            return &recipe;
    return nullptr;
}

Drift drift(const Workshop& workshop, const FolderJob& job)
{
    const Recipe* library = current(workshop, job);
    if (!library)
        return Drift::independent;
    // The ids are known to be equal here. Only the name and the described steps are compared, so a
    // difference that shows in neither still counts as in step.
    if (library->name != job.recipe.name || library->stepDescriptions() != job.recipe.stepDescriptions())
        return Drift::changed;
    return Drift::inStep;
}

QString ruleStatus(const Workshop& workshop, const FolderJob& job)
{
    // A reported status wins even for a paused rule; the enabled flag matters only while nothing
    // has been reported. The lookup and the end test work on the same hash because jobStatus
    // returns a reference.
    const auto found = workshop.jobStatus().constFind(job.id);
    if (found != workshop.jobStatus().constEnd())
        return *found;
    return job.enabled ? starting : pausedStatus;
}

QString lookupName(const QUrl& delivered)
{
    // Only the last extension goes: "Photos.zip" and a folder "Photos" both give "Photos".
    const QString name = delivered.fileName();
    // The dot must come after the first character: ".zip" stays whole, a name without a dot gives
    // -1 and stays whole too, and "Photos.old.zip" becomes "Photos.old".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem + QStringLiteral(" \u2013 Private lookup.json");
}

void saveLookup(Workshop& workshop, const Delivery::Receipt& receipt)
{
    // Building the data is inside the try as well as writing it, so a failure of either reaches
    // the error line instead of leaving the button's handler.
    try {
        StudioPicker::write(receipt.indexData(), lookupName(receipt.url), &receipt);
    } catch (const std::exception& error) {
        workshop.setError(QString::fromUtf8(error.what()));
    }
}

} // namespace WorkshopPage
