#include "platform/sim/Scenes.h"

#include "platform/Sim.h"

#include <QGuiApplication>
#include <QScreen>

namespace plat::scene {

void plausibleMac()
{
    auto& sim = Sim::instance();
    auto& workspace = sim.workspace();
    for (const auto& [bundle, name] :
         {std::pair{"com.apple.finder", "Finder"}, std::pair{"com.apple.Safari", "Safari"},
          std::pair{"com.apple.Music", "Music"}, std::pair{"com.apple.Notes", "Notes"},
          std::pair{"com.apple.mail", "Mail"}, std::pair{"com.apple.systemevents", "System Events"}})
        workspace.install(QString::fromLatin1(bundle), QString::fromLatin1(name));
    workspace.launch(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    workspace.launch(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    workspace.launch(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
    sim.audio().add({0, QStringLiteral("ExternalHeadphones"), QStringLiteral("External Headphones"), true, 0.35f});
    sim.audio().setDriving(SimAudio::Driving::realTime); // running devices play at the pace of their buffers
    sim.multitouch().addDevice();                        // the built-in trackpad
}

void screensFromDesktop()
{
    const auto desktop = QGuiApplication::screens();
    if (desktop.isEmpty())
        return;
    const double mainHeight = desktop.front()->geometry().height();
    std::vector<Screen> screens;
    quint32 id = 1;
    for (QScreen* real : desktop) {
        const QRect g = real->geometry();
        Screen screen = id == 1 ? SimScreens::builtIn() : Screen();
        screen.displayId = id++;
        screen.name = real->name();
        screen.frame = QRectF(g.x(), mainHeight - g.y() - g.height(), g.width(), g.height());
        screen.scale = real->devicePixelRatio();
        if (screen.displayId != 1)
            screen.menuBarHeight = 24;
        screen.visibleFrame = screen.frame.adjusted(0, 0, 0, -screen.menuBarHeight);
        if (screen.hasNotch()) {
            // The notch sits in the middle of the top edge; the menu bar uses what lies beside it.
            const double notchWidth = 188;
            const double left = screen.frame.center().x() - notchWidth / 2;
            const double top = screen.frame.bottom() - screen.safeAreaTop;
            screen.notchAreas = {
                QRectF(screen.frame.left(), top, left - screen.frame.left(), screen.safeAreaTop),
                QRectF(left + notchWidth, top, screen.frame.right() - left - notchWidth, screen.safeAreaTop)};
        }
        screens.push_back(screen);
    }
    Sim::instance().screens().set(std::move(screens));
}

} // namespace plat::scene
