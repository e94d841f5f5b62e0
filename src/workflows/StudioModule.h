#pragma once

#include "app/Module.h"
#include "capture/CreativeKit.h"
#include "review/MediaReview.h"
#include "shelf/ShelfKit.h"
#include "windows/WorkspaceKit.h"
#include "workflows/StudioPorts.h"
#include "workflows/Workshop.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <optional>

class Center;
class FinderModule;
struct SelectionPayload;
namespace plat {
class MenuModel;
class Pasteboard;
} // namespace plat

// The studio hub: owns the studio components and runs the studio, workflow and workspace tools.
class StudioModule : public QObject, public Module {
    Q_OBJECT

public:
    StudioModule();

    // The module's fixed catalogue entries, in display order.
    static std::vector<Feature> catalogue();
    // The catalogue entry of a saved workflow.
    static Feature recipeEntry(const Recipe& recipe);

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Runs one studio tool id, with files or none. Every file must pass the scope rule first; the
    // first that fails is told in an alert and nothing runs.
    void open(const QString& id, const QList<QUrl>& files);
    // Shows the workflow page with this workflow in the editor and these files attached, and
    // previews when there is input.
    void prepare(const Recipe& recipe, const QList<QUrl>& files);
    // Shows a page of the main window and brings the window forward.
    void show(const QString& page);
    // The application the studio's actions act on: the window module's active application.
    std::optional<plat::RunningApp> previous() const;
    // The Finder module, or none.
    FinderModule* finder() const;

    // The workflow used for the media review's picks: the first saved one whose only step is
    // Package as ZIP, else a fresh unsaved "Selected clips".
    Recipe picksRecipe() const;

    // The studio's menus, built anew for every request from the settings and the library of that
    // moment. Every chosen item runs after its menu has closed.
    //
    // Appends the studio's actions for these files (paths) to a menu; the compact form, for
    // Finder's own menu, leaves out the path and information items.
    enum class MenuForm { full, compact };
    void addFileActions(plat::MenuModel& menu, const QStringList& files, MenuForm form);
    // The file action menu at the pointer, after the scope rule passed for every file.
    void presentFiles(const QList<QUrl>& files);
    // The menu for an empty Finder selection in this folder, for `pop`.
    plat::MenuModel emptyFinderMenu(const QUrl& folder);
    // The action menu for this application, or for `previous` when none is given.
    void presentCurrent(const std::optional<plat::RunningApp>& app);
    // Reads the application's selected text through Accessibility and shows its text menu, or
    // tells that there is no readable selection.
    void selectedText(const std::optional<plat::RunningApp>& app);
    // Appends the actions for this text to a menu.
    void addTextActions(plat::MenuModel& menu, const QString& text);
    // Ends a studio menu with "Customize actions…" and shows it at the pointer.
    void pop(const plat::MenuModel& menu);
    // The Services selection entry: reads the pasteboard and, on success, hands the selection to
    // `receive` on a later turn. The error text for the caller, or none.
    std::optional<QString> serveSelection(const plat::Pasteboard& pasteboard);
    // Files get the file menu, an image the screenshot studio, text the text menu.
    void receive(const SelectionPayload& payload);

    static inline const QString customizeTitle = QStringLiteral("Customize actions…");
    static inline const QString appChangedTitle = QStringLiteral("App changed");
    static inline const QString appChangedText =
        QStringLiteral("Return to the original app and open the actions again.");
    static inline const QString noSelectionTitle = QStringLiteral("No readable selection");
    static inline const QString noSelectionText =
        QStringLiteral("Select ordinary text in the app, then try again. You can also use its Services menu.");
    static inline const QString clipboardFailedTitle = QStringLiteral("Couldn’t update the clipboard");

    // Created in this order, kept for the life of the module.
    Workshop workshop;
    CreativeKit creative;
    MediaReview review;
    WorkspaceKit workspace;
    ShelfKit shelf;

    // The calls of the hub into its parts, filled when the hub is made.
    StudioPorts ports;

    // The alert titles and texts of the hub.
    static inline const QString unsupportedTitle = QStringLiteral("Unsupported selection");
    static inline const QString finderTitle = QStringLiteral("Finder selection");
    static inline const QString busyTitle = QStringLiteral("Workflow busy");
    static inline const QString busyAddingText =
        QStringLiteral("Finish the current job before adding another selection.");
    static inline const QString busyText = QStringLiteral("Finish the current job, then try again.");

    // Set by Center right after it builds its module list.
    QPointer<Center> center;

private:
    // Adds the item of one catalogue tool: its title and symbol, locked while it lacks a
    // permission; with a target it runs only while that application is still `previous`.
    void feature(const QString& id, plat::MenuModel& menu, const std::optional<plat::RunningApp>& target);
};
