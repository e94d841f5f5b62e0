// Every action row of every module, run by id through Center::perform on a simulated Mac with
// every permission granted, reaches some work the user or the Mac can see: a posted event, a
// script, a dialog, a process, a setting, a window, a file, a change of an application's state.
// A row that reaches none is listed below with the subsystem it waits on; no row is silently dead.

#include "app/Center.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "support/Settle.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

using Service = plat::SimPrivacy::Service;

// Rows that reach no work yet, by id or by the family their ids begin with, with what they wait
// on. A listed row that does work fails the walk too, so the list stays true.
const QString utilities = QStringLiteral("utilities");
// Mail and System Events are installed but not running: the permission gate stops their tools first.
const QString gate = QStringLiteral("application core (automation of a target that is not running)");
const std::vector<std::pair<QString, QString>> waiting{
    {QStringLiteral("apple.mail"), gate},
    {QStringLiteral("toggles.dark"), gate},
    {QStringLiteral("ui."), utilities},
};

// The subsystem the row waits on; empty when it is not listed.
QString waitsOn(const QString& id)
{
    for (const auto& [listed, subsystem] : waiting)
        if (listed.endsWith(QLatin1Char('.')) ? id.startsWith(listed) : id == listed)
            return subsystem;
    return {};
}

// What the simulated Mac and the app show, reduced to numbers that grow or change with any work.
using Footprint = std::map<std::string, qint64>;

qint64 treeStamp(const QString& root)
{
    qint64 stamp = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        stamp +=
            qHash(path) ^ qHash(QFileInfo(path).size()) ^ qHash(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    return stamp;
}

Footprint footprint(const Center& center)
{
    auto& sim = plat::Sim::instance();
    Footprint f;
    f["events posted"] = qint64(sim.events().posted().size());
    f["scripts sent"] = sim.appleScript().sent().size();
    f["alerts shown"] = qint64(sim.dialogs().shown().size());
    f["panels"] =
        qint64(sim.dialogs().panels().size() + sim.dialogs().openPanels().size() + sim.dialogs().savePanels().size());
    f["menus"] = qint64(sim.dialogs().menus().size() + sim.statusBar().menusShown().size());
    f["workspace requests"] = qint64(sim.workspace().journal().size());
    f["opened urls"] = sim.workspace().openedURLs().size();
    f["opened files"] = qint64(sim.workspace().openedFiles().size());
    f["revealed"] = qint64(sim.workspace().revealed().size());
    f["opened apps"] = sim.workspace().openedApplications().size();
    f["tools run"] = qint64(sim.tools().journal().size());
    f["domains written"] = qint64(sim.prefDomains().writes().size());
    f["hid writes"] = qint64(sim.hid().writes().size());
    f["pointer"] = qint64(sim.pointer().journal().size() + sim.pointer().warps().size());
    f["power"] = qint64(sim.power().journal().size());
    f["shared"] = qint64(sim.sharing().journal().size());
    f["sounds"] = qint64(sim.sounds().journal().size());
    f["settings panes"] = qint64(sim.systemSettings().journal().size());
    f["login item"] = qint64(sim.loginItem().calls().size());
    f["finder printed"] = sim.finder().printed().size() + sim.finder().opened().size();
    f["pasteboard"] = sim.pasteboard().changeCount();
    f["color sampler"] = sim.colorSampler().shown();
    qint64 axActions = 0;
    for (const auto& call : sim.ax().journal())
        if (call.kind == plat::SimAX::Call::Kind::write || call.kind == plat::SimAX::Call::Kind::perform)
            ++axActions;
    f["ax actions"] = axActions;
    qint64 apps = 0;
    for (const auto& app : sim.workspace().apps())
        apps = apps * 31 + app.pid * 7 + app.hidden * 3 + app.terminated;
    f["apps"] = apps;
    qint64 audio = sim.audio().defaultOutput() * 1000 + sim.audio().defaultInput();
    for (const auto& device : sim.audio().devices())
        audio = audio * 31 + qint64(device.volume * 1000) * 2 + device.muted;
    f["audio"] = audio;
    qint64 windows = 0;
    for (const auto& app : sim.workspace().apps())
        for (const auto window : sim.windows().windows(sim.workspace().handle(app))) {
            const QRectF frame = sim.windows().frame(window);
            windows = windows * 31 + qint64(window) +
                      qint64(frame.x() * 3 + frame.y() * 5 + frame.width() * 7 + frame.height() * 11) +
                      sim.windows().isMinimized(window) * 13 + sim.windows().isFullScreen(window) * 17;
        }
    f["windows"] = windows;
    f["settings"] = qHash(
        QString::fromUtf8(plat::Plist::toBinary(plat::Defaults::standard().stored()).value_or(QByteArray()).toHex()));
    f["page"] = qHash(center.page());
    f["input suspended"] = center.inputSuspended();
    qint64 shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += widget->isVisible();
    f["windows shown"] = shown;
    f["files"] = treeStamp(plat::Paths::macRoot());
    return f;
}

std::string changes(const Footprint& before, const Footprint& after)
{
    std::string what;
    for (const auto& [name, value] : after)
        if (before.at(name) != value)
            what += (what.empty() ? "" : ", ") + name;
    return what;
}

struct Walked {
    QString id;
    QString title;
    std::string work; // empty: none seen
};

// The plausible Mac of the app's start, every permission granted, a file selected in a Finder
// window, Safari in front with a window, text on the clipboard.
class World {
public:
    World()
    {
        auto& sim = plat::Sim::instance();
        sim.reset();
        plat::scene::plausibleMac();
        sim.audio().setDriving(plat::SimAudio::Driving::manual);
        for (Service service : {Service::accessibility, Service::screenRecording, Service::inputMonitoring,
                                Service::systemAudioRecording})
            sim.privacy().grant(service);
        sim.relaunch();
        for (const PermissionKey& key : PermissionKey::apps())
            sim.privacy().setAutomation(key.bundleIdentifier(), plat::SimPrivacy::Automation::granted);

        const QString file = plat::Paths::desktop() + QStringLiteral("/Notes.txt");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write("some words\n");
        out.close();
        sim.finder().openWindow(plat::Paths::desktop(), plat::SimFinder::View::list);
        sim.finder().select({file});

        const auto safari = *plat::Workspace::shared().running(QStringLiteral("com.apple.Safari"));
        // Three windows, so the tools for siblings and minimized windows have some to act on.
        sim.windows().open(
            safari, {.title = QStringLiteral("Downloads"), .frame = QRectF(60, 80, 700, 500), .minimized = true});
        sim.windows().open(safari, {.title = QStringLiteral("Reading List"), .frame = QRectF(80, 90, 700, 500)});
        sim.windows().open(safari, {.title = QStringLiteral("Start Page")});
        sim.workspace().bringToFront(safari);
        sim.pasteboard().setString(QStringLiteral("clipboard words"));
        plat::Clock::advance(1);
    }

    // Finder tools act on Finder's selection, the others on the application in front.
    void prepareFor(const QString& id)
    {
        auto& sim = plat::Sim::instance();
        if (id.startsWith(QLatin1String("finder.")) || id.startsWith(QLatin1String("files.")))
            sim.workspace().bringToFront(sim.finder().app());
        plat::Clock::advance(1);
    }
};

// A started Center in a fresh world, its permission survey done.
struct Started {
    World world;
    Center center;

    Started()
    {
        center.start();
        testsupport::settle();
        center.checkAccess(Center::Survey::forced);
        testsupport::settle();
        plat::Clock::advance(1);
        testsupport::settle();
    }
    ~Started()
    {
        center.stop();
        testsupport::settle();
    }

    // Runs the tool and lets ten seconds pass for what it started.
    Footprint perform(const QString& id)
    {
        world.prepareFor(id);
        const Footprint before = footprint(center);
        center.perform(id);
        for (int i = 0; i < 10; ++i) {
            testsupport::settle();
            plat::Clock::advance(1);
        }
        return before;
    }
};

std::vector<Walked> walk(size_t moduleIndex)
{
    std::vector<Walked> walked;
    std::vector<Feature> rows;
    {
        Center center;
        for (const Feature& entry : center.features())
            if (center.owner(entry.id) == center.modules().at(moduleIndex) &&
                entry.kind.is(Feature::Kind::Case::action))
                rows.push_back(entry);
    }
    for (const Feature& row : rows) {
        Started started;
        const Footprint before = started.perform(row.id);
        const Center& center = started.center;
        std::string work = changes(before, footprint(center));
        const auto& shown = plat::Sim::instance().dialogs().shown();
        if (before.at("alerts shown") < qint64(shown.size()))
            work += " (\"" + shown.back().alert.messageText.toStdString() + "\")";
        walked.push_back({row.id, row.title, work});
    }
    return walked;
}

class CatalogueWalk : public ::testing::TestWithParam<size_t> {};

TEST_P(CatalogueWalk, EveryActionRowReachesWorkOrWaitsOnANamedSubsystem)
{
    for (const Walked& row : walk(GetParam())) {
        const QString subsystem = waitsOn(row.id);
        if (subsystem.isEmpty())
            EXPECT_FALSE(row.work.empty())
                << row.id.toStdString() << " (" << row.title.toStdString() << ") reaches no work";
        else
            EXPECT_TRUE(row.work.empty()) << row.id.toStdString() << " now reaches " << row.work
                                          << ": it no longer waits on the " << subsystem.toStdString();
    }
}

// The walk sees work only where there is some: an id that names no tool changes nothing.
TEST(CatalogueWalkFootprint, AnUnknownIdLeavesNoTrace)
{
    Started started;
    const Footprint before = started.perform(QStringLiteral("window.noSuchTool"));
    EXPECT_EQ(changes(before, footprint(started.center)), "");
}

const char* const moduleNames[] = {"input",   "audio", "pointer",   "window", "finder",
                                   "capture", "tools", "organizer", "studio"};

INSTANTIATE_TEST_SUITE_P(Modules, CatalogueWalk, ::testing::Range<size_t>(0, 9),
                         [](const auto& info) { return std::string(moduleNames[info.param]); });

} // namespace
