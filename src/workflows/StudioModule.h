#pragma once

#include "app/Module.h"
#include "capture/CreativeKit.h"
#include "review/MediaReview.h"
#include "shelf/ShelfKit.h"
#include "windows/WorkspaceKit.h"
#include "workflows/Workshop.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class Center;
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

    // Appends the studio's actions for these files to a context menu.
    enum class MenuForm { full, compact };
    void addFileActions(plat::MenuModel& menu, const QStringList& files, MenuForm form);

    // Created in this order, kept for the life of the module.
    Workshop workshop;
    CreativeKit creative;
    MediaReview review;
    WorkspaceKit workspace;
    ShelfKit shelf;

    // Set by Center right after it builds its module list.
    QPointer<Center> center;
};
