#include "platform/sim/Scenes.h"

#include "platform/Sim.h"

namespace plat::scene {

void plausibleMac()
{
    auto& sim = Sim::instance();
    auto& workspace = sim.workspace();
    for (const auto& [bundle, name] : {std::pair{"com.apple.finder", "Finder"}, std::pair{"com.apple.Safari", "Safari"},
                                       std::pair{"com.apple.Music", "Music"}, std::pair{"com.apple.Notes", "Notes"},
                                       std::pair{"com.apple.mail", "Mail"},
                                       std::pair{"com.apple.systemevents", "System Events"}})
        workspace.install(QString::fromLatin1(bundle), QString::fromLatin1(name));
    workspace.launch(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    workspace.launch(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari"));
    workspace.launch(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
    sim.audio().add({0, QStringLiteral("ExternalHeadphones"), QStringLiteral("External Headphones"), true, 0.35f});
    sim.multitouch().addDevice(); // the built-in trackpad
}

} // namespace plat::scene
