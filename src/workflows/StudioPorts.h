#pragma once

#include "platform/MenuModel.h"
#include "platform/Workspace.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct Recipe;

// The calls of the studio hub into its parts: the drag shelf, the media review's movie list, the
// screenshot studio's captures, the clipboard studio's paste and the workflow tool's working side
// are filled by the hub; the studio's action menus are filled by those menus when they land. An
// empty port does nothing (a query answers as the idle state: not busy, refused).
struct StudioPorts {
    // The drag shelf.
    std::function<void(const QList<QUrl>& files)> shelfIngest;
    std::function<void()> shelfShowPanel;
    std::function<void()> shelfStop;
    // Installed by the hub's start for the shelf to call.
    std::function<void(const QList<QUrl>& files)> shelfPrepare;
    std::function<void(const QList<QUrl>& files)> shelfActions;
    std::function<void(const QString& text)> shelfTextActions;

    // The media review: movies to add; the verified picks to prepare (installed by the hub's start).
    std::function<void(const QList<QUrl>& files)> reviewOpen;
    std::function<void(const QList<QUrl>& picks)> reviewPreparePicks;

    // The screenshot studio.
    std::function<void()> capture;
    std::function<void()> scrollCapture;
    std::function<void(const QUrl& file)> openImage;

    // The clipboard studio: pastes the queue's head (true) or the clipboard's plain text.
    std::function<void(bool next)> paste;

    // The workflow library's working side: start and stop (folder rules), whether a preview, run
    // or undo is under way, selecting a workflow into the editor (false: refused), attaching files
    // (false: refused), the file chooser, whether input is attached, and the preview.
    std::function<void()> workshopStart;
    std::function<void()> workshopStop;
    std::function<bool()> workshopBusy;
    std::function<bool(const Recipe& recipe)> select;
    std::function<bool(const QList<QUrl>& files)> attach;
    std::function<void()> choose;
    std::function<bool()> hasInput;
    std::function<void()> preview;

    // The studio's menus: the action menu for an application, the selected text's actions, the
    // file actions, the menu for an empty Finder selection in a folder, the text actions added to a
    // menu, and a menu shown at the pointer.
    std::function<void(const std::optional<plat::RunningApp>& app)> presentCurrent;
    std::function<void(const std::optional<plat::RunningApp>& app)> selectedText;
    std::function<void(const QList<QUrl>& files)> presentFiles;
    std::function<plat::MenuModel(const QUrl& folder)> emptyFinderMenu;
    std::function<void(plat::MenuModel& menu, const QString& text)> addTextActions;
    std::function<void(const plat::MenuModel& menu)> pop;
};
