/*
 * Tests the simulated alerts and file panels. A test queues answers with SimDialogs, runs the
 * dialog through plat::Dialogs as a program would, and compares the button index, row selections
 * or path that comes back. Answers are used up in the order they were queued, and a dialog left
 * without a choice returns no value. The same SimDialogs also records what was shown, which the
 * tests read afterwards.
 */
#include "platform/Dialogs.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using plat::Alert;
using plat::AlertButton;

plat::SimDialogs& dialogs()
{
    return plat::Sim::instance().dialogs();
}

// One key press on one set of buttons. chosen is an index into buttons, or empty when the key goes
// to none of them.
struct KeyCase {
    const char* name;
    std::vector<AlertButton> buttons;
    bool hasDefaultButton;
    bool returnKey; // else Escape
    std::optional<int> chosen;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class AlertKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AlertKeys, GoToTheButtonThatTakesThem)
{
    Alert alert;
    alert.messageText = QStringLiteral("Message");
    alert.buttons = GetParam().buttons;
    alert.hasDefaultButton = GetParam().hasDefaultButton;
    if (GetParam().returnKey)
        dialogs().pressNextReturn();
    else
        dialogs().pressNextEscape();
    EXPECT_EQ(plat::Dialogs::runAlert(alert), GetParam().chosen);
    // A key that no button takes is used up all the same.
    EXPECT_EQ(dialogs().pendingAnswers(), 0);
}

// The second string is the key a button answers to; left empty, only its place or its title can
// bring it a key.
const AlertButton apply{QStringLiteral("Apply"), {}};
const AlertButton cancelOnReturn{QStringLiteral("Cancel"), QStringLiteral("\r")};
const AlertButton cancel{QStringLiteral("Cancel"), {}};
const AlertButton cancelOnEscape{QStringLiteral("Cancel"), QStringLiteral("\x1b")};
const AlertButton later{QStringLiteral("Later"), {}};

// A button's own key wins over its place: Return on {apply, cancelOnReturn} gives 1, not 0. Escape
// also finds a button titled Cancel that has no key, so {apply, cancel} gives 1 while {apply,
// later} gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, AlertKeys,
    ::testing::Values(KeyCase{"return_first_by_default", {apply, cancel}, true, true, 0},
                      KeyCase{"return_to_the_button_named_for_it", {apply, cancelOnReturn}, true, true, 1},
                      KeyCase{"return_without_default_chooses_nothing", {apply, cancelOnEscape}, false, true, {}},
                      KeyCase{"escape_to_the_button_named_for_it", {apply, cancelOnEscape}, false, false, 1},
                      KeyCase{"escape_to_cancel", {apply, cancel}, true, false, 1},
                      KeyCase{"escape_without_cancel_chooses_nothing", {apply, later}, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlertKeys, AKeyNothingTakesLeavesTheAlertForTheNextAnswer)
{
    Alert alert;
    alert.buttons = {apply, cancelOnEscape};
    alert.hasDefaultButton = false;
    // Return finds no taker and leaves the alert open, so the same run goes on to the next queued
    // answer, which picks Apply at index 0.
    dialogs().pressNextReturn();
    dialogs().answerNext(QStringLiteral("Apply"));
    EXPECT_EQ(plat::Dialogs::runAlert(alert), std::optional<int>(0));
}

TEST(AlertPopUp, AnswersCarryTheChosenItem)
{
    Alert alert;
    alert.buttons = {apply, cancel};
    alert.popUp = plat::AlertPopUp{{QStringLiteral("Pop"), QStringLiteral("Tink"), QStringLiteral("Glass")}, 1};
    int selected = -1;

    dialogs().answerNext(QStringLiteral("Apply"));
    EXPECT_EQ(plat::Dialogs::runAlert(alert, &selected), std::optional<int>(0));
    EXPECT_EQ(selected, 1); // untouched: the initial selection

    dialogs().answerNext(QStringLiteral("Apply"), QStringLiteral("Glass"));
    plat::Dialogs::runAlert(alert, &selected);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(dialogs().shown().back().popUpSelected, 2);

    // No item has this title, so the result is the alert's initial selection, 1, and not the 2
    // still in the variable from the run before.
    dialogs().answerNext(QStringLiteral("Apply"), QStringLiteral("Nope"));
    plat::Dialogs::runAlert(alert, &selected);
    EXPECT_EQ(selected, 1);
}

} // namespace

namespace {

TEST(OpenPanels, TakeTheQueuedAnswersAndAreJournaled)
{
    dialogs().chooseNext({"/home/a/one.txt"});
    dialogs().cancelNextPanel();
    plat::OpenPanel open;
    open.message = "Choose a file";
    open.startFolder = "/home/a";
    EXPECT_EQ(plat::Dialogs::runOpenPanel(open), QStringList{"/home/a/one.txt"});
    EXPECT_EQ(plat::Dialogs::runOpenPanel(open), std::nullopt);
    EXPECT_EQ(plat::Dialogs::runOpenPanel(open), std::nullopt); // nothing queued: cancelled
    ASSERT_EQ(dialogs().openPanels().size(), 3u);
    EXPECT_EQ(dialogs().openPanels()[0].message, "Choose a file");
}

TEST(SavePanels, AnswerWithTheFirstQueuedPathOrNone)
{
    plat::SavePanel save{"Save it", "/home/a", "Name.txt"};
    dialogs().chooseNext({"/home/a/Name.txt"});
    // An empty list counts as a cancel, so the second panel returns nothing.
    dialogs().chooseNext({});
    EXPECT_EQ(plat::Dialogs::runSavePanel(save), QString("/home/a/Name.txt"));
    EXPECT_EQ(plat::Dialogs::runSavePanel(save), std::nullopt);
    ASSERT_EQ(dialogs().savePanels().size(), 2u);
    EXPECT_EQ(dialogs().savePanels()[0].fileName, "Name.txt");
}

TEST(SimDialogs, PopUpRowsAreAnsweredByTitleRowByRow)
{
    Alert alert;
    alert.messageText = QStringLiteral("Audio devices");
    alert.buttons = {{QStringLiteral("Apply"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    alert.popUpRows = {{{"Speakers", "Headphones"}, 0, {280, 26}, "Output"},
                       {{"Microphone", "USB Microphone"}, -1, {280, 26}, "Input"}};
    // One title per row, in row order. The empty title keeps the first row at 0, and "USB
    // Microphone" moves the second from -1, no selection, to index 1.
    dialogs().answerNext(QStringLiteral("Apply"), QStringList{QString(), QStringLiteral("USB Microphone")});
    std::vector<int> rows;
    EXPECT_EQ(plat::Dialogs::runAlert(alert, rows), 0);
    EXPECT_EQ(rows, (std::vector<int>{0, 1})) << "an empty title leaves its row as it was";
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown().back().rowsSelected, rows);

    dialogs().answerNextClosed();
    EXPECT_EQ(plat::Dialogs::runAlert(alert, rows), std::nullopt);
    // Closing the alert still writes the rows, with their initial selections: the 1 from the run
    // before goes back to -1.
    EXPECT_EQ(rows, (std::vector<int>{0, -1}));
}

} // namespace
