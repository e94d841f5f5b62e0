/*
 * Checks Center's core: module order, the feature catalogue, settings notifications, running
 * tools, pins, pruning and appearance. Most tests arrange fake entries through build(), start
 * Center, clear the log and perform an id, then compare the log with the calls expected. Deferred
 * work moves only when the test advances the simulated clock, so a test can look both before and
 * after a delay. Alerts and the workspace journal show what the user and other apps would have
 * noticed.
 */
#include "app/CenterFixture.h"
#include "workflows/Recipe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using namespace centertest;

namespace {

using CenterTest = CenterFixture;

// Six of the nine are fakes; audio, pointer and organizer are not overridden by the test factory.
// The order matters elsewhere: it decides who owns a duplicate id and the sequence of start and
// stop.
TEST_F(CenterTest, ModulesAreHeldInModuleOrder)
{
    build();
    const auto& m = center->modules();
    ASSERT_EQ(m.size(), 9u);
    EXPECT_NE(dynamic_cast<InputModule*>(m[0]), nullptr);
    EXPECT_NE(dynamic_cast<AudioModule*>(m[1]), nullptr);
    EXPECT_NE(dynamic_cast<PointerModule*>(m[2]), nullptr);
    EXPECT_NE(dynamic_cast<WindowModule*>(m[3]), nullptr);
    EXPECT_NE(dynamic_cast<FinderModule*>(m[4]), nullptr);
    EXPECT_NE(dynamic_cast<CaptureModule*>(m[5]), nullptr);
    EXPECT_NE(dynamic_cast<ToolsModule*>(m[6]), nullptr);
    EXPECT_NE(dynamic_cast<OrganizerModule*>(m[7]), nullptr);
    EXPECT_NE(dynamic_cast<StudioModule*>(m[8]), nullptr);
    // The studio module keeps a pointer back to Center, which must be set by the time construction
    // ends.
    EXPECT_EQ(center->studio().center, center.get());
}

// Input comes before tools in module order, so its first entry wins over both its own second entry
// and the one from tools. A duplicate has to be dropped completely, including the default a choice
// would register.
TEST_F(CenterTest, FirstDeclarationOfAnIdOwnsIt)
{
    build([](Fakes& f) {
        f.inputModule->entries = {entry("dup.tool", Group::keyboard, Kind::toggle(), "Input's"),
                                  entry("dup.tool", Group::keyboard, Kind::action(), "Input's second")};
        f.toolsModule->entries = {entry("dup.tool", Group::utilities, Kind::choice({"A", "B"}), "Tools'")};
    });
    const auto listed = std::count_if(center->features().begin(), center->features().end(),
                                      [](const Feature& f) { return f.id == "dup.tool"; });
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(center->feature("dup.tool")->title, "Input's");
    EXPECT_EQ(center->owner("dup.tool"), &center->input());
    // The later choice registered nothing.
    EXPECT_FALSE(Pref::defaults().contains("dup.tool"));

    // The change must reach the owner alone; tools declared the same id but is not told.
    center->change(*center->feature("dup.tool"), true);
    EXPECT_THAT(log, ElementsAre("input.changed:dup.tool"));
}

// A registered default is what a read falls back to, and it is not a stored value. That is why
// tools.duration reads as "1 hour" while isStored() is false. A choice without options has no
// first one, so nothing is registered for it.
TEST_F(CenterTest, ChoicesRegisterTheirFirstOptionAndCentralDefaultsAreRegistered)
{
    build([](Fakes& f) {
        f.toolsModule->entries = {entry("tools.duration", Group::utilities, Kind::choice({"1 hour", "2 hours"})),
                                  entry("tools.none", Group::utilities, Kind::choice({}))};
    });
    EXPECT_EQ(Pref::defaults().string("tools.duration"), "1 hour");
    EXPECT_FALSE(Pref::defaults().contains("tools.none"));
    EXPECT_FALSE(Pref::defaults().isStored("tools.duration"));

    // These defaults come from Center itself and not from a module's entries, so they are present
    // whatever the fakes declare.
    EXPECT_EQ(Pref::defaults().stringList("pinned"),
              (QStringList{"audio.preview", "tools.awake", "capture.text", "window.isolate", "capture.color",
                           "toggles.dark", "audio.devices"}));
    EXPECT_TRUE(Pref::defaults().boolean("audio.preview"));
    EXPECT_EQ(Pref::defaults().string("appearance"), "System");
    EXPECT_EQ(Pref::defaults().string("symbol"), "signature");
    EXPECT_TRUE(Pref::defaults().boolean("dock.show"));
    EXPECT_TRUE(Pref::defaults().boolean("session.island"));
}

TEST_F(CenterTest, StartAndStopRunModulesInOrder)
{
    build();
    center->start();
    center->stop();
    // Stopping follows the same order as starting, not the reverse. The modules that are not faked
    // also belong to the sequence but write nothing to this log.
    EXPECT_THAT(log, ElementsAre("input.start", "window.start", "finder.start", "capture.start", "tools.start",
                                 "studio.start", "input.stop", "window.stop", "finder.stop", "capture.stop",
                                 "tools.stop", "studio.stop"));
}

TEST_F(CenterTest, CatalogueKeyWriteRebuildsBeforeTheRevisionMoves)
{
    build();
    center->start();
    // Changing the fake's entries has no effect yet; the catalogue keeps its old content until
    // something makes it rebuild.
    fakes->toolsModule->entries = {entry("custom.one", Group::utilities, Kind::action())};
    bool foundWhenRevised = false;
    // The lookup happens inside the signal, so it records what a listener would find at that
    // moment. If the revision moved before the rebuild, views would redraw from the old catalogue.
    QObject::connect(center.get(), &Center::revisionChanged,
                     [&] { foundWhenRevised = center->feature("custom.one").has_value(); });
    const int before = center->revision();
    // A write to custom.items triggers the rebuild within the call, without a turn of the clock,
    // and still moves the revision by just one.
    Pref::set("custom.items", QByteArray("[]"));
    EXPECT_TRUE(foundWhenRevised);
    EXPECT_EQ(center->revision(), before + 1);
}

TEST_F(CenterTest, OtherWritesMoveTheRevisionOnceAndRebuildNothing)
{
    build();
    center->start();
    // A rebuild asks each module for its features, so an unchanged count shows that an ordinary
    // setting does not cause one.
    const int reads = fakes->toolsModule->featureReads;
    const int before = center->revision();
    int icons = 0;
    QObject::connect(center.get(), &Center::revisionChanged, [&] { ++icons; });
    Pref::set("menu.classic", true);
    EXPECT_EQ(center->revision(), before + 1);
    EXPECT_EQ(fakes->toolsModule->featureReads, reads);
    EXPECT_EQ(icons, 1);
}

// The refresh is put off to the next turn, so the write itself reads no event types, and the turn
// that follows reads them once.
TEST_F(CenterTest, RouterFollowsASettingOnTheNextTurn)
{
    build();
    center->start();
    const int reads = fakes->toolsModule->eventTypeReads;
    Pref::set("pointer.hide", true);
    EXPECT_EQ(fakes->toolsModule->eventTypeReads, reads);
    plat::Clock::advance(0);
    EXPECT_EQ(fakes->toolsModule->eventTypeReads, reads + 1);
}

// After stop() a settings write must no longer reach Center, which the unchanged revision shows.
TEST_F(CenterTest, ObserverEndsAtStop)
{
    build();
    center->start();
    center->stop();
    const int before = center->revision();
    Pref::set("menu.classic", true);
    EXPECT_EQ(center->revision(), before);
}

TEST_F(CenterTest, WindowToolWhoseTargetQuitSaysSelectAWindow)
{
    build([](Fakes& f) { f.windowModule->entries = {entry("window.fill", Group::windows, Kind::action(), "Fill")}; });
    center->start();
    const auto safari = targetBehindMainWindow();
    // The remembered target is gone before the tool is performed, so there is no window to hand
    // the focus back to.
    plat::Sim::instance().workspace().terminate(safari);
    plat::Clock::advance(0);

    center->perform("window.fill");
    // A full second exceeds the focus wait of about 0.22 seconds, so a run that was wrongly
    // scheduled would have happened by now.
    plat::Clock::advance(1);
    // The log was not cleared and still holds the start entries, so the check is for the missing
    // run and not for an empty log.
    EXPECT_THAT(log, Not(Contains("window.run:window.fill")));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "Select a window");
    EXPECT_EQ(alerts()[0].informativeText,
              "The original app is unavailable. Select the window you want and run Fill again.");
}

// The main window is in front when the tool is asked for, so Center first hides itself, activates
// the app that was in front before, and waits for the change to take hold.
TEST_F(CenterTest, WindowToolHandsTheFocusBackThenRuns)
{
    build([](Fakes& f) { f.windowModule->entries = {entry("window.fill", Group::windows, Kind::action(), "Fill")}; });
    center->start();
    const auto safari = targetBehindMainWindow();
    log.clear();

    center->perform("window.fill");
    // At 0.21 seconds the target is already active but the tool has not run; the further 0.01
    // completes the wait.
    plat::Clock::advance(0.21);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(safari.isActive());
    plat::Clock::advance(0.01);
    EXPECT_THAT(log, ElementsAre("window.run:window.fill"));
    EXPECT_TRUE(alerts().empty());
    using Kind = plat::SimWorkspace::Request::Kind;
    const auto& requests = plat::Sim::instance().workspace().journal();
    // Earlier entries do not matter; the last two must be hiding this app and then activating
    // Safari, in that order.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].kind, Kind::hideSelf);
    EXPECT_EQ(requests.back().kind, Kind::activate);
    EXPECT_EQ(requests.back().pid, safari.pid());
}

TEST_F(CenterTest, TargetThatLostTheFrontDuringTheWaitGetsWindowChanged)
{
    build([](Fakes& f) { f.windowModule->entries = {entry("window.fill", Group::windows, Kind::action(), "Fill")}; });
    center->start();
    targetBehindMainWindow();
    const auto mail = plat::Sim::instance().workspace().launch("com.apple.mail", "Mail");
    log.clear();

    center->perform("window.fill");
    // The tool is still waiting at 0.1 seconds when Mail takes the front. The next 0.2 seconds
    // carry the clock past the end of the wait, where the front app is checked again.
    plat::Clock::advance(0.1);
    plat::Sim::instance().workspace().bringToFront(mail);
    plat::Clock::advance(0.2);
    // Running anyway would act on a window the user did not choose, so the run is given up and
    // explained in an alert.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "Window changed");
    EXPECT_EQ(alerts()[0].informativeText, "Select the original window and run Fill again.");
}

// The paste was asked for with the earlier content in mind. If another app copies something during
// the wait, the run is dropped, and unlike the window tools it shows no alert.
TEST_F(CenterTest, PlainPasteIsDroppedSilentlyWhenThePasteboardChanged)
{
    build([](Fakes& f) {
        f.studioModule->entries = {entry("studio.plain", Group::clipboard, Kind::action(), "Paste as plain text")};
    });
    center->start();
    targetBehindMainWindow();
    log.clear();

    center->perform("studio.plain");
    plat::Clock::advance(0.1);
    // Falls at 0.1 seconds, inside the wait, so the change happens after the request and before
    // the run.
    plat::Pasteboard::general().copyFromAnotherApp("something else");
    plat::Clock::advance(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(alerts().empty());
}

// A Finder tool started from the main window needs this app out of the way, but there is no
// remembered target to activate, so the journal holds a single hide request.
TEST_F(CenterTest, FinderToolFromTheMainWindowHidesAndRunsLater)
{
    build([](Fakes& f) { f.finderModule->entries = {entry("files.rename", Group::files, Kind::action())}; });
    center->start();
    log.clear();

    center->perform("files.rename");
    EXPECT_TRUE(log.empty());
    const auto& requests = plat::Sim::instance().workspace().journal();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, plat::SimWorkspace::Request::Kind::hideSelf);
    // The log was empty right after perform(), so the run is tied to this delay.
    plat::Clock::advance(Center::restoreDelay);
    EXPECT_THAT(log, ElementsAre("finder.run:files.rename"));
}

// Another app is already in front, so there is nothing to hide and nothing to wait for: the tool
// runs within perform() and the journal stays empty.
TEST_F(CenterTest, FinderToolByShortcutWhileAnotherAppIsActiveRunsAtOnce)
{
    build([](Fakes& f) { f.finderModule->entries = {entry("files.rename", Group::files, Kind::action())}; });
    center->start();
    auto& sim = plat::Sim::instance().workspace();
    sim.bringToFront(sim.launch("com.apple.finder", "Finder"));
    log.clear();

    center->perform("files.rename");
    EXPECT_THAT(log, ElementsAre("finder.run:files.rename"));
    EXPECT_TRUE(sim.journal().empty());
}

// An entry of the config kind acts on no other app, so it goes to its module directly even while
// the main window is in front.
TEST_F(CenterTest, ConfigEntryRunsAtOnceEvenFromTheMainWindow)
{
    build([](Fakes& f) { f.captureModule->entries = {entry("capture.setup", Group::capture, Kind::config())}; });
    center->start();
    log.clear();
    center->perform("capture.setup");
    EXPECT_THAT(log, ElementsAre("capture.run:capture.setup"));
}

TEST_F(CenterTest, ToggleFlipsThroughChangeThenTellsItsOwner)
{
    build([](Fakes& f) { f.toolsModule->entries = {entry("tools.clear", Group::utilities, Kind::toggle())}; });
    center->start();
    log.clear();
    bool storedWhenTold = false;
    const int before = center->revision();
    center->perform("tools.clear");
    // Read after perform() returns and without advancing the clock, so the new value must have
    // been stored within the call.
    storedWhenTold = Pref::defaults().boolean("tools.clear");
    EXPECT_TRUE(storedWhenTold);
    EXPECT_THAT(log, ElementsAre("tools.changed:tools.clear"));
    // Only the settings notification moved the revision.
    EXPECT_EQ(center->revision(), before + 1);

    // A second press reads the stored value and flips it back to false.
    center->perform("tools.clear");
    EXPECT_FALSE(Pref::defaults().boolean("tools.clear"));
}

// Choices and fields need a value that perform() cannot supply, and an unknown id has no owner, so
// all three must end without a call or a write.
TEST_F(CenterTest, ChoicesFieldsAndUnknownIdsDoNothing)
{
    build([](Fakes& f) {
        f.toolsModule->entries = {entry("tools.duration", Group::utilities, Kind::choice({"A", "B"})),
                                  entry("tools.name", Group::utilities, Kind::field("Name"))};
    });
    center->start();
    log.clear();
    for (const char* id : {"tools.duration", "tools.name", "no.such.tool"})
        center->perform(id);
    EXPECT_TRUE(log.empty());
    // Looks at stored values, since a registered default would make a plain read return the first
    // option anyway.
    EXPECT_FALSE(Pref::defaults().isStored("tools.duration"));
}

TEST_F(CenterTest, NothingRunsDuringAnInputLock)
{
    build([](Fakes& f) { f.toolsModule->entries = {entry("tools.clear", Group::utilities, Kind::toggle())}; });
    center->start();
    int reveals = 0;
    QObject::connect(center.get(), &Center::revealRequested, [&] { ++reveals; });
    // The lock has to be refused before any dispatch: neither a command of Center's own, such as
    // ui.open, nor a module's toggle may get through.
    fakes->inputModule->lock();
    log.clear();
    center->perform("ui.open");
    center->perform("tools.clear");
    EXPECT_EQ(reveals, 0);
    EXPECT_TRUE(log.empty());
}

// These ids are handled by Center itself through signals, so they work without start() and without
// any entry in a module.
TEST_F(CenterTest, WindowCommandsCallTheDelegate)
{
    build();
    int reveals = 0, menus = 0;
    QObject::connect(center.get(), &Center::revealRequested, [&] { ++reveals; });
    QObject::connect(center.get(), &Center::menuRequested, [&] { ++menus; });
    center->perform("ui.open");
    center->perform("ui.menu");
    center->perform("key.sound"); // shows the window, then records
    // One reveal comes from ui.open and the other from key.sound.
    EXPECT_EQ(reveals, 2);
    EXPECT_EQ(menus, 1);
}

// The shortcut handler returns before the tool runs, so the toggle is still off after invoke() and
// changes on the next turn.
TEST_F(CenterTest, ShortcutPressPerformsOnTheNextTurn)
{
    build([](Fakes& f) { f.toolsModule->entries = {entry("tools.clear", Group::utilities, Kind::toggle())}; });
    center->start();
    center->bindings().invoke("tools.clear");
    EXPECT_FALSE(Pref::defaults().boolean("tools.clear"));
    plat::Clock::advance(0);
    EXPECT_TRUE(Pref::defaults().boolean("tools.clear"));
}

TEST_F(CenterTest, NavigateStopsTheReviewOnlyWhenLeavingIt)
{
    build();
    int stops = 0;
    QObject::connect(&center->studio().review, &MediaReview::playbackStopped, [&] { ++stops; });
    center->setQuery("fill");
    // Entering the review page stops nothing, and navigating to the page that is already open does
    // not count as leaving it. The stop comes with the move to the Overview.
    center->navigate("Media Review");
    EXPECT_EQ(center->query(), "");
    center->navigate("Media Review");
    EXPECT_EQ(stops, 0);
    center->navigate("Overview");
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(center->page(), "Overview");
}

TEST_F(CenterTest, PruneDropsOnlyVanishedWorkflowAndWorkspaceIds)
{
    // A workflow is kept while the library holds it.
    Recipe kept;
    // The library must hold the workflow before Center starts, or its id would count as vanished
    // and be pruned too.
    Pref::defaults().set("studio.recipes", QJsonDocument(QJsonArray{kept.toJson()}).toJson());
    const QString keep = kept.toolId();
    // Three cases: a workspace id with nothing behind it, the id of the kept workflow, and an id
    // from neither family. The last stays even though no feature has it, because pruning is
    // limited to workflow and workspace ids.
    Pref::set("bindings", QJsonDocument(QJsonObject{{"studio.workspace.6F1C", Chord{3, 256}.toJson()},
                                                    {keep, Chord{4, 256}.toJson()},
                                                    {"other.gone", Chord{5, 256}.toJson()}})
                              .toJson());
    // The vanished workflow is listed twice, and both copies have to go while the order of the
    // rest is kept.
    Pref::set("pinned", QStringList{"studio.recipe.GONE", "foo.bar", "studio.recipe.GONE", keep});
    build();
    center->start();

    EXPECT_EQ(center->bindings().saved().keys(), (QStringList{"other.gone", keep}));
    EXPECT_EQ(Pref::defaults().stringList("pinned"), (QStringList{"foo.bar", keep}));
}

TEST_F(CenterTest, PinsAddRemoveEveryCopyAndSwap)
{
    build();
    Pref::set("pinned", QStringList{"a.one", "b.two", "a.one"});
    // pin() is a switch: a.one is already pinned, so the call removes it, both copies at once. The
    // ids pinned next are absent and are appended at the end.
    center->pin("a.one");
    EXPECT_EQ(Pref::defaults().stringList("pinned"), QStringList{"b.two"});
    center->pin("c.three");
    center->pin("d.four");
    EXPECT_EQ(Pref::defaults().stringList("pinned"), (QStringList{"b.two", "c.three", "d.four"}));
    // The second argument is an offset, not a position. From index 0 an offset of 2 reaches index
    // 2, and the two entries trade places while c.three stays in the middle.
    center->movePin(0, 2);
    EXPECT_EQ(Pref::defaults().stringList("pinned"), (QStringList{"d.four", "c.three", "b.two"}));

    int writes = 0;
    auto observation = plat::NotificationCenter::local().observe(Pref::notification, [&](const QString&) { ++writes; });
    // The targets would be index -1 and, from index 2 with offset 1, index 3 in a list of three.
    // Both fall outside, so nothing may be written and no notification sent.
    center->movePin(0, -1);
    center->movePin(2, 1);
    EXPECT_EQ(writes, 0);
}

struct AppearanceCase {
    const char* name;
    // Without a value the setting is not written at all, and the registered default applies.
    std::optional<QString> stored;
    // Without a value no override is expected, so the app follows the system's appearance.
    std::optional<plat::Appearance::Mode> override;
};

void PrintTo(const AppearanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class CenterAppearance : public CenterTest, public ::testing::WithParamInterface<AppearanceCase> {};

TEST_P(CenterAppearance, FollowsTheSetting)
{
    build();
    if (GetParam().stored)
        Pref::set("appearance", *GetParam().stored);
    // Starts from a dark override, so the cases that expect none or light pass only if
    // appearance() really replaces it.
    plat::Appearance::shared().setOverride(plat::Appearance::Mode::dark);
    center->appearance();
    EXPECT_EQ(plat::Appearance::shared().override(), GetParam().override);
}

// Matching is exact and case-sensitive. "System" clears the override and "Dark" sets dark, while
// any other text tried here, including "dark" in lower case, falls through to light.
INSTANTIATE_TEST_SUITE_P(Values, CenterAppearance,
                         ::testing::Values(AppearanceCase{"registered_system", std::nullopt, std::nullopt},
                                           AppearanceCase{"system", QString("System"), std::nullopt},
                                           AppearanceCase{"dark", QString("Dark"), plat::Appearance::Mode::dark},
                                           AppearanceCase{"light", QString("Light"), plat::Appearance::Mode::light},
                                           AppearanceCase{"empty", QString(""), plat::Appearance::Mode::light},
                                           AppearanceCase{"other", QString("dark"), plat::Appearance::Mode::light}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
