/*
 * Checks key posting and the confirmation dialog against the simulated event system and dialogs.
 * QV::key() must leave a pair of events in the posted list, or none if events cannot be created.
 * For QV::confirm() each case prepares the user's answer first, then the test compares the
 * returned value and inspects the alert that was shown.
 */
#include "app/QV.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

using plat::EventType;

TEST(QV, KeyPostsDownThenUpWithTheSameFlagsBothTagged)
{
    const auto flags = plat::EventFlag::command | plat::EventFlag::shift;
    QV::key(0x23, flags);
    const auto& posted = plat::Sim::instance().events().posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event.type, EventType::keyDown);
    EXPECT_EQ(posted[1].event.type, EventType::keyUp);
    for (const auto& p : posted) {
        EXPECT_EQ(p.event.keyCode, 0x23);
        // The release must carry the modifiers too; with Command and Shift on the press alone, the
        // pair would not match.
        EXPECT_EQ(p.event.flags, flags);
        EXPECT_EQ(p.event.userData, QV::eventTag);
        EXPECT_EQ(p.location, plat::Events::TapLocation::hid);
    }
}

// A failed creation must drop the whole key press quietly, with neither half of the pair posted.
TEST(QV, KeyPostsNothingWhenEventsCannotBeCreated)
{
    plat::Sim::instance().events().setCreationFails(true);
    QV::key(0x23, 0);
    EXPECT_TRUE(plat::Sim::instance().events().posted().empty());
}

struct ConfirmCase {
    const char* name;
    // Prepares the dialog's answer; the "unanswered" case leaves this empty.
    std::function<void(plat::SimDialogs&)> answer;
    bool expected;
};

void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

class QVConfirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(QVConfirm, TrueOnlyForTheConfirmingButton)
{
    auto& dialogs = plat::Sim::instance().dialogs();
    // The answer has to be in place before confirm() is called, because confirm() returns the
    // user's decision directly.
    GetParam().answer(dialogs);
    EXPECT_EQ(QV::confirm("Empty the Trash?", "This cannot be undone.", "Empty"), GetParam().expected);

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const plat::Alert& alert = dialogs.shown()[0].alert;
    EXPECT_EQ(alert.messageText, "Empty the Trash?");
    EXPECT_EQ(alert.informativeText, "This cannot be undone.");
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title, "Empty");
    EXPECT_EQ(alert.buttons[1].title, "Cancel");
    EXPECT_EQ(alert.buttons[1].keyEquivalent, "\r"); // Return cancels
    EXPECT_TRUE(alert.bringAppForward);
}

// Closing the dialog or giving no answer counts as a refusal, just like Cancel, so a destructive
// action needs a clear yes.
INSTANTIATE_TEST_SUITE_P(
    Answers, QVConfirm,
    ::testing::Values(ConfirmCase{"confirm", [](plat::SimDialogs& d) { d.answerNext("Empty"); }, true},
                      ConfirmCase{"cancel", [](plat::SimDialogs& d) { d.answerNext("Cancel"); }, false},
                      ConfirmCase{"closed", [](plat::SimDialogs& d) { d.answerNextClosed(); }, false},
                      ConfirmCase{"unanswered", [](plat::SimDialogs&) {}, false}),
    [](const auto& info) { return std::string(info.param.name); });
