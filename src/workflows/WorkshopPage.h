#pragma once

#include "platform/MenuModel.h"
#include "workflows/FolderJob.h"
#include "workflows/Recipe.h"

#include <QList>
#include <QString>
#include <QUrl>

class Center;
class Workshop;
namespace Delivery {
struct Plan;
struct Receipt;
} // namespace Delivery

// What the "Workflows" page shows and does, apart from its widgets: the tests of the edited
// workflow, the menus, the texts built from the workshop's state and the actions of its buttons.
namespace WorkshopPage {

// Whether some workflow of the library equals the edited one in every field, its id included.
bool storedUnchanged(const Workshop& workshop);
// The plain-language description of a workflow shown on its card.
QString summary(const Recipe& recipe);
// Whether the card shows the workflow's file-name example: with the rename step or an image step.
bool showsExample(const Recipe& recipe);
// Whether a workflow has any of the steps that re-encode still images.
bool hasImageStep(const Recipe& recipe);
// What "New workflow" puts into the editor.
Recipe newWorkflow();
// The chooser's items: the library in its order, the edited one checked.
plat::MenuModel chooserMenu(Workshop& workshop);
// The per-workflow actions: the card's context menu and part of "Manage workflows".
void addRecipeActions(plat::MenuModel& menu, Workshop& workshop, Center* center);
plat::MenuModel recipeActions(Workshop& workshop, Center* center);
plat::MenuModel manageMenu(Workshop& workshop, Center* center);

// The selection card's title for this input.
QString selectionTitle(const QList<QUrl>& input);
// Takes a drop of these URLs onto the selection card: true when accepted (then previewing).
bool drop(Workshop& workshop, const QList<QUrl>& urls);

// The rows a preview page shows: [start, end) of `rows`, for the zero-based `page`.
struct Window {
    int start = 0;
    int end = 0;
};
Window window(int rows, int page);
// "7–12": the shown rows, counted from one.
QString rangeLabel(Window window);
// The run button's title for the planned workflow.
QString runTitle(const Recipe& recipe);

// How a folder rule's saved workflow stands against the library.
enum class Drift { independent, changed, inStep };
// The library workflow a rule came from; null when it is gone.
const Recipe* current(const Workshop& workshop, const FolderJob& job);
Drift drift(const Workshop& workshop, const FolderJob& job);
QString ruleStatus(const Workshop& workshop, const FolderJob& job);
// "Photos – Private lookup.json" for an export named Photos.zip.
QString lookupName(const QUrl& delivered);
// Lets the user save an export's private lookup file; a failure goes to the workshop's error line.
void saveLookup(Workshop& workshop, const Delivery::Receipt& receipt);

inline constexpr int rowsPerPage = 6;
inline constexpr int pagingFrom = 7;

inline const QString manageTitle = QStringLiteral("Manage workflows");
inline const QString newTitle = QStringLiteral("New workflow");
inline const QString renameTitle = QStringLiteral("Rename…");
inline const QString duplicateTitle = QStringLiteral("Duplicate");
inline const QString pinTitle = QStringLiteral("Pin to menu bar");
inline const QString unpinTitle = QStringLiteral("Unpin");
inline const QString shortcutTitle = QStringLiteral("Assign shortcut…");
inline const QString importTitle = QStringLiteral("Import workflow…");
inline const QString exportTitle = QStringLiteral("Export workflow…");
inline const QString templateTitle = QStringLiteral("Use a template");
inline const QString removeTitle = QStringLiteral("Remove workflow…");
inline const QString saveTitle = QStringLiteral("Save workflow");
inline const QString untitled = QStringLiteral("Untitled");
inline const QString independentHint =
    QStringLiteral("This rule runs independently. Its original workflow isn’t in the library.");
inline const QString changedTail = QStringLiteral("” has changed. This rule still uses the saved steps.");
inline const QString updateTitle = QStringLiteral("Update from workflow…");
inline const QString starting = QStringLiteral("Starting…");
inline const QString pausedStatus = QStringLiteral("Paused");

} // namespace WorkshopPage
