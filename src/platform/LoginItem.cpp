/*
 * Passes login item requests straight to the simulated system, keeping no state here, and opens
 * the settings pane as a URL through the workspace.
 */
#include "platform/LoginItem.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

namespace plat::LoginItem {

Status status()
{
    return Sim::instance().loginItem().status();
}

std::optional<QString> registerMainApp()
{
    return Sim::instance().loginItem().registerMainApp();
}

std::optional<QString> unregisterMainApp()
{
    return Sim::instance().loginItem().unregisterMainApp();
}

void openSettings()
{
    Workspace::shared().openURL(settingsAddress);
}

} // namespace plat::LoginItem
