/*
 * Fills the process-wide Sim instance with ready-made content: applications, windows, sound,
 * notifications, menu-bar items and displays. The builders keep no state of their own; what they
 * make lives in the parts of Sim, and they return handles or node ids to reach it. plausibleMac is
 * the full arrangement and calls finder and controlCenter on its way. controlCenter goes through
 * menuExtras, which computes item positions from the main screen as it is at the time of the call.
 */
#include "platform/sim/Scenes.h"

#include "platform/Sim.h"

#include "platform/AX.h"
#include "platform/Paths.h"
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace plat::scene {

void plausibleMac()
{
    auto& sim = Sim::instance();
    auto& workspace = sim.workspace();
    for (const auto& [bundle, name] :
         {std::pair{"com.apple.finder", "Finder"}, std::pair{"com.apple.Safari", "Safari"},
          std::pair{"com.apple.Music", "Music"}, std::pair{"com.apple.Notes", "Notes"},
          std::pair{"com.apple.mail", "Mail"}, std::pair{"com.apple.systemevents", "System Events"},
          std::pair{"com.apple.podcasts", "Podcasts"}, std::pair{"com.apple.Terminal", "Terminal"}})
        workspace.install(QString::fromLatin1(bundle), QString::fromLatin1(name));
    // Comes after the loop because it asks for the path of the Safari installed there.
    workspace.addBrowser(workspace.installedPath(QStringLiteral("com.apple.Safari")));
    // Apps opened later (a workspace, the Dock) show a window a moment after launching, as they do
    // on a Mac; Safari its start page.
    constexpr double firstWindowDelay = 0.3;
    workspace.setFirstWindow(QStringLiteral("com.apple.Safari"), firstWindowDelay,
                             [](const RunningApp&) { Sim::instance().safari().start(); });
    for (const auto& [bundle, title] :
         {std::pair{"com.apple.Music", "Music"}, std::pair{"com.apple.Notes", "Notes"},
          std::pair{"com.apple.mail", "Inbox"}, std::pair{"com.apple.podcasts", "Podcasts"},
          std::pair{"com.apple.Terminal", "Terminal"}})
        workspace.setFirstWindow(QString::fromLatin1(bundle), firstWindowDelay, [title](const RunningApp& app) {
            // Runs after the loop has ended. The captured title is a pointer to a string literal,
            // which lives as long as the program, so the copy stays valid.
            Sim::instance().windows().open(app, {.title = QString::fromLatin1(title)});
        });
    // Apps with preferences to copy, and the Universal Clipboard switch, as a Mac keeps them.
    sim.prefDomains().setDomain(QStringLiteral("com.apple.Notes"),
                                {{QStringLiteral("ShowFolders"), true}, {QStringLiteral("NoteSort"), qint64(1)}});
    sim.prefDomains().setDomain(QStringLiteral("com.apple.coreservices.useractivityd"),
                                {{QStringLiteral("ClipboardSharingEnabled"), true}});
    // finder() starts Finder on its folders before the window is requested.
    finder().openWindow(Paths::home());
    // Something to capture: a note with a few lines and a code, shown by Notes.
    SimWindows::Content note;
    note.lines = {QStringLiteral("Welcome to the simulated Mac."),
                  QStringLiteral("Drag over these lines to read them."),
                  QStringLiteral("The code below opens nothing by itself.")};
    note.codes = {{QStringLiteral("https://example.com/quorvantelis"), QRectF(16, 130, 150, 150)}};
    const QString welcome = QStringLiteral("x-coredata://6E1A0C55-7B8F-4B0C-9C3E-2F4D5A6B7C8D/ICNote/p12");
    // The same identifier stores the note and later selects it, so the note is added and Notes
    // launched before show is called.
    sim.notes().add({welcome, QStringLiteral("Welcome"), note});
    workspace.launch(SimNotes::bundleId, SimNotes::name);
    sim.notes().show(welcome);
    // Both play, so the mixer and the application levels have sound to show.
    sim.audio().play(workspace.launch(QStringLiteral("com.apple.Safari"), QStringLiteral("Safari")),
                     SimAudio::Signal::sine(0.2f, 440));
    sim.audio().play(workspace.launch(QStringLiteral("com.apple.Music"), QStringLiteral("Music")),
                     SimAudio::Signal::sine(0.3f, 220));
    // Music's playing state is set apart from the audio process started above; neither call here
    // stands in for the other.
    sim.music().setPlaying(true);
    sim.safari().start();
    sim.preview().install();
    sim.notificationCenter().start();
    sim.notificationCenter().add(
        {.texts = {QStringLiteral("Calendar"), QStringLiteral("Team meeting"), QStringLiteral("In 15 minutes")}});
    sim.notificationCenter().add(
        {.texts = {QStringLiteral("Messages"), QStringLiteral("Alex"), QStringLiteral("See you at noon")},
         .close = SimNotificationCenter::Close::describedButton});
    sim.audio().add({0, QStringLiteral("ExternalHeadphones"), QStringLiteral("External Headphones"), true, 0.35f});
    sim.audio().setDriving(SimAudio::Driving::realTime); // running devices play at the pace of their buffers
    sim.multitouch().addDevice();                        // the built-in trackpad
    // The returned handles can be dropped, since the nodes live in the simulated accessibility
    // tree.
    controlCenter();
}

SimFinder& finder()
{
    auto& sim = Sim::instance();
    // Called only for their effect, creating the folders when missing; the results are not used.
    Paths::documents();
    Paths::downloads();
    sim.finder().start(Paths::desktop(), Paths::home());
    return sim.finder();
}

SimAX::NodeId MenuExtras::item(const QString& identifier) const
{
    auto& ax = Sim::instance().ax();
    // With duplicate identifiers the first in the given order wins. Node ids start at 1, which
    // leaves 0 free to mean none.
    for (SimAX::NodeId node : items)
        if (ax.attribute(node, AX::Attribute::identifier).toString() == identifier)
            return node;
    return 0;
}

MenuExtras menuExtras(const QString& bundleId, const QString& name, const std::vector<MenuExtra>& extras)
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    MenuExtras built;
    // An owner that already runs is reused whatever its activation policy, but the bar below is
    // added on every call, and AXExtrasMenuBar then names the newest one.
    const auto running = Workspace::shared().running(bundleId);
    built.app = running ? *running : sim.workspace().launch(bundleId, name, ActivationPolicy::accessory);

    const Screen& main = Screens::shared().main();
    // The bar fills the taller of the menu bar and the top inset, so items also cover the strip
    // beside a notch.
    const double height = std::max(main.menuBarHeight, main.safeAreaTop);
    built.bar =
        ax.add(ax.application(built.app.pid()), AX::Role::menuBar,
               {{AX::Attribute::position, QPointF(0, 0)}, {AX::Attribute::size, QSizeF(main.frame.width(), height)}});
    // The status layer (25) lies in front of the menu bar layer (24), so hit tests meet these
    // items before an application's menus.
    ax.setLayer(built.bar, SimAX::statusLayer);
    ax.setAttribute(ax.application(built.app.pid()), QStringLiteral("AXExtrasMenuBar"),
                    QVariant::fromValue(ax.element(built.bar)));
    double right = main.frame.width() - 8;
    for (const MenuExtra& extra : extras) {
        // Subtracting first makes right the left edge of this item. On a screen 1440 wide it
        // starts at 1432: a clock of 120 lies at 1312, and a following item of 32 at 1280.
        right -= extra.width;
        QVariantMap attributes{{AX::Attribute::identifier, extra.identifier},
                               {AX::Attribute::position, QPointF(right, 0)},
                               {AX::Attribute::size, QSizeF(extra.width, height)}};
        // An empty text leaves the attribute off the node instead of storing an empty string.
        if (!extra.description.isEmpty())
            attributes.insert(AX::Attribute::description, extra.description);
        if (!extra.title.isEmpty())
            attributes.insert(AX::Attribute::title, extra.title);
        const SimAX::NodeId item = ax.add(built.bar, extra.role, attributes);
        // Added even when extra.press is empty, so each item offers the press action.
        ax.addAction(item, AX::Action::press, QStringLiteral("press"), extra.press);
        built.items.push_back(item);
    }
    return built;
}

MenuExtras controlCenter()
{
    // The fields are positional, so the clock and the battery repeat the empty title and the
    // default role just to reach the width; the other items keep the default 32.
    return menuExtras(QStringLiteral("com.apple.controlcenter"), QStringLiteral("Control Center"),
                      {{QStringLiteral("com.apple.menuextra.clock"),
                        QStringLiteral("Clock"),
                        {},
                        QStringLiteral("AXMenuBarItem"),
                        120,
                        [] { Sim::instance().notificationCenter().clockPressed(); }},
                       {QStringLiteral("com.apple.menuextra.controlcenter"), QStringLiteral("Control Center")},
                       {QStringLiteral("com.apple.menuextra.sound"), QStringLiteral("Sound")},
                       {QStringLiteral("com.apple.menuextra.wifi"), QStringLiteral("Wi‑Fi")},
                       {QStringLiteral("com.apple.menuextra.battery"),
                        QStringLiteral("Battery"),
                        {},
                        QStringLiteral("AXMenuBarItem"),
                        44}});
}

QuickLookPreview quickLookPreview(SimAudioSignal signal)
{
    auto& sim = Sim::instance();
    const QString bundleId = QStringLiteral("com.apple.quicklook.QuickLookUIService");
    const auto running = Workspace::shared().running(bundleId);
    QuickLookPreview preview;
    preview.app =
        running ? *running
                : sim.workspace().launch(bundleId, QStringLiteral("QuickLookUIService"), ActivationPolicy::prohibited);
    // Playback starts on every call, also when the service was already running; process names the
    // one started by this call.
    preview.process = sim.audio().play(preview.app, signal);
    return preview;
}

void screensFromDesktop()
{
    const auto desktop = QGuiApplication::screens();
    // Without real screens the simulated displays stay as they were.
    if (desktop.isEmpty())
        return;
    // Qt lists the primary screen first. Its height is the reference for turning Qt's downward y
    // into an upward y measured from the main screen's bottom edge.
    const double mainHeight = desktop.front()->geometry().height();
    std::vector<Screen> screens;
    quint32 id = 1;
    for (QScreen* real : desktop) {
        const QRect g = real->geometry();
        Screen screen = id == 1 ? SimScreens::builtIn() : Screen();
        screen.displayId = id++;
        screen.name = real->name();
        // With a main screen 1080 high, that screen gets y = 1080 - 0 - 1080 = 0. A neighbour 1200
        // high with its top at the same level gets -120, reaching below the main one.
        screen.frame = QRectF(g.x(), mainHeight - g.y() - g.height(), g.width(), g.height());
        screen.scale = real->devicePixelRatio();
        if (screen.displayId != 1)
            screen.menuBarHeight = 24;
        // Since y grows upwards, QRectF's bottom() is the upper edge on screen, so lowering it
        // cuts off the menu bar: 1080 with a bar of 24 leaves 0 to 1056.
        screen.visibleFrame = screen.frame.adjusted(0, 0, 0, -screen.menuBarHeight);
        if (screen.hasNotch()) {
            // The notch sits in the middle of the top edge; the menu bar uses what lies beside it.
            const double notchWidth = 188;
            // For a frame from 0 to 1512 the centre is 756 and the notch spans 662 to 850, leaving
            // areas of 662 on either side.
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
