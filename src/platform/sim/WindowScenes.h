#pragma once

#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QRectF>
#include <QStringList>

#include <vector>

// Scene builders for the window tools: the Dock, an application's menu bar and a second display.
namespace plat::scene {

// The Dock as Accessibility shows it: its list along the bottom of the main screen, one
// application item ("AXDockItem", subrole "AXApplicationDockItem", titled with the name) per app.
struct Dock {
    RunningApp app;
    SimAX::NodeId list = 0;
    std::vector<SimAX::NodeId> items;
};
inline constexpr double dockHeight = 64;
inline constexpr double dockItemWidth = 56;
Dock dock(const std::vector<RunningApp>& apps);

// The application's menu bar across the top of the main screen with its menus from the left
// (the first titled with the application's name), each pressable.
struct MenuBar {
    SimAX::NodeId bar = 0;
    std::vector<SimAX::NodeId> items;
};
MenuBar menuBar(const RunningApp& app, const QStringList& titles);

// A display beside the main one: its frame in bottom-left coordinates, a 24-point menu bar.
Screen secondDisplay(const QRectF& frame, quint32 displayId = 2);

} // namespace plat::scene
