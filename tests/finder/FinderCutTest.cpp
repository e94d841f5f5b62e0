/*
 * Drives a cut and paste of files with ⌘X and ⌘V through simulated key presses, first on the bare
 * cut record and then on a simulated Finder and ForkLift. A ⌘X is swallowed and a ⌘C posted in its
 * place; the cut stays pending under a ticket until a timed check finds the copy on the pasteboard
 * and makes it ready. A ⌘V then uses the cut up and moves the files. Time stands still between
 * presses until a test advances the simulated clock, so the order of presses, clock steps and
 * application switches decides which state a cut is in. The last tests cover ⌘V saving clipboard
 * text as a file.
 */
#include "FinderFixture.h"

#include "clipboard/ClipboardScope.h"
#include "platform/Pasteboard.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace findertest;
namespace Flag = plat::EventFlag;

// These are macOS virtual key codes, which name key positions rather than characters.
constexpr std::uint16_t keyC = 8, keyV = 9, keyX = 7, keyZ = 6;
constexpr plat::EventFlags command = Flag::command;
constexpr plat::EventFlags optionCommand = Flag::alternate | Flag::command;

// The record alone: a cut is used once, and only a pasteboard changed exactly once with files counts.
struct ConsumeCase {
    const char* name;
    // A record lists its ticket, the pasteboard count at the cut, and the count at which it became
    // ready. With {ticket, 5, {}} it is pending since count 5; with {{}, {}, 6} it is ready at
    // count 6.
    FinderCut cut;
    qint64 count;
    bool files;
    // Whether consuming the cut should answer that the paste is a move.
    bool moves;
};

class FinderCutConsume : public ::testing::TestWithParam<ConsumeCase> {};

// A pending cut from count 5 is confirmed at 6, one change later, but not at 5 (nothing copied
// yet) or 7 (something else copied too). A ready cut needs the very count it was confirmed at.
// Both need files on the pasteboard.
TEST_P(FinderCutConsume, ConfirmsOnlyTheCopyMadeForTheCut)
{
    // Consuming changes the record and the parameter is const, so the test works on a copy.
    FinderCut cut = GetParam().cut;
    EXPECT_EQ(cut.consume(GetParam().count, GetParam().files), GetParam().moves);
    // The record ends up empty in the refused cases too, so a refused paste cannot be followed by
    // a late move.
    EXPECT_EQ(cut, FinderCut{});
    EXPECT_FALSE(cut.active());
}

// Consuming takes no ticket, so the pending rows can share one.
const QUuid ticket = QUuid::createUuid();

INSTANTIATE_TEST_SUITE_P(Cases, FinderCutConsume,
                         ::testing::Values(ConsumeCase{"PendingChangedOnceWithFiles", {ticket, 5, {}}, 6, true, true},
                                           ConsumeCase{"PendingChangedTwice", {ticket, 5, {}}, 7, true, false},
                                           ConsumeCase{"PendingChangedWithoutFiles", {ticket, 5, {}}, 6, false, false},
                                           ConsumeCase{"PendingUnchanged", {ticket, 5, {}}, 5, true, false},
                                           ConsumeCase{"ReadyAtTheSameCount", {{}, {}, 6}, 6, true, true},
                                           ConsumeCase{"ReadyButChangedSince", {{}, {}, 6}, 7, true, false},
                                           ConsumeCase{"ReadyButNoFilesNow", {{}, {}, 6}, 6, false, false},
                                           ConsumeCase{"Empty", {}, 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty or absent bundle id yields no manager, just as an unrelated application does.
TEST(FinderCutManager, KnowsFinderAndBothForkLiftsInAnyCase)
{
    using M = FinderCut::Manager;
    EXPECT_EQ(FinderCut::manager(QStringLiteral("com.apple.finder")), M::finder);
    EXPECT_EQ(FinderCut::manager(QStringLiteral("com.apple.Finder")), M::finder);
    EXPECT_EQ(FinderCut::manager(QStringLiteral("com.binarynights.ForkLift")), M::forkLift);
    EXPECT_EQ(FinderCut::manager(QStringLiteral("com.binarynights.forklift-setapp")), M::forkLift);
    EXPECT_EQ(FinderCut::manager(QStringLiteral("com.apple.TextEdit")), std::nullopt);
    EXPECT_EQ(FinderCut::manager(QString()), std::nullopt);
    EXPECT_EQ(FinderCut::manager(std::nullopt), std::nullopt);
}

class FinderCutTest : public FinderTapScene {
protected:
    void SetUp() override
    {
        // The base scene has to come first: the folder helper and the Finder used below belong to
        // it.
        FinderTapScene::SetUp();
        target = folderWith(QStringLiteral("Target"), {});
        finder->select({sourceFile("a.txt")});
    }

    plat::Pasteboard& pasteboard() { return sim().pasteboard(); }
    // Finder shows the target folder, as after the user went there.
    void goToTarget() { finder->setTarget(finder->front()->node, target); }
    bool inTarget(const QString& name) const { return QFileInfo::exists(target + QLatin1Char('/') + name); }
    bool inSource(const QString& name) const { return QFileInfo::exists(sourceFile(name)); }

    QString target;
};

TEST_F(FinderCutTest, CommandXThenCommandVMovesTheFiles)
{
    finder->select({sourceFile("a.txt"), sourceFile("b.txt")});
    const qint64 before = pasteboard().changeCount();
    EXPECT_FALSE(press(keyX, command)) << "Finder never sees ⌘X";
    EXPECT_EQ(pasteboard().changeCount(), before + 1) << "the posted ⌘C copied once";
    EXPECT_EQ(pasteboard().fileURLs().size(), 2);
    // Long enough for the first check to run, which turns the pending cut into a ready one.
    plat::Clock::advance(0.03);
    EXPECT_TRUE(module.families().cutKeys.cut().ready.has_value());

    goToTarget();
    EXPECT_FALSE(press(keyV, command));
    EXPECT_TRUE(inTarget("a.txt") && inTarget("b.txt"));
    EXPECT_FALSE(inSource("a.txt") || inSource("b.txt")) << "moved, not copied";
    EXPECT_FALSE(module.families().cutKeys.cut().active());

    // The cut is used once: the next ⌘V is Finder's own paste.
    EXPECT_TRUE(press(keyV, command));
}

// The clock is not advanced between the two presses, so the cut is still pending at ⌘V. The paste
// itself has to see that the pasteboard changed exactly once and now holds files.
TEST_F(FinderCutTest, APasteFasterThanTheFirstCheckConfirmsTheCutItself)
{
    press(keyX, command);
    goToTarget();
    EXPECT_FALSE(press(keyV, command));
    EXPECT_TRUE(inTarget("a.txt"));
    EXPECT_FALSE(inSource("a.txt"));
    plat::Clock::advance(1); // the checks of the used cut change nothing
    EXPECT_FALSE(module.families().cutKeys.cut().active());
}

TEST_F(FinderCutTest, ASecondPasteboardChangeDropsTheCutAndCommandVCopies)
{
    press(keyX, command);
    // The posted ⌘C was the first change and this is the second, so the check finds the count two
    // above the one noted at the cut.
    pasteboard().copyFromAnotherApp(QStringLiteral("a clipboard tool"));
    plat::Clock::advance(0.03);
    EXPECT_FALSE(module.families().cutKeys.cut().active());
    finder->select({sourceFile("b.txt")});
    press(keyC, command); // the user copies again: the pasteboard holds files once more
    goToTarget();
    EXPECT_TRUE(press(keyV, command)) << "an ordinary paste reaches Finder";
    EXPECT_TRUE(inTarget("b.txt"));
    EXPECT_TRUE(inSource("b.txt") && inSource("a.txt"));
}

TEST_F(FinderCutTest, NoCopyByHalfASecondDropsTheCut)
{
    // With nothing selected the posted ⌘C copies nothing, and the pasteboard count stays where it
    // was.
    finder->select({});
    press(keyX, command);
    plat::Clock::advance(0.3);
    EXPECT_TRUE(module.families().cutKeys.cut().ticket.has_value()) << "still waiting before the last check";
    // Together with the 0.3 above this makes 0.5 seconds, by when the last check has given up.
    plat::Clock::advance(0.2);
    EXPECT_FALSE(module.families().cutKeys.cut().active());
}

TEST_F(FinderCutTest, ACopyUndoOrNewCutAnywhereDropsAPendingOrReadyCut)
{
    sim().workspace().install("com.apple.TextEdit", "TextEdit");
    const auto textEdit = sim().workspace().launch("com.apple.TextEdit", "TextEdit");
    for (const std::uint16_t key : {keyC, keyZ}) {
        press(keyX, command);
        // The cut must be ready before TextEdit comes forward, because switching away drops one
        // that is still pending, and the key would then prove nothing.
        plat::Clock::advance(0.03);
        ASSERT_TRUE(module.families().cutKeys.cut().ready.has_value());
        sim().workspace().bringToFront(textEdit);
        // Shift is held as well, so the drop does not depend on the plain shortcut, nor on a file
        // manager being in front.
        press(key, command | Flag::shift);
        EXPECT_FALSE(module.families().cutKeys.cut().active()) << key;
        // The next ⌘X needs Finder in front again.
        sim().workspace().bringToFront(finder->app());
    }
    press(keyX, command);
    const QUuid first = *module.families().cutKeys.cut().ticket;
    press(keyX, command);
    EXPECT_NE(module.families().cutKeys.cut().ticket, first) << "a new cut replaces the pending one";
}

// The copy itself succeeded here, one change with files, yet the check still drops the cut because
// another application is in front.
TEST_F(FinderCutTest, SwitchingAwayBeforeTheCopyIsConfirmedDropsTheCut)
{
    sim().workspace().install("com.apple.TextEdit", "TextEdit");
    const auto textEdit = sim().workspace().launch("com.apple.TextEdit", "TextEdit");
    press(keyX, command);
    sim().workspace().bringToFront(textEdit);
    plat::Clock::advance(0.03);
    EXPECT_FALSE(module.families().cutKeys.cut().active());
}

TEST_F(FinderCutTest, AnAutoRepeatedCommandXIsSwallowedWithoutEffect)
{
    // Cleared first so that the list checked below holds just what this press posts. The third
    // argument marks the press as an auto-repeat.
    sim().events().clearPosted();
    EXPECT_FALSE(press(keyX, command, true));
    EXPECT_FALSE(module.families().cutKeys.cut().active());
    EXPECT_TRUE(postedKeys().empty());
}

TEST_F(FinderCutTest, OptionCommandVIsTheUsersOwnMoveAndDropsTheCut)
{
    press(keyX, command);
    plat::Clock::advance(0.03);
    goToTarget();
    EXPECT_TRUE(press(keyV, optionCommand));
    EXPECT_FALSE(module.families().cutKeys.cut().active());
    EXPECT_TRUE(inTarget("a.txt")) << "Finder moved it itself";
}

TEST_F(FinderCutTest, KeysTypedIntoANameOrASheetPass)
{
    finder->beginRename();
    EXPECT_TRUE(press(keyX, command));
    EXPECT_FALSE(module.families().cutKeys.cut().active());
    // Ending the rename first lets the sheet alone account for the second pass.
    finder->endRename();
    finder->openSheet();
    EXPECT_TRUE(press(keyX, command));
    EXPECT_FALSE(module.families().cutKeys.cut().active());
}

// ⌘X reaches Finder and starts no cut, so the ⌘V after it has nothing to move and passes as well.
TEST_F(FinderCutTest, WithTheSettingOffBothKeysPass)
{
    Pref::set(FinderKeys::cut, false);
    EXPECT_TRUE(press(keyX, command));
    EXPECT_FALSE(module.families().cutKeys.cut().active());
    EXPECT_TRUE(press(keyV, command));
}

// ForkLift, under both of its bundle ids, gets the same native move.
class FinderCutForkLift : public FinderCutTest, public ::testing::WithParamInterface<QString> {};

TEST_P(FinderCutForkLift, CommandXThenCommandVMoves)
{
    auto& forkLift = sim().forkLift();
    forkLift.start(source, GetParam());
    forkLift.select({sourceFile("b.txt")});
    sim().workspace().bringToFront(forkLift.app());
    EXPECT_FALSE(press(keyX, command));
    plat::Clock::advance(0.03);
    forkLift.setFolder(target);
    EXPECT_FALSE(press(keyV, command));
    EXPECT_TRUE(inTarget("b.txt"));
    EXPECT_FALSE(inSource("b.txt"));
}

TEST_P(FinderCutForkLift, OnlyCutAndPasteAreHandled)
{
    auto& forkLift = sim().forkLift();
    forkLift.start(source, GetParam());
    sim().workspace().bringToFront(forkLift.app());
    // Turned on so that ⌘V passes because ForkLift is in front, not because the setting is off.
    Pref::set(FinderKeys::pasteFile, true);
    pasteboard().copyFromAnotherApp(QStringLiteral("text"));
    EXPECT_TRUE(press(keyV, command)) << "no paste as a file outside Finder";
    EXPECT_TRUE(press(36)) << "Return";
    EXPECT_TRUE(press(13, command)) << "⌘W";
    forkLift.beginRename();
    EXPECT_TRUE(press(keyX, command));
}

INSTANTIATE_TEST_SUITE_P(BundleIds, FinderCutForkLift,
                         ::testing::Values(plat::SimForkLift::bundleId, plat::SimForkLift::setappBundleId),
                         [](const auto& info) {
                             // Names follow the order of the values above, since a bundle id has
                             // dots and test names may not. Reordering the values would swap the
                             // names.
                             return info.index == 0 ? std::string("ForkLift") : std::string("Setapp");
                         });

// ⌘V with text or an image and no files saves the clipboard into Finder's folder.
class FinderPasteAsFile : public FinderCutTest {
protected:
    void SetUp() override
    {
        FinderCutTest::SetUp();
        Pref::set(FinderKeys::pasteFile, true);
        // Must follow the base set-up, which creates the target folder and selects a file in the
        // source.
        goToTarget();
    }
    QStringList targetItems() const { return QDir(target).entryList(QDir::Files); }
};

TEST_F(FinderPasteAsFile, TextOnTheClipboardBecomesAFile)
{
    pasteboard().copyFromAnotherApp(QStringLiteral("notes from the meeting"));
    EXPECT_FALSE(press(keyV, command));
    // The file is written by deferred work, so the test settles, moves the clock on and settles
    // again before looking.
    testsupport::settle();
    plat::Clock::advance(1);
    testsupport::settle();
    ASSERT_EQ(targetItems().size(), 1);
}

// The three parts share one target folder. The ordinary paste leaves a.txt there, and the last
// check expects nothing beside it, so neither the concealed item nor the final text may have
// become a file.
TEST_F(FinderPasteAsFile, FilesPrivateItemsOrAMissingGrantPassToFinder)
{
    pasteboard().copyFromAnotherApp({plat::Pasteboard::fileItem(sourceFile("a.txt"))});
    EXPECT_TRUE(press(keyV, command)) << "files paste as usual";
    EXPECT_TRUE(inTarget("a.txt") && inSource("a.txt"));

    pasteboard().copyFromAnotherApp({plat::Pasteboard::Item{{plat::Pasteboard::textType, "secret"},
                                                            {QStringLiteral("org.nspasteboard.ConcealedType"), ""}}});
    // Makes sure the item really counts as unreadable, or the pass below would show nothing about
    // private content.
    ASSERT_FALSE(ClipboardScope::mayRead(pasteboard().types()));
    EXPECT_TRUE(press(keyV, command)) << "concealed content is never read";

    pasteboard().copyFromAnotherApp(QStringLiteral("text"));
    authorized = false;
    // With the cut setting off too, saving as a file is the one feature left that could take this
    // ⌘V.
    Pref::set(FinderKeys::cut, false);
    EXPECT_TRUE(press(keyV, command)) << "without automation of Finder";
    plat::Clock::advance(1);
    testsupport::settle();
    EXPECT_EQ(targetItems(), QStringList{QStringLiteral("a.txt")});
}

} // namespace
