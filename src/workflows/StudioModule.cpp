#include "workflows/StudioModule.h"

#include "app/Center.h"

StudioModule::StudioModule() = default;

std::vector<Feature> StudioModule::features() const
{
    std::vector<Feature> entries = catalogue();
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
    workspace.mixer.stop();
}
void StudioModule::run(const QString&) {}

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
