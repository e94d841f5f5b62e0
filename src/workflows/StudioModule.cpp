#include "workflows/StudioModule.h"

#include "app/Center.h"
#include "workflows/StudioKeys.h"

StudioModule::StudioModule() = default;

std::vector<Feature> StudioModule::features() const
{
    std::vector<Feature> entries = catalogue();
    for (Feature& entry : entries)
        if (entry.id == StudioKeys::layout)
            entry.access = workspace.choice().needsLayout();
    for (Feature& action : workspace.profileActions())
        entries.push_back(std::move(action));
    for (const Recipe& recipe : workshop.recipes())
        entries.push_back(recipeEntry(recipe));
    return entries;
}

void StudioModule::start()
{
    QPointer<StudioModule> self = this;
    workshop.onLibraryChanged = [self] {
        if (self && self->center)
            self->center->refreshCatalogue();
    };
    workspace.mixer.start();
}

void StudioModule::stop()
{
    workspace.finish(WorkspaceKit::Ending::quit);
    workspace.mixer.stop();
    creative.stop();
    shelf.stop();
}

void StudioModule::run(const QString& id)
{
    if (id == StudioKeys::layout)
        workspace.apply(workspace.choice());
    else if (id == StudioKeys::restore)
        workspace.restore();
    else if (id.startsWith(StudioKeys::workspacePrefix))
        workspace.trigger(id);
}

void StudioModule::changed(const QString&)
{
    // The studio's settings are read where they are used.
}

bool StudioModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> StudioModule::eventTypes() const
{
    return {};
}

void StudioModule::addFileActions(plat::MenuModel&, const QStringList&, MenuForm) {}
