/*
 * Drives a simulated Finder through an event tap and checks which keys and clicks are swallowed,
 * replaced or passed on. A test calls press or click: false means the event was taken, true means
 * it goes on to the application. Keys posted in its place are read with postedKeys, and the
 * simulated Finder acts on them, so windows, folders and selection can be checked as well. Part of
 * the work runs after the tap has returned, so tests advance plat::Clock or call
 * testsupport::settle before they look at such results.
 */
#include "FinderFixture.h"

#include "platform/Paths.h"
#include "platform/Pointer.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace findertest;
namespace Flag = plat::EventFlag;
using Type = plat::EventType;

namespace Key {
// macOS virtual key codes name a key's position on the keyboard and follow no letter order, so
// none can be worked out from its neighbour.
constexpr std::uint16_t q = 12, w = 13, t = 17, o = 31, leftBracket = 33, returnKey = 36, n = 45, deleteKey = 51,
                        escape = 53, f2 = 120, up = 126;
}
constexpr plat::EventFlags command = Flag::command;
using Posted = std::vector<std::pair<int, plat::EventFlags>>;

// The fixture has the same name as the class under test, so inside this namespace the constants of
// the real class must be reached as ::FinderBehaviours.
class FinderBehaviours : public FinderTapScene {
protected:
    void SetUp() override
    {
        FinderTapScene::SetUp();
        finder->select({sourceFile("a.txt")});
        // Drops whatever the set-up posted, so that postedKeys holds just the keys a test caused.
        sim().events().clearPosted();
    }
};

// What a key becomes in a file list, and that it passes untouched anywhere else.
struct KeyCase {
    const char* name;
    std::uint16_t key;
    plat::EventFlags flags;
    Posted posted;
};

class FinderOpenKeys : public FinderBehaviours, public ::testing::WithParamInterface<KeyCase> {};

// Two things are needed for a replacement: the original event is swallowed and the new key is
// posted. If the original passed as well, Finder would act twice.
TEST_P(FinderOpenKeys, BecomeFindersOwnShortcutInAFileList)
{
    EXPECT_FALSE(press(GetParam().key, GetParam().flags));
    EXPECT_EQ(postedKeys(), GetParam().posted);
}

// The posted list is read once at the end, after both presses, so a key posted in either state
// fails the test.
TEST_P(FinderOpenKeys, PassUnchangedInANameFieldOrASheet)
{
    finder->beginRename();
    EXPECT_TRUE(press(GetParam().key, GetParam().flags));
    finder->endRename();
    finder->openSheet();
    EXPECT_TRUE(press(GetParam().key, GetParam().flags));
    EXPECT_TRUE(postedKeys().empty());
}

// The third argument of press marks the event as an auto-repeat. It is swallowed and not passed
// on, since a held Return would otherwise reach Finder and start a rename.
TEST_P(FinderOpenKeys, AreSwallowedWithoutEffectWhenRepeated)
{
    EXPECT_FALSE(press(GetParam().key, GetParam().flags, true));
    EXPECT_TRUE(postedKeys().empty());
}

// Return and F2 end up crossed: plain Return posts Command-O, while F2 and Shift-Return post a
// bare Return, Finder's own key for renaming. Caps Lock sets alphaShift in the flags, and that bit
// must not make Return look like a modified key.
INSTANTIATE_TEST_SUITE_P(
    Keys, FinderOpenKeys,
    ::testing::Values(KeyCase{"ReturnOpens", Key::returnKey, 0, {{Key::o, command}}},
                      KeyCase{"ShiftReturnRenames", Key::returnKey, Flag::shift, {{Key::returnKey, 0}}},
                      KeyCase{"F2Renames", Key::f2, 0, {{Key::returnKey, 0}}},
                      KeyCase{"CapsLockDoesNotCount", Key::returnKey, Flag::alphaShift, {{Key::o, command}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the posted Command-O to its result: the window shows Source first, then the selected
// folder inside it.
TEST_F(FinderBehaviours, ReturnOpensTheSelectedFolderInFinder)
{
    const QString inner = folderWith(QStringLiteral("Source/Inner"), {});
    finder->setTarget(window, source);
    finder->select({inner});
    press(Key::returnKey);
    EXPECT_EQ(finder->currentFolder(), inner);
}

// Typing must stay cheap, so a letter without modifiers is let through before Finder is asked
// anything. The journal is cleared first because the calls of the set-up would count otherwise.
TEST_F(FinderBehaviours, PlainLettersPassWithoutAnyAccessibilityCall)
{
    sim().ax().clearJournal();
    for (const std::uint16_t key : {Key::q, Key::w, Key::t, Key::n})
        EXPECT_TRUE(press(key));
    EXPECT_TRUE(sim().ax().journal().empty());
}

// Without permission to automate Finder the shortcuts could not be carried out, so the keys go to
// Finder, which has its own meaning for them. The second on the clock gives a delayed action time
// to show itself in closedTabs.
TEST_F(FinderBehaviours, WindowKeysNeedAutomationOfFinder)
{
    authorized = false;
    EXPECT_TRUE(press(Key::w, command));
    EXPECT_TRUE(press(Key::q, command));
    EXPECT_TRUE(press(Key::n, Flag::alternate));
    plat::Clock::advance(1);
    EXPECT_TRUE(module.families().behaviours.closedTabs().isEmpty());
}

TEST_F(FinderBehaviours, ClosedFoldersReopenLastFirst)
{
    QStringList folders;
    for (const char* name : {"One", "Two", "Three"}) {
        folders.append(folderWith(QString::fromLatin1(name), {}));
        finder->openWindow(folders.back(), plat::SimFinder::View::list);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(press(Key::w, command));
        // The close is carried out after the key press has returned, so the clock must move before
        // the next press or the same window would still be in front.
        plat::Clock::advance(0.1);
    }
    ASSERT_EQ(finder->windows().size(), 1u) << "the source window is left";
    // Closed front first (Three, Two, One): reopened last-closed first.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(press(Key::t, command | Flag::shift));
        plat::Clock::advance(::FinderBehaviours::reopenDelay);
        EXPECT_EQ(finder->currentFolder(), folders[i]);
    }
    EXPECT_TRUE(press(Key::t, command | Flag::shift)) << "nothing left to reopen: Finder's own ⇧⌘T";
}

// The loop runs to the limit inclusive and so closes one folder more than the list holds. F0 drops
// out, F1 becomes the oldest at the front, and the newest is at the back.
TEST_F(FinderBehaviours, TheOldestClosedFolderIsForgottenPastTheLimit)
{
    QStringList folders;
    for (int i = 0; i <= ::FinderBehaviours::closedTabLimit; ++i) {
        folders.append(folderWith(QStringLiteral("F%1").arg(i), {}));
        finder->openWindow(folders.back(), plat::SimFinder::View::list);
        press(Key::w, command);
        plat::Clock::advance(0.05);
    }
    ASSERT_EQ(module.families().behaviours.closedTabs().size(), ::FinderBehaviours::closedTabLimit);
    // A closed folder is kept as a URL with a final slash, so the expected path needs one too;
    // QUrl would treat the two forms as different.
    EXPECT_EQ(module.families().behaviours.closedTabs().front(), QUrl::fromLocalFile(folders[1] + QLatin1Char('/')));
    EXPECT_EQ(module.families().behaviours.closedTabs().back(), QUrl::fromLocalFile(folders.back() + QLatin1Char('/')));
}

// The window meant by the key is fixed at the press. If another one has the focus when the close
// is due, nothing is closed, since the wrong window would go. The key itself is already swallowed
// by then.
TEST_F(FinderBehaviours, CommandWIsDroppedWhenAnotherWindowTookTheFocusMeanwhile)
{
    EXPECT_FALSE(press(Key::w, command));
    finder->openWindow(folderWith(QStringLiteral("Other"), {}), plat::SimFinder::View::list);
    plat::Clock::advance(0.1);
    EXPECT_EQ(finder->windows().size(), 2u);
    EXPECT_TRUE(module.families().behaviours.closedTabs().isEmpty());
}

TEST_F(FinderBehaviours, RepeatedKeysAreSwallowedWithoutEffectButEscapeRepeats)
{
    // With this setting Delete has an effect of its own, so a repeat that slipped through would be
    // seen as a missing a.txt.
    Pref::set(FinderKeys::deleteKey, QStringLiteral("Move to Trash"));
    // Posted stores a key as int, hence the cast back to the 16-bit code that press takes.
    for (const auto& [key, flags] :
         Posted{{Key::w, command}, {Key::q, command}, {Key::n, Flag::alternate}, {Key::deleteKey, 0}})
        EXPECT_FALSE(press(std::uint16_t(key), flags, true)) << key;
    plat::Clock::advance(1);
    EXPECT_TRUE(postedKeys().empty());
    EXPECT_EQ(finder->windows().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(sourceFile("a.txt")));

    // Escape may repeat, so holding it climbs one folder after another; a repeat posts Command-Up
    // like a first press.
    EXPECT_FALSE(press(Key::escape, 0, true));
    EXPECT_EQ(postedKeys(), (Posted{{Key::up, command}}));

    // Puts one folder on the closed list, then opens a window so that Finder has one in front
    // again. The size of 1 after the repeated key proves that the entry was not used up.
    press(Key::w, command);
    plat::Clock::advance(0.1);
    finder->openWindow(source);
    EXPECT_TRUE(press(Key::t, command | Flag::shift, true)) << "a repeated ⇧⌘T is Finder's";
    EXPECT_EQ(module.families().behaviours.closedTabs().size(), 1);
}

TEST_F(FinderBehaviours, OptionNMakesATextFileInTheFrontFolder)
{
    // The answer is queued before the key is pressed, because the dialog takes it as soon as it
    // opens.
    sim().dialogs().answerNext(QStringLiteral("Create")); // the name proposed
    EXPECT_FALSE(press(Key::n, Flag::alternate));
    plat::Clock::advance(1);
    testsupport::settle();
    // Three files are the scene's a.txt and b.txt plus the new one.
    EXPECT_EQ(QDir(source).entryList(QDir::Files).size(), 3);
}

// Finder is hidden instead of quit: the process must still be running after its windows are gone.
TEST_F(FinderBehaviours, CommandQClosesEveryWindowAndHidesFinder)
{
    EXPECT_FALSE(press(Key::q, command));
    plat::Clock::advance(1);
    EXPECT_TRUE(finder->windows().empty());
    EXPECT_TRUE(finder->app().isHidden());
    EXPECT_FALSE(finder->app().isTerminated());
}

// Under Default the key belongs to Finder and passes. Under Move to Trash it is replaced by
// Command-Delete, and the simulated Finder then takes the selected file away.
TEST_F(FinderBehaviours, DeleteFollowsItsSetting)
{
    EXPECT_TRUE(press(Key::deleteKey)) << "Default";
    Pref::set(FinderKeys::deleteKey, QStringLiteral("Move to Trash"));
    EXPECT_FALSE(press(Key::deleteKey));
    EXPECT_EQ(postedKeys(), (Posted{{Key::deleteKey, command}}));
    EXPECT_FALSE(QFileInfo::exists(sourceFile("a.txt")));
}

// Going back and selecting are two steps. Command-[ changes the folder at once, while the
// selection waits for selectBackDelay, as the parent has to be on show before an item in it can be
// selected.
TEST_F(FinderBehaviours, GoBackSelectsTheFolderLeftInItsParent)
{
    Pref::set(FinderKeys::deleteKey, QStringLiteral("Go back"));
    const QString inner = folderWith(QStringLiteral("Source/Inner"), {});
    finder->setTarget(window, inner);
    EXPECT_FALSE(press(Key::deleteKey));
    EXPECT_EQ(postedKeys(), (Posted{{Key::leftBracket, command}}));
    EXPECT_EQ(finder->currentFolder(), source);
    plat::Clock::advance(::FinderBehaviours::selectBackDelay);
    EXPECT_EQ(finder->selection(), QStringList{inner});
}

TEST_F(FinderBehaviours, GoBackOutOfDownloadsSelectsNothing)
{
    Pref::set(FinderKeys::deleteKey, QStringLiteral("Go back"));
    // The odd spelling shows that the name is compared without regard to letter case.
    const QString downloads = folderWith(QStringLiteral("Source/dOWNLOADS"), {});
    finder->setTarget(window, downloads);
    EXPECT_FALSE(press(Key::deleteKey));
    // Going back still works here; just the selection step is left out. The wait gives a late
    // selection time to appear.
    plat::Clock::advance(1);
    EXPECT_EQ(finder->currentFolder(), source);
    EXPECT_TRUE(finder->selection().isEmpty());
}

TEST_F(FinderBehaviours, EscapeGoesUpUnlessQuickLookOrAButtonIsInTheWay)
{
    // With nothing in the way Escape moves from the source folder to its parent, the root of the
    // test files.
    EXPECT_FALSE(press(Key::escape));
    EXPECT_EQ(finder->currentFolder(), fx::root());

    finder->setTarget(window, source);
    finder->showQuickLook();
    // The first Escape has posted a key, which would spoil the empty lists expected below.
    sim().events().clearPosted();
    EXPECT_TRUE(press(Key::escape)) << "Escape closes Quick Look";
    EXPECT_TRUE(postedKeys().empty());

    // No release follows this press, so the left button counts as held for the next key, as in the
    // middle of a drag.
    click(Type::leftMouseDown, {600, 400});
    EXPECT_TRUE(press(Key::escape)) << "a button held down";
    EXPECT_TRUE(postedKeys().empty());
}

// A swallowed press must take its release with it, or Finder would get a release without a press.
// suppressUp holds that debt: it is back to false after one release, and the next release passes.
// On a file the middle click is left alone, press and release alike.
TEST_F(FinderBehaviours, AMiddleClickOnTheSidebarBecomesACommandClickAndItsReleaseIsSwallowed)
{
    const QPointF documents = plat::SimFinder::centre(finder->sidebarRow(QStringLiteral("Documents")));
    EXPECT_FALSE(click(Type::otherMouseDown, documents, 0, 2));
    EXPECT_FALSE(click(Type::otherMouseUp, documents, 0, 2));
    EXPECT_FALSE(module.families().behaviours.suppressUp());
    ASSERT_EQ(finder->windows().size(), 2u) << "the place opened in a new tab";
    EXPECT_EQ(finder->currentFolder(), plat::Paths::documents());
    EXPECT_TRUE(click(Type::otherMouseUp, documents, 0, 2)) << "only the one release";

    const QPointF item = plat::SimFinder::centre(finder->itemNode(sourceFile("b.txt")));
    EXPECT_TRUE(click(Type::otherMouseDown, item, 0, 2));
    EXPECT_TRUE(click(Type::otherMouseUp, item, 0, 2));
}

TEST_F(FinderBehaviours, OptionRightClickTakesTheClickOnlyOnASelectedItem)
{
    const QPointF selected = plat::SimFinder::centre(finder->itemNode(sourceFile("a.txt")));
    const QPointF other = plat::SimFinder::centre(finder->itemNode(sourceFile("b.txt")));
    // The menu opens at the pointer, not at the point carried by the event, so the pointer has to
    // be moved there first.
    plat::Pointer::warp(selected);
    EXPECT_FALSE(click(Type::rightMouseDown, selected, Flag::alternate, 1)) << "Finder's own menu stays shut";
    EXPECT_TRUE(sim().dialogs().menus().empty()) << "the menu opens once the tap has returned";
    testsupport::settle();
    ASSERT_EQ(sim().dialogs().menus().size(), 1u);
    EXPECT_EQ(sim().dialogs().menus().front().menu.items().front().title, QStringLiteral("Selected · a.txt"));
    EXPECT_EQ(sim().dialogs().menus().front().position, selected.toPoint()) << "at the pointer";

    // Four right clicks that must reach Finder: no Option, an item not selected, empty space, and
    // no permission for automation. The menu count stays at the one opened above.
    EXPECT_TRUE(click(Type::rightMouseDown, selected, 0, 1)) << "without Option";
    EXPECT_TRUE(click(Type::rightMouseDown, other, Flag::alternate, 1)) << "an item not selected";
    EXPECT_TRUE(click(Type::rightMouseDown, {1500, 900}, Flag::alternate, 1)) << "empty space";
    authorized = false;
    EXPECT_TRUE(click(Type::rightMouseDown, selected, Flag::alternate, 1));
    testsupport::settle();
    EXPECT_EQ(sim().dialogs().menus().size(), 1u);
}

// The selection is looked at twice: at the click, which is swallowed because a.txt is selected,
// and again when the menu is due. By then b.txt is selected, and a menu for a.txt would act on the
// wrong file.
TEST_F(FinderBehaviours, TheMenuStaysShutWhenTheSelectionChangedBeforeItsTurn)
{
    const QPointF selected = plat::SimFinder::centre(finder->itemNode(sourceFile("a.txt")));
    EXPECT_FALSE(click(Type::rightMouseDown, selected, Flag::alternate, 1));
    finder->select({sourceFile("b.txt")});
    testsupport::settle();
    EXPECT_TRUE(sim().dialogs().menus().empty());
}

TEST_F(FinderBehaviours, OtherApplicationsSeeEveryKeyUntouched)
{
    // Another application has to be in front, since that is what decides whether the keys are
    // handled; Finder keeps running behind it.
    sim().workspace().install("com.apple.TextEdit", "TextEdit");
    sim().workspace().bringToFront(sim().workspace().launch("com.apple.TextEdit", "TextEdit"));
    for (const std::uint16_t key : {Key::returnKey, Key::escape, Key::f2})
        EXPECT_TRUE(press(key));
    EXPECT_TRUE(press(Key::w, command));
}

// A Finder that never answers costs each event one short wait, and the tap keeps working.
TEST_F(FinderBehaviours, AHangingFinderCostsEachEventOneShortWait)
{
    // Gives Delete a meaning that depends on Finder's state, so that this key has to ask Finder as
    // well.
    Pref::set(FinderKeys::deleteKey, QStringLiteral("Go back"));
    const QPointF row = plat::SimFinder::centre(finder->sidebarRow(QStringLiteral("Documents")));
    const QPointF item = plat::SimFinder::centre(finder->itemNode(sourceFile("a.txt")));
    // The two positions are worked out above while Finder still answers; from here on its
    // accessibility calls run into the time-out.
    sim().ax().setLatency(finder->app().pid(), plat::SimAX::unresponsive);
    sim().ax().clearJournal();
    // When Finder's state can't be learned, the events pass on unchanged. Swallowing them would
    // leave the user with dead keys for as long as Finder hangs.
    for (const auto& [key, flags] :
         Posted{{Key::returnKey, 0}, {Key::w, command}, {Key::escape, 0}, {Key::deleteKey, 0}})
        EXPECT_TRUE(press(std::uint16_t(key), flags)) << key;
    EXPECT_TRUE(click(Type::otherMouseDown, row, 0, 2));
    EXPECT_TRUE(click(Type::rightMouseDown, item, Flag::alternate, 1));
    // The bound leaves a little room over the 0.035 that FinderBridgeTest.cpp expects for the
    // longest single call.
    EXPECT_LE(sim().ax().longestBlock(), 0.045);
    EXPECT_DOUBLE_EQ(plat::AX::systemWide().messagingTimeout(), plat::AX::defaultTimeout)
        << "the system-wide time-out is everyone's: it is put back";
    // macOS switches off an event tap whose callback takes too long, which is why the waits must
    // stay short.
    EXPECT_TRUE(router.isTapEnabled());
}

} // namespace
