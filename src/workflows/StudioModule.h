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
namespace plat {
class MenuModel;
}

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

    // Appends the studio's actions for these files to a context menu.
    enum class MenuForm { full, compact };
    void addFileActions(plat::MenuModel& menu, const QStringList& files, MenuForm form);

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
};
