/*
 * Drives a FinderModule against the simulated platform and checks what reaches it. The first group
 * stores settings, builds a module and compares the event types it asks for. The other tests share
 * a fixture whose module they start, run by id or tell of a changed setting, after queueing the
 * answers that the coming alerts and panels will take. Some effects come after a delay, so those
 * tests move the simulated clock before looking. Alerts, panels, scripts and revealed paths are
 * read from the simulator's records, and choices from the stored preferences.
 */
#include "FinderFixture.h"

#include "app/Pref.h"
#include "finder/FinderKeys.h"
#include "finder/FinderServices.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"

#include <QDir>

namespace {

using namespace findertest;
using plat::EventType;
using plat::SimFinder;

// eventTypes: which settings switch on which event types.
struct TypesCase {
    const char* name;
    QVariantMap settings;
    std::vector<EventType> types;
};

class FinderModuleEventTypes : public ::testing::TestWithParam<TypesCase> {};

// The module is not started here, so the types have to follow from the stored settings alone. The
// vectors are compared in order, which makes the order of the types part of what is checked.
TEST_P(FinderModuleEventTypes, FollowTheSettings)
{
    for (const auto& [key, value] : GetParam().settings.asKeyValueRange())
        Pref::set(key, value);
    FinderModule module;
    EXPECT_EQ(module.eventTypes(), GetParam().types);
}

// In the last case both cut and autoWidth want keyDown, yet it is listed once. Opening on focus
// and automatic opening add no type at all, since they do not work from mouse or key events.
INSTANTIATE_TEST_SUITE_P(
    Settings, FinderModuleEventTypes,
    ::testing::Values(
        TypesCase{"allOff", {{"finder.delete", "Default"}}, {}},
        TypesCase{"deleteGoesBack", {{"finder.delete", "Go back"}}, {EventType::keyDown}},
        TypesCase{"deleteTrashes", {{"finder.delete", "Move to Trash"}}, {EventType::keyDown}},
        TypesCase{"autoWidth", {{"finder.autoWidth", true}}, {EventType::keyDown, EventType::leftMouseUp}},
        TypesCase{"middle", {{"finder.middle", true}}, {EventType::otherMouseDown, EventType::otherMouseUp}},
        TypesCase{"menu", {{"finder.menu", true}}, {EventType::rightMouseDown}},
        TypesCase{"escape", {{"finder.escape", true}}, {EventType::keyDown}},
        TypesCase{"autoOpenAlone", {{"finder.autoOpen", true}, {"finder.newOnFocus", true}}, {}},
        TypesCase{"everything",
                  {{"finder.cut", true}, {"finder.menu", true}, {"finder.middle", true}, {"finder.autoWidth", true}},
                  {EventType::keyDown, EventType::leftMouseUp, EventType::rightMouseDown, EventType::otherMouseDown,
                   EventType::otherMouseUp}}),
    [](const ::testing::TestParamInfo<TypesCase>& info) { return std::string(info.param.name); });

class FinderModuleTest : public FinderScene {
protected:
    // Runs after every test here, so stop() has to tolerate a module that was never started and
    // one that has been stopped already.
    void TearDown() override { module.stop(); }

    // The alerts shown so far, as "message: informative".
    static QStringList alerts()
    {
        QStringList shown;
        for (const auto& alert : plat::Sim::instance().dialogs().shown())
            shown.append(alert.alert.messageText + QStringLiteral(": ") + alert.alert.informativeText);
        return shown;
    }

    FinderModule module;
};

// The same request is sent three times, so the difference in the answers comes from start and stop
// alone. Starting also asks once for the list of services to be refreshed.
TEST_F(FinderModuleTest, ServesTheServicesEntriesOnlyBetweenStartAndStop)
{
    auto& services = plat::Sim::instance().services();
    const std::vector<plat::Pasteboard::Item> items{{{QStringLiteral("public.file-url"), "file:///a.txt"}}};
    EXPECT_FALSE(services.send(FinderServices::filesMessage, QStringLiteral("files.path"), items).served);
    module.start();
    EXPECT_TRUE(services.send(FinderServices::filesMessage, QStringLiteral("files.path"), items).served);
    EXPECT_EQ(services.refreshes(), 1);
    module.stop();
    EXPECT_FALSE(services.send(FinderServices::filesMessage, QStringLiteral("files.path"), items).served);
}

TEST_F(FinderModuleTest, OpensAWindowWhenFinderBecomesActiveWithNone)
{
    Pref::set(FinderKeys::newOnFocus, true);
    module.finderAuthorized = [] { return true; };
    // The module has to be started before Finder is brought forward, or it would not notice the
    // activation.
    module.start();
    auto& workspace = plat::Sim::instance().workspace();
    // Another app goes in front first, so that the next line is a real change to Finder.
    workspace.bringToFront(plat::Workspace::shared().current());
    workspace.bringToFront(finder->app());
    // Stops just short of the delay, where no window may exist yet; the remaining hundredth of a
    // second brings it.
    plat::Clock::advance(FinderModule::activationDelay - 0.01);
    EXPECT_TRUE(finder->windows().empty());
    plat::Clock::advance(0.01);
    EXPECT_EQ(finder->windows().size(), 1u);
}

// Opening a window needs the setting, the permission and a running module. Each case takes away
// one of the three and leaves the other two in place.
struct ActivationCase {
    const char* name;
    bool setting;
    bool authorized;
    // False means started and then stopped, which checks that stopping ends the watch on
    // activations.
    bool started;
};

class FinderModuleActivation : public FinderModuleTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(FinderModuleActivation, LeavesFinderAloneOtherwise)
{
    Pref::set(FinderKeys::newOnFocus, GetParam().setting);
    const bool authorized = GetParam().authorized;
    module.finderAuthorized = [authorized] { return authorized; };
    module.start();
    if (!GetParam().started)
        module.stop();
    auto& workspace = plat::Sim::instance().workspace();
    workspace.bringToFront(plat::Workspace::shared().current());
    workspace.bringToFront(finder->app());
    plat::Clock::advance(1);
    EXPECT_TRUE(finder->windows().empty());
    // Finder must not be sent a script either, so the conditions are checked before it is asked
    // about its windows.
    EXPECT_TRUE(plat::Sim::instance().appleScript().sent().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FinderModuleActivation,
                         ::testing::Values(ActivationCase{"settingOff", false, true, true},
                                           ActivationCase{"notAuthorized", true, false, true},
                                           ActivationCase{"stopped", true, true, false}),
                         [](const ::testing::TestParamInfo<ActivationCase>& info) {
                             return std::string(info.param.name);
                         });

// Each run finds the earlier names taken and adds one more blank character, giving names of length
// 1, 2 and 3. Every run reveals the folder it has just made, which is why the third entry holds
// the longest name.
TEST_F(FinderModuleTest, SpacerRunThreeTimesMakesOneTwoAndThreeBlankPatterns)
{
    const QString sidebar = plat::Paths::applicationSupport() + QStringLiteral("/Quorvantelis/Sidebar");
    for (int i = 0; i < 3; ++i)
        module.run(FinderKeys::spacer);
    // U+2800 is the Braille pattern without dots. It shows as nothing but is a real character, so
    // the folder has a valid name that looks empty.
    const QString blank(QChar(0x2800));
    EXPECT_EQ(fx::names(sidebar), (QStringList{blank, blank + blank, blank + blank + blank}));
    const auto& revealed = plat::Sim::instance().workspace().revealed();
    ASSERT_EQ(revealed.size(), 3u);
    EXPECT_EQ(revealed[2], QStringList{sidebar + QLatin1Char('/') + blank + blank + blank});
    EXPECT_TRUE(alerts().isEmpty());
}

// The name is taken by a file this time, not by an earlier spacer. Its content has to survive, and
// the folder gets the two-character name instead.
TEST_F(FinderModuleTest, SpacerKeepsAnItemInTheWayAndTakesTheNextName)
{
    const QString sidebar = plat::Paths::applicationSupport() + QStringLiteral("/Quorvantelis/Sidebar");
    const QString blank(QChar(0x2800));
    fx::write(sidebar + QLatin1Char('/') + blank, "mine");
    module.run(FinderKeys::spacer);
    EXPECT_EQ(fx::read(sidebar + QLatin1Char('/') + blank), QByteArray("mine"));
    EXPECT_EQ(fx::kind(sidebar + QLatin1Char('/') + blank + blank), QStringLiteral("folder"));
}

TEST_F(FinderModuleTest, ShowHidesAnActiveFinder)
{
    plat::Sim::instance().workspace().bringToFront(finder->app());
    module.run(FinderKeys::show);
    // Hiding is a request that the simulated workspace carries out after a delay, so the state is
    // read once that has passed.
    plat::Clock::advance(plat::SimWorkspace::requestDelay);
    EXPECT_TRUE(finder->app().isHidden());
}

// The same id that hides an active Finder brings a background one forward. There was no window
// before, so the single window was opened by the run.
TEST_F(FinderModuleTest, ShowBringsABackgroundFinderForwardWithAWindow)
{
    plat::Sim::instance().workspace().bringToFront(plat::Workspace::shared().current());
    module.run(FinderKeys::show);
    EXPECT_TRUE(finder->app().isActive());
    EXPECT_EQ(finder->windows().size(), 1u);
}

// The refusal comes from the simulated privacy setting. The module's own callback is left unset,
// and the run gets as far as the alert without it.
TEST_F(FinderModuleTest, ShowWithoutAutomationShowsTheFinderAlert)
{
    plat::Sim::instance().workspace().bringToFront(plat::Workspace::shared().current());
    allow(plat::SimPrivacy::Automation::denied);
    module.run(FinderKeys::show);
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("Finder: ") + automationMessage});
}

// One id for each prefix covers both the Finder rows and the file tasks. The clock moves on so
// that a delayed effect would have a chance to show.
TEST_F(FinderModuleTest, AnUnknownIdDoesNothing)
{
    module.run(QStringLiteral("finder.nothing"));
    module.run(QStringLiteral("files.nothing"));
    plat::Clock::advance(1);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_TRUE(plat::Sim::instance().dialogs().openPanels().empty());
    EXPECT_TRUE(plat::Sim::instance().appleScript().sent().isEmpty());
}

// A stored path that is not absolute counts as no choice yet, so the alert offering to change or
// reset it is skipped and the panel opens directly. The app picked there replaces the stored
// value.
TEST_F(FinderModuleTest, AnEditorPathThatIsNotAbsoluteGoesStraightToThePanel)
{
    Pref::set(FinderKeys::editor, QStringLiteral("Editor.app"));
    const QString editor = plat::Paths::applications() + QStringLiteral("/Editor.app");
    plat::Sim::instance().dialogs().chooseNext({editor});
    module.run(FinderKeys::editor);
    EXPECT_TRUE(alerts().isEmpty());
    const auto& panels = plat::Sim::instance().dialogs().openPanels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].message, QStringLiteral("Text editor"));
    EXPECT_EQ(panels[0].contentTypes, QStringList{plat::applicationBundle});
    EXPECT_FALSE(panels[0].folders);
    EXPECT_EQ(Pref::defaults().string(FinderKeys::editor), editor);
}

TEST_F(FinderModuleTest, ResetToDefaultStoresTheEmptyString)
{
    Pref::set(FinderKeys::terminal, QStringLiteral("/Applications/Term.app"));
    // An answer names the button to press and, where needed, the entry to select in the pop-up.
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Continue"), QStringLiteral("Reset to default"));
    module.run(FinderKeys::terminal);
    // Resetting writes a value instead of removing the key, so the setting still counts as stored.
    EXPECT_TRUE(Pref::defaults().isStored(FinderKeys::terminal));
    EXPECT_EQ(Pref::defaults().object(FinderKeys::terminal), QVariant(QString()));
    EXPECT_TRUE(plat::Sim::instance().dialogs().openPanels().empty());
}

// With an absolute path stored, the alert comes first and offers to change or reset it. Cancel
// leaves the path as it was.
TEST_F(FinderModuleTest, CancellingTheChangeAlertKeepsThePath)
{
    Pref::set(FinderKeys::templates, QStringLiteral("/Templates"));
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Cancel"));
    module.run(FinderKeys::templates);
    EXPECT_EQ(Pref::defaults().string(FinderKeys::templates), QStringLiteral("/Templates"));
    const auto& shown = plat::Sim::instance().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.popUp->items, (QStringList{"Change…", "Reset to default"}));
    EXPECT_EQ(shown[0].alert.popUp->size, QSizeF(380, 26));
}

TEST_F(FinderModuleTest, AddingAStoredFavoriteKeepsTheListButStillWritesIt)
{
    const QString work = folderWith(QStringLiteral("Work"), {});
    const QString other = folderWith(QStringLiteral("Other"), {});
    Pref::set(FinderKeys::favorites, QStringList{work});
    int writes = 0;
    // Counts the notifications for the favourites key alone. It is set up after the first
    // Pref::set above, so that write is not included.
    const auto observation = plat::NotificationCenter::local().observe(
        Pref::notification, [&](const QVariant& key) { writes += key.toString() == FinderKeys::favorites; });
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Continue"), QStringLiteral("Add folders…"));
    // The panel returns one folder that is stored already and another one twice. The list grows
    // from one path to two, and the whole choice is stored in a single write.
    plat::Sim::instance().dialogs().chooseNext({work, other, other});
    module.run(FinderKeys::favorites);
    EXPECT_EQ(Pref::defaults().stringList(FinderKeys::favorites), (QStringList{work, other}));
    EXPECT_EQ(writes, 1);

    // The pop-up has a removal entry made from the full path, so two favourites with the same
    // folder name remain distinguishable.
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Continue"), QStringLiteral("Remove ") + work);
    module.run(FinderKeys::favorites);
    EXPECT_EQ(Pref::defaults().stringList(FinderKeys::favorites), QStringList{other});
}

// The chosen folder lies inside Downloads and is not Downloads itself, which shows that the check
// covers what is below it. One refused folder is enough to leave the list unchanged.
TEST_F(FinderModuleTest, AFavoriteInsideDownloadsFailsAndKeepsTheList)
{
    const QString work = folderWith(QStringLiteral("Work"), {});
    const QString downloads = folderWith(QStringLiteral("Downloads"), {QStringLiteral("Inner/")});
    Pref::set(FinderKeys::favorites, QStringList{work});
    plat::Sim::instance().dialogs().answerNext(QStringLiteral("Continue"), QStringLiteral("Add folders…"));
    plat::Sim::instance().dialogs().chooseNext({work, downloads + QStringLiteral("/Inner")});
    module.run(FinderKeys::favorites);
    EXPECT_EQ(Pref::defaults().stringList(FinderKeys::favorites), QStringList{work});
    // Takes the last alert, because the one offering to add folders has been recorded before it.
    EXPECT_EQ(alerts().last(), QStringLiteral("Finder: ") + scopeMessage);
}

TEST_F(FinderModuleTest, ChooseChecksEveryItemItReturns)
{
    const QString work = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    plat::Sim::instance().dialogs().chooseNext({work + "/b.txt", work + "/a.txt"});
    const auto chosen = FinderPrompts().choose(QStringLiteral("Pick"), FinderPrompts::Choose::yes,
                                               FinderPrompts::Choose::no, FinderPrompts::Choose::yes);
    // The items come back in the panel's order, b before a, and are not sorted.
    EXPECT_EQ(paths(chosen), (QStringList{work + "/b.txt", work + "/a.txt"}));

    const QString linked = fx::root() + QStringLiteral("/link");
    // The link's own path looks harmless; its target is named in lower case. The check therefore
    // has to follow links and ignore case when it compares folder names.
    fx::link(linked, folderWith(QStringLiteral("downloads"), {}));
    plat::Sim::instance().dialogs().chooseNext({work + "/a.txt", linked});
    EXPECT_EQ(refusal([] {
                  FinderPrompts().choose(QStringLiteral("Pick"), FinderPrompts::Choose::yes, FinderPrompts::Choose::yes,
                                         FinderPrompts::Choose::yes);
              }),
              scopeMessage);
    // A cancelled panel gives an empty list and no refusal, so callers can tell it from a choice
    // that was turned down.
    plat::Sim::instance().dialogs().cancelNextPanel();
    EXPECT_TRUE(FinderPrompts()
                    .choose(QStringLiteral("Pick"), FinderPrompts::Choose::yes, FinderPrompts::Choose::no,
                            FinderPrompts::Choose::no)
                    .isEmpty());
}

// Changing a setting clears just the state that belongs to it: reopen forgets the closed tabs, cut
// forgets the cut, and open touches neither. The calls pass the key alone, without a change to the
// stored value.
TEST_F(FinderModuleTest, SwitchingTheBehavioursForgetsTheirState)
{
    module.families().behaviours.remember(QUrl::fromLocalFile(QStringLiteral("/a")));
    // The second field is the origin, checked below; the other two stay unset.
    module.families().cutKeys.setCut(FinderCut{std::nullopt, 4, std::nullopt});
    module.changed(FinderKeys::open);
    EXPECT_EQ(module.families().behaviours.closedTabs().size(), 1);
    module.changed(FinderKeys::reopen);
    EXPECT_TRUE(module.families().behaviours.closedTabs().isEmpty());
    EXPECT_EQ(module.families().cutKeys.cut().origin, 4);
    module.changed(FinderKeys::cut);
    EXPECT_EQ(module.families().cutKeys.cut(), FinderCut{});
}

// The remembered state sits in three different objects, and stop() has to clear each of them, or a
// later start would go on with old files, tabs or a stale cut.
TEST_F(FinderModuleTest, StopForgetsHeldFilesTabsAndTheCut)
{
    module.start();
    module.families().organize.hold({QUrl::fromLocalFile(QStringLiteral("/a"))});
    module.families().behaviours.remember(QUrl::fromLocalFile(QStringLiteral("/b")));
    module.families().cutKeys.setCut(FinderCut{QUuid::createUuid(), std::nullopt, std::nullopt});
    module.stop();
    EXPECT_TRUE(module.families().organize.heldFiles().isEmpty());
    EXPECT_TRUE(module.families().behaviours.closedTabs().isEmpty());
    EXPECT_EQ(module.families().cutKeys.cut(), FinderCut{});
}

} // namespace
