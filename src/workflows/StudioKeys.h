#pragma once

#include <QString>

// The studio module's tool ids and setting keys, declared once.
namespace StudioKeys {

inline const QString workflow = QStringLiteral("studio.workflow");
inline const QString jobs = QStringLiteral("studio.jobs");
inline const QString shelf = QStringLiteral("studio.shelf");
inline const QString review = QStringLiteral("studio.review");
inline const QString pixels = QStringLiteral("studio.pixels");
inline const QString scroll = QStringLiteral("studio.scroll");
inline const QString shot = QStringLiteral("studio.shot");
inline const QString clip = QStringLiteral("studio.clip");
inline const QString queue = QStringLiteral("studio.queue");
inline const QString history = QStringLiteral("studio.history");
inline const QString plain = QStringLiteral("studio.plain");
inline const QString next = QStringLiteral("studio.next");
inline const QString audio = QStringLiteral("studio.audio");
inline const QString actions = QStringLiteral("studio.actions");
inline const QString context = QStringLiteral("studio.context");
inline const QString finder = QStringLiteral("studio.finder");
inline const QString selection = QStringLiteral("studio.selection");

// The start of every studio id.
inline const QString prefix = QStringLiteral("studio.");

// The saved workflows and workspace profiles, and the start of each one's tool id (the rest is its
// UUID).
inline const QString recipes = QStringLiteral("studio.recipes");
inline const QString workspaces = QStringLiteral("studio.workspaces");
inline const QString recipePrefix = QStringLiteral("studio.recipe.");
inline const QString workspacePrefix = QStringLiteral("studio.workspace.");

inline const QString profiles = QStringLiteral("studio.profiles");
inline const QString layout = QStringLiteral("studio.layout");
inline const QString restore = QStringLiteral("studio.restore");
// The selected workspace profile's UUID text.
inline const QString chosenWorkspace = QStringLiteral("studio.chosenWorkspace");
inline const QString microphone = QStringLiteral("studio.microphone");

// While on, a group of studio actions stays out of the context menus.
inline const QString hideMedia = QStringLiteral("context.hide.media");
inline const QString hideWorkflows = QStringLiteral("context.hide.workflows");
inline const QString hideShelf = QStringLiteral("context.hide.shelf");
inline const QString hideText = QStringLiteral("context.hide.text");
inline const QString hideApp = QStringLiteral("context.hide.app");

} // namespace StudioKeys
