#pragma once

#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QRectF>
#include <QStringList>

#include <vector>

// Scene builders for the window tools: the Dock, an application's menu bar and a second display.
namespace plat::scene {

// The Dock (`SimDock`) as Accessibility shows it: its list along the bottom of the main screen,
// one application item ("AXDockItem", subrole "AXApplicationDockItem", titled with the name, its
// "AXURL" the bundle's file URL when the app is installed) per app.
struct Dock {
    RunningApp app;
    SimAX::NodeId list = 0;
    std::vector<SimAX::NodeId> items;
};
inline constexpr double dockHeight = 64;
inline constexpr double dockItemWidth = 56;
Dock dock(const std::vector<RunningApp>& apps);
// A folder (stack) item ("AXFolderDockItem", "AXURL" the folder's file URL on the Mac) at the end
// of the Dock's list; its node.
SimAX::NodeId dockFolder(Dock& dock, const QString& macPath);

// The application's menu bar across the top of the main screen with its menus from the left
// (the first titled with the application's name), each pressable.
struct MenuBar {
    SimAX::NodeId bar = 0;
    std::vector<SimAX::NodeId> items;
};
MenuBar menuBar(const RunningApp& app, const QStringList& titles);

// Mission Control showing on the main screen, in the tree shape of the simulated system's
// version: from 27 on its displays ("mc.display") hang under WindowManager and a Space button's
// position is its centre; before, under the Dock's "mc" element, positions are top-left corners.
// Each display holds the Spaces bar ("mc.spaces" > "mc.spaces.list" > one button per Space, each
// removable with "AXRemoveDesktop") and the thumbnails, either directly or inside an "mc.windows"
// group. A thumbnail is pressable and its "AXFocused" settable.
struct MissionThumbnail {
    QString identifier; // "<bundle id>.space.<n>" or anything else
    QString title;
    QRectF frame; // top-left coordinates
};
enum class ThumbnailGrouping { direct, grouped };
struct MissionControl {
    RunningApp owner;
    SimAX::NodeId root = 0; // what closing removes: the display, or the Dock's "mc" element
    SimAX::NodeId display = 0;
    SimAX::NodeId windows = 0; // the "mc.windows" group; 0 when the thumbnails are direct
    std::vector<SimAX::NodeId> thumbnails;
    std::vector<SimAX::NodeId> spaces;
};
// Space buttons are laid out from the left along the top of the main screen.
inline constexpr QRectF firstSpaceButton{40, 10, 160, 90};
MissionControl missionControl(const std::vector<MissionThumbnail>& thumbnails, int spaces = 2,
                              ThumbnailGrouping grouping = ThumbnailGrouping::direct);
// Mission Control closes: its elements are gone.
void closeMissionControl(const MissionControl& shown);

// A display beside the main one: its frame in bottom-left coordinates, a 24-point menu bar.
Screen secondDisplay(const QRectF& frame, quint32 displayId = 2);

} // namespace plat::scene
