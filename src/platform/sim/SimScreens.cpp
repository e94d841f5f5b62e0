#include "platform/sim/SimScreens.h"

#include "platform/Timer.h"

#include <algorithm>

namespace plat {

Screen SimScreens::builtIn()
{
    Screen screen;
    screen.displayId = 1;
    screen.uuid = QStringLiteral("37D8832A-2D66-02CA-B9F7-8F30A301B230");
    screen.name = QStringLiteral("Built-in Retina Display");
    screen.frame = QRectF(0, 0, 1512, 982);
    // On a notched display the menu bar is exactly as tall as the housing: the safe area's top
    // inset and the two areas beside the housing all share the menu bar's height.
    screen.menuBarHeight = 37;
    screen.visibleFrame = QRectF(0, 0, 1512, 982 - 37);
    screen.safeAreaTop = 37;
    screen.notchAreas = {QRectF(0, 982 - 37, 662, 37), QRectF(850, 982 - 37, 662, 37)};
    screen.scale = 2;
    screen.isMain = true;
    return screen;
}

void SimScreens::set(std::vector<Screen> screens)
{
    for (size_t i = 0; i < screens.size(); ++i)
        screens[i].isMain = i == 0;
    m_screens = std::move(screens);
    post(&Screens::shared(), [] { Q_EMIT Screens::shared().parametersChanged(); });
}

void SimScreens::add(const Screen& screen)
{
    auto screens = m_screens;
    screens.push_back(screen);
    set(std::move(screens));
}

void SimScreens::remove(quint32 displayId)
{
    auto screens = m_screens;
    std::erase_if(screens, [&](const Screen& s) { return s.displayId == displayId; });
    set(std::move(screens));
}

void SimScreens::reset()
{
    m_screens = {builtIn()};
}

} // namespace plat
