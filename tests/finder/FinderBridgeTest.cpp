/*
 * Checks FinderBridge, which talks to Finder in two ways: AppleScript for the selection, the
 * current folder and window commands, and accessibility calls for what has the focus or lies under
 * a point. The script tests read what was sent, or set an answer for an exact script source, and
 * use refusal to get the message of the error a call throws. The accessibility tests change the
 * simulated Finder and ask the bridge again. Results are also held to a scope rule that refuses
 * items in a Downloads folder.
 */
#include "FinderFixture.h"

#include "platform/AX.h"
#include "platform/Clock.h"
#include "support/Mutator.h"

#include <QDir>

namespace {

using namespace findertest;
using plat::SimFinder;
namespace A = plat::AX::Attribute;

// At namespace scope so that the lambdas in the case tables can use it without a capture. One
// const object serves the tests, so it must not carry state from one to the next.
const ::FinderBridge bridge;

// From here on the plain name means this fixture; the class under test has to be written
// ::FinderBridge.
class FinderBridge : public FinderScene {};

// A plain TEST without the scene, which would bring a running Finder. The second check also shows
// that an earlier "not running" is not remembered.
TEST(FinderBridgeWithoutFinder, FindsNoFinderWhenItDoesNotRun)
{
    EXPECT_FALSE(bridge.finder().has_value());
    plat::Sim::instance().workspace().launch(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    EXPECT_TRUE(bridge.finder().has_value());
}

// The caller gives bare statements and the bridge adds the tell block, addressing Finder by bundle
// identifier.
TEST_F(FinderBridge, SendsTheStatementsInATellBlockToFinder)
{
    bridge.script(QStringLiteral("close every Finder window"));
    EXPECT_EQ(plat::Sim::instance().appleScript().sent().back(),
              QStringLiteral("tell application id \"com.apple.finder\"\nclose every Finder window\nend tell"));
}

// The call is run inside refusal, which turns the expected error into its message.
struct ScriptCase {
    const char* name;
    std::function<void()> call;
};

class FinderBridgeAutomation : public FinderScene, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(FinderBridgeAutomation, EveryScriptIsRefusedWithTheAutomationMessage)
{
    allow(plat::SimPrivacy::Automation::denied);
    // With a window and a file in place, a missing window can't be the cause of the refusal.
    finder->openWindow(folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")}));
    EXPECT_EQ(refusal(GetParam().call), automationMessage);
}

// The last case sends a statement that has nothing to do with windows or files, to show that the
// refusal does not depend on what the script says.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FinderBridgeAutomation,
    ::testing::Values(ScriptCase{"selection", [] { bridge.selection(); }},
                      ScriptCase{"currentFolder", [] { bridge.currentFolder(); }},
                      ScriptCase{"closeWindows", [] { bridge.script(QStringLiteral("close every Finder window")); }},
                      ScriptCase{"unknownStatement", [] { bridge.script(QStringLiteral("beep")); }}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The first call brings up the prompt, which is answered with deny. The second gets the same
// message without a new prompt, so the list of prompts holds Finder once.
TEST_F(FinderBridge, AnUndecidedAutomationAsksOnceAndKeepsTheAnswer)
{
    allow(plat::SimPrivacy::Automation::notDetermined);
    plat::Sim::instance().privacy().setPromptAnswer(SimFinder::bundleId, plat::SimPrivacy::PromptAnswer::deny);
    EXPECT_EQ(refusal([] { bridge.selection(); }), automationMessage);
    EXPECT_EQ(refusal([] { bridge.selection(); }), automationMessage);
    EXPECT_EQ(plat::Sim::instance().privacy().prompts(), QStringList{SimFinder::bundleId});
}

TEST_F(FinderBridge, OtherFailuresCarryFinderMessageOrTheGenericOne)
{
    // No Finder window is open, so the script fails in Finder, and its own words must come through
    // unchanged, curly apostrophe included.
    EXPECT_EQ(refusal([] {
                  bridge.script(QStringLiteral("set target of front Finder window to (POSIX file "
                                               "\"/nowhere\" as alias)"));
              }),
              QStringLiteral("Can’t get Finder window 1."));
    // A failure with a number but no text. An empty message would tell the user nothing, so the
    // bridge puts in its generic sentence.
    plat::AppleScript::Result silent;
    silent.errorNumber = -10000;
    // Answers are looked up by the full script source. It is built with AppleScript::tell here,
    // because the bridge wraps the statement before sending it.
    plat::Sim::instance().appleScript().answer(plat::AppleScript::tell(SimFinder::bundleId, QStringLiteral("beep")),
                                               silent);
    EXPECT_EQ(refusal([] { bridge.script(QStringLiteral("beep")); }),
              QStringLiteral("Finder couldn't complete that action."));
}

TEST_F(FinderBridge, SelectionComesInFinderSelectionOrder)
{
    const QString folder = folderWith(QStringLiteral("Work"),
                                      {QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("Inner/")});
    finder->openWindow(folder, SimFinder::View::list);
    // This order is neither alphabetical nor the order in which the items were created, so a
    // sorted or re-read list would fail.
    const QStringList picked{folder + "/b.txt", folder + "/Inner", folder + "/a.txt"};
    finder->select(picked);

    const QList<QUrl> urls = bridge.selection();
    ASSERT_EQ(urls.size(), 3);
    EXPECT_EQ(urls[0].toLocalFile(), folder + "/b.txt");
    EXPECT_EQ(QDir::cleanPath(urls[1].toLocalFile()), folder + "/Inner"); // a folder's POSIX path ends with "/"
    EXPECT_EQ(urls[2].toLocalFile(), folder + "/a.txt");
}

// No selection is a normal state: an empty list comes back and no error is thrown.
TEST_F(FinderBridge, AnEmptySelectionGivesNoItems)
{
    finder->openWindow(folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")}));
    EXPECT_TRUE(bridge.selection().isEmpty());
}

// One item out of scope refuses the whole selection. Returning just a.txt would let an action run
// on fewer items than the user picked.
TEST_F(FinderBridge, ASelectionInsideALowerCaseDownloadsFolderIsRefusedWhole)
{
    const QString inside = folderWith(QStringLiteral("downloads"), {QStringLiteral("x.zip")});
    const QString outside = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")});
    finder->openWindow(outside);
    finder->select({outside + "/a.txt", inside + "/x.zip"});
    EXPECT_EQ(refusal([] { bridge.selection(); }), scopeMessage);
}

// The scope check goes by the path of the link and does not follow it. The link in Work is
// accepted, and its own path is returned, though its target is in Downloads.
TEST_F(FinderBridge, ALinkIntoDownloadsCountsWhereItSits)
{
    const QString downloads = folderWith(QStringLiteral("Downloads"), {QStringLiteral("x.zip")});
    const QString folder = folderWith(QStringLiteral("Work"), {});
    fx::link(folder + "/x link", downloads + "/x.zip");
    finder->openWindow(folder);
    finder->select({folder + "/x link"});
    EXPECT_EQ(paths(bridge.selection()), QStringList{folder + "/x link"});
}

TEST_F(FinderBridge, ItemsWithoutAPathAreSkipped)
{
    // Sends the real selection script once so that its source can be read back and given a made-up
    // answer.
    bridge.selection(); // learns the exact source
    const QString source = plat::Sim::instance().appleScript().sent().back();
    plat::AppleScript::Result answer;
    // A null value and a number stand between two paths. QVariant would turn 42 into the text
    // "42", so the type has to be checked before the conversion.
    answer.list = QVariantList{QStringLiteral("/a/one.txt"), QVariant(), QVariant(42), QStringLiteral("/a/two.txt")};
    plat::Sim::instance().appleScript().answer(source, answer);
    EXPECT_EQ(paths(bridge.selection()), (QStringList{"/a/one.txt", "/a/two.txt"}));
}

TEST_F(FinderBridge, CurrentFolderIsTheFrontWindowsOrTheDesktop)
{
    // With no window open the desktop takes the place of a folder. cleanPath removes the final
    // slash that a folder's path may have.
    EXPECT_EQ(QDir::cleanPath(bridge.currentFolder().toLocalFile()), finder->desktop());
    const QString work = folderWith(QStringLiteral("Work"), {});
    finder->openWindow(work);
    EXPECT_EQ(QDir::cleanPath(bridge.currentFolder().toLocalFile()), work);
}

// An empty path opens a window that shows no folder. The desktop is not used as a fallback here,
// since a window does exist; Finder's error is passed on.
TEST_F(FinderBridge, CurrentFolderPassesOnFinderErrorForAPlaceWithoutAFolder)
{
    finder->openWindow(QString());
    EXPECT_EQ(refusal([] { bridge.currentFolder(); }),
              QStringLiteral("Can’t make target of Finder window 1 into type alias."));
}

// The scope rule covers the current folder too, not just selected items, and again ignores letter
// case.
TEST_F(FinderBridge, CurrentFolderRefusesAFolderOutOfScope)
{
    finder->openWindow(folderWith(QStringLiteral("DOWNLOADS"), {}));
    EXPECT_EQ(refusal([] { bridge.currentFolder(); }), scopeMessage);
}

// A value of another type than the one asked for gives none, just as a missing attribute does. No
// window is open, so the last line also shows that an empty list counts as a value.
TEST_F(FinderBridge, AxValueGivesNoneForMissingOrOtherTypes)
{
    const auto app = application();
    EXPECT_EQ(::FinderBridge::axValue<QString>(app, A::role), QStringLiteral("AXApplication"));
    EXPECT_FALSE(::FinderBridge::axValue<QString>(app, QStringLiteral("AXNothing")));
    EXPECT_FALSE(::FinderBridge::axValue<plat::AXElement>(app, A::role));
    EXPECT_FALSE(::FinderBridge::axValue<QString>(app, A::windows));
    EXPECT_TRUE(::FinderBridge::axValue<std::vector<plat::AXElement>>(app, A::windows));
}

TEST_F(FinderBridge, BrowsingOnlyWithTheFocusOnFilesInAStandardWindowWithoutSheet)
{
    const QString folder = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")});
    // Without a window there is no focus on files, which must give a plain false and no error.
    EXPECT_FALSE(bridge.browsing(application())); // no window: nothing focused
    finder->openWindow(folder, SimFinder::View::list);
    EXPECT_TRUE(bridge.browsing(application()));

    finder->select({folder + "/a.txt"});
    finder->beginRename();
    EXPECT_FALSE(bridge.browsing(application())) << "editing a name";
    finder->endRename();
    // Returning to true after the rename shows that the name field was the cause of the refusal;
    // the Quick Look step is checked in the same way.
    EXPECT_TRUE(bridge.browsing(application()));

    finder->openSheet();
    EXPECT_FALSE(bridge.browsing(application())) << "a sheet is open";
    finder->closeSheet();

    finder->showQuickLook();
    EXPECT_FALSE(bridge.browsing(application())) << "Quick Look is in front";
    finder->closeQuickLook();
    EXPECT_TRUE(bridge.browsing(application()));
}

struct ViewCase {
    const char* name;
    SimFinder::View view;
};

class FinderBridgeViews : public FinderScene, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FinderBridgeViews, SelectedItemOnlyForASelectedItemOfTheFocusedWindow)
{
    const QString folder = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    finder->openWindow(folder, GetParam().view);
    finder->select({folder + "/a.txt"});
    auto& ax = plat::Sim::instance().ax();
    // Finds the element by its position on the screen, as the handling of a real click has to,
    // instead of taking the node from the simulation.
    const auto hit = [&](plat::SimAX::NodeId node) {
        plat::AXElement found;
        const QPointF at = SimFinder::centre(node);
        EXPECT_EQ(plat::AX::systemWide().elementAt(float(at.x()), float(at.y()), found), plat::AX::success);
        return found;
    };
    const plat::AXElement selected = hit(finder->itemNode(folder + "/a.txt"));
    const plat::AXElement unselected = hit(finder->itemNode(folder + "/b.txt"));
    EXPECT_TRUE(bridge.selectedItem(selected, application()));
    EXPECT_FALSE(bridge.selectedItem(unselected, application()));
    EXPECT_FALSE(bridge.selectedItem(element(finder->content()), application())) << "the list's background";

    // Another window comes to the front: the item no longer counts.
    const plat::AXElement keep = selected;
    // The first window's node is kept so that the focus can return to it. Its item stays selected
    // throughout; the change of focused window alone turns the answer to false and back to true.
    const auto first = finder->front()->node;
    finder->openWindow(folderWith(QStringLiteral("Other"), {}));
    EXPECT_FALSE(bridge.selectedItem(keep, application()));
    finder->focus(first);
    EXPECT_TRUE(bridge.selectedItem(keep, application()));
    EXPECT_TRUE(ax.exists(first));
}

INSTANTIATE_TEST_SUITE_P(Views, FinderBridgeViews,
                         ::testing::Values(ViewCase{"list", SimFinder::View::list},
                                           ViewCase{"icon", SimFinder::View::icon},
                                           ViewCase{"column", SimFinder::View::column}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// The sidebar is looked up from a screen point. A point with no element under it gives none, the
// same as a point in the file list.
TEST_F(FinderBridge, SidebarIsFoundFromAnyRowButNotFromTheFiles)
{
    const QString folder = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")});
    finder->openWindow(folder, SimFinder::View::list);
    EXPECT_TRUE(bridge.sidebar(SimFinder::centre(finder->sidebarRow(QStringLiteral("Documents")))));
    EXPECT_FALSE(bridge.sidebar(SimFinder::centre(finder->itemNode(folder + "/a.txt"))));
    EXPECT_FALSE(bridge.sidebar(QPointF(5, 900))) << "nothing there";
}

TEST_F(FinderBridge, SidebarMatchesAnIdentifierInAnyLetterCase)
{
    const QString folder = folderWith(QStringLiteral("Work"), {});
    finder->openWindow(folder, SimFinder::View::list);
    auto& ax = plat::Sim::instance().ax();
    const auto row = finder->sidebarRow(QStringLiteral("Desktop"));
    // The outline is the parent of the row. If there is no parent, the empty element has no node
    // and the ASSERT stops the test before the dereference below.
    const auto outline = ax.nodeOf(ax.element(row).element(A::parent).value_or(plat::AXElement()));
    ASSERT_TRUE(outline);
    ax.setAttribute(*outline, A::identifier, QStringLiteral("LEFT-SIDEBAR-OUTLINE"));
    const auto scroll = ax.nodeOf(*ax.element(*outline).element(A::parent));
    // The description is a second way to recognise the sidebar. Without it the identifier alone
    // decides, so the upper-case spelling is really put to the test.
    ax.removeAttribute(*scroll, A::description);
    EXPECT_TRUE(bridge.sidebar(SimFinder::centre(row)));
    // The same tree with another identifier is no longer a sidebar, which proves that the match
    // above came from the identifier.
    ax.setAttribute(*outline, A::identifier, QStringLiteral("source list"));
    EXPECT_FALSE(bridge.sidebar(SimFinder::centre(row)));
}

TEST_F(FinderBridge, AHangingFinderFailsAtTheTimeOutWithoutBlocking)
{
    const QString folder = folderWith(QStringLiteral("Work"), {QStringLiteral("a.txt")});
    finder->openWindow(folder, SimFinder::View::list);
    finder->select({folder + "/a.txt"});
    const plat::AXElement item = element(finder->itemNode(folder + "/a.txt"));
    // The item must count as selected while Finder answers; otherwise the false below could have
    // another cause.
    ASSERT_TRUE(bridge.selectedItem(item, application()));

    auto& ax = plat::Sim::instance().ax();
    ax.setLatency(finder->app().pid(), plat::SimAX::unresponsive);
    ax.clearJournal();
    const auto before = plat::Clock::uptime();
    EXPECT_FALSE(bridge.selectedItem(item, application()));
    // The simulated clock must stand still: the waiting is noted in the journal and not spent.
    EXPECT_EQ(plat::Clock::uptime(), before);
    // Guards the loop below, which would pass without checking anything if no call had been made.
    ASSERT_FALSE(ax.journal().empty());
    EXPECT_DOUBLE_EQ(ax.longestBlock(), 0.035);
    for (const auto& call : ax.journal())
        EXPECT_EQ(call.status, plat::AX::cannotComplete);
}

// Random damage to two sample lists of paths looks for a spelling that gets past the scope rule. A
// run passes if no returned URL has a Downloads component, or if the bridge throws an error with a
// message.
TEST_F(FinderBridge, ASelectionOfAnyPathsNeverCrashesAndNeverLetsDownloadsThrough)
{
    bridge.selection();
    const QString source = plat::Sim::instance().appleScript().sent().back();
    testsupport::Mutator mutator({QByteArray("/Users/me/a.txt\n/Users/me/Folder/\n/Users/me/Downloads/x"),
                                  QByteArray("/a/b/../Downloads/c\n/x/./y//z\nrelative/path")},
                                 22);
    testsupport::fuzz(mutator, 3000, [&](const QByteArray& bytes) {
        plat::AppleScript::Result answer;
        // The list is optional; this makes it present but empty, so the answer counts as a list
        // from the start.
        answer.list.emplace();
        for (const QByteArray& line : bytes.split('\n'))
            answer.list->append(QString::fromUtf8(line));
        plat::Sim::instance().appleScript().answer(source, answer);
        try {
            // Paths are cleaned before they are split. "/a/b/../Downloads/c" becomes
            // "/a/Downloads/c", and its component Downloads is then found in whatever letter case.
            for (const QUrl& url : bridge.selection())
                if (QDir::cleanPath(url.toLocalFile())
                        .split(QLatin1Char('/'))
                        .contains(QStringLiteral("downloads"), Qt::CaseInsensitive))
                    return false;
        } catch (const std::exception& error) {
            // A refusal is a valid outcome, but an empty message is not, since it could not be
            // shown to the user.
            return *error.what() != 0;
        }
        return true;
    });
}

} // namespace
