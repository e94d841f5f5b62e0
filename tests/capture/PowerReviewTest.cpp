// Reviewing Low Power Mode per power source: the dialog lists what the Mac reports, only changed
// sources are applied, with one privileged command, and the result is checked.

#include "capture/CaptureSystem.h"

#include "platform/Power.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

using plat::SimTools;

// Runs the "toggles.low" action against a simulated Mac and follows it from the first reading to
// the final check. The action reads the sources, shows a dialog with a checkbox for each, reads
// again once changes are to be applied, sends one administrator command and reads a last time to
// verify. Dialog and password answers have to be queued before run(), because the whole review is
// over when it returns. The tests then look at the scripts sent, the alerts shown and the
// simulated settings.
const QString unavailable = QStringLiteral("Action unavailable");
const QString readScript = QStringLiteral("do shell script \"/usr/bin/pmset -g custom\"");

// The simulator is one shared instance, so the fixture holds a reference and sets the sources anew
// before each test: battery off, adapter on. The two states differ on purpose, so a mix-up of the
// sources shows.
struct PowerReview : testing::Test {
    plat::Sim& sim = plat::Sim::instance();

    void SetUp() override
    {
        sim.power().setSources({{plat::Power::batteryPower, false}, {plat::Power::acPower, true}});
    }
    // Both getters go by position and rely on the order given in SetUp(). A test that sets only
    // one source cannot use adapter(), as there is no second entry.
    bool battery() const { return sim.power().sources().at(0).lowPowerMode; }
    bool adapter() const { return sim.power().sources().at(1).lowPowerMode; }
    // Scripts sent with administrator privileges.
    QStringList privileged() const { return sim.appleScript().sent().filter(QStringLiteral("administrator")); }
    // The alerts after the review's dialog.
    QStringList messages() const
    {
        QStringList shown;
        for (const auto& alert : sim.dialogs().shown())
            shown.append(alert.alert.messageText + QLatin1Char('|') + alert.alert.informativeText);
        // The first alert is taken to be the review dialog and dropped. When the review stops
        // before its dialog, the error itself comes first and would be hidden here, so such a test
        // has to read shown() directly.
        return shown.mid(1);
    }
};

TEST_F(PowerReview, ListsEachReportedSourceWithItsState)
{
    CaptureSystem::run(QStringLiteral("toggles.low"));
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    const plat::Alert& dialog = sim.dialogs().shown()[0].alert;
    EXPECT_EQ(dialog.messageText, QStringLiteral("Low Power Mode"));
    EXPECT_TRUE(dialog.bringAppForward);
    ASSERT_EQ(dialog.buttons.size(), 2u);
    EXPECT_EQ(dialog.buttons[0].title, QStringLiteral("Apply changes"));
    EXPECT_EQ(dialog.buttons[1].title, QStringLiteral("Cancel"));
    ASSERT_EQ(dialog.checkboxes.size(), 2u);
    EXPECT_EQ(dialog.checkboxes[0].title, QStringLiteral("Battery  ·  Currently off"));
    EXPECT_FALSE(dialog.checkboxes[0].checked);
    EXPECT_EQ(dialog.checkboxes[1].title, QStringLiteral("Power adapter  ·  Currently on"));
    EXPECT_TRUE(dialog.checkboxes[1].checked);
    // Nothing answered: the dialog ends without a change.
    EXPECT_TRUE(privileged().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PowerReview, DesktopMacShowsOnlyTheAdapter)
{
    // Replaces both sources from SetUp(), so the dialog must follow the report and not a fixed
    // pair.
    sim.power().setSources({{plat::Power::acPower, false}});
    CaptureSystem::run(QStringLiteral("toggles.low"));
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    ASSERT_EQ(sim.dialogs().shown()[0].alert.checkboxes.size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.checkboxes[0].title, QStringLiteral("Power adapter  ·  Currently off"));
}

TEST_F(PowerReview, AppliesChangedSourcesWithOnePrivilegedCommand)
{
    // The flags are the checkbox states in dialog order, battery first. Against the starting state
    // of off and on, {true, false} changes both sources.
    sim.dialogs().answerNextChecked(QStringLiteral("Apply changes"), {true, false});
    sim.tools().answerAdministrator(SimTools::Approval::approve);
    CaptureSystem::run(QStringLiteral("toggles.low"));
    // Joining the commands with && lets one password prompt cover both changes, and the shell runs
    // the second only if the first succeeded.
    EXPECT_EQ(privileged(), QStringList({QStringLiteral("do shell script \"/usr/bin/pmset -b lowpowermode 1 && "
                                                        "/usr/bin/pmset -c lowpowermode 0\" with administrator "
                                                        "privileges")}));
    EXPECT_EQ(sim.tools().administratorPrompts().size(), 1);
    EXPECT_TRUE(battery());
    EXPECT_FALSE(adapter());
    // Read, read again before applying, apply, verify; success says nothing.
    EXPECT_EQ(sim.appleScript().sent().count(readScript), 3);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PowerReview, UnchangedOrCancelledRunsNothingPrivileged)
{
    // These flags equal the current state, so Apply has nothing to do. The second run ticks real
    // changes but cancels, and they must be dropped.
    sim.dialogs().answerNextChecked(QStringLiteral("Apply changes"), {false, true});
    CaptureSystem::run(QStringLiteral("toggles.low"));
    sim.dialogs().answerNextChecked(QStringLiteral("Cancel"), {true, false});
    CaptureSystem::run(QStringLiteral("toggles.low"));
    EXPECT_TRUE(privileged().isEmpty());
    EXPECT_TRUE(sim.tools().administratorPrompts().isEmpty());
    EXPECT_FALSE(battery());
    EXPECT_TRUE(adapter());
    // Two runs give two dialogs and nothing more, so neither way out shows a message.
    EXPECT_EQ(sim.dialogs().shown().size(), 2u);
}

TEST_F(PowerReview, ChangeDuringReviewAppliesNothing)
{
    // Turns the adapter off behind the open dialog, after the first reading. The second reading
    // then no longer matches what the user was shown.
    sim.dialogs().setWhileOpen(
        [this](const plat::Alert&) { sim.power().setLowPowerMode(plat::Power::acPower, false); });
    // The user changes only the battery; the adapter box keeps its old tick. The battery change is
    // dropped as well, since a review based on outdated values applies nothing.
    sim.dialogs().answerNextChecked(QStringLiteral("Apply changes"), {true, true});
    // Approval is queued although no prompt may appear: a command sent by mistake would then
    // succeed and show up in battery().
    sim.tools().answerAdministrator(SimTools::Approval::approve);
    CaptureSystem::run(QStringLiteral("toggles.low"));
    EXPECT_EQ(messages(), QStringList({unavailable + QStringLiteral("|Power settings changed during review. Reopen "
                                                                    "Low Power Mode to check the new values.")}));
    EXPECT_TRUE(sim.tools().administratorPrompts().isEmpty());
    EXPECT_FALSE(battery());
}

struct Refusal {
    const char* name;
    SimTools::Approval answer;
    const char* message;
};

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in a second testing::Test base.
class PowerReviewRefused : public PowerReview, public testing::WithParamInterface<Refusal> {};

TEST_P(PowerReviewRefused, LeavesTheSettingsAndShowsTheScriptsError)
{
    sim.dialogs().answerNextChecked(QStringLiteral("Apply changes"), {true, false});
    sim.tools().answerAdministrator(GetParam().answer);
    CaptureSystem::run(QStringLiteral("toggles.low"));
    // The part after the bar is the script's own error text, passed on unchanged.
    EXPECT_EQ(messages(), QStringList({unavailable + QLatin1Char('|') + QString::fromUtf8(GetParam().message)}));
    EXPECT_FALSE(battery());
    EXPECT_TRUE(adapter());
    // No verification after a refusal.
    EXPECT_EQ(sim.appleScript().sent().count(readScript), 2);
}

INSTANTIATE_TEST_SUITE_P(Prompt, PowerReviewRefused,
                         testing::Values(Refusal{"Cancelled", SimTools::Approval::cancel, "User canceled."},
                                         Refusal{"WrongPassword", SimTools::Approval::refuse,
                                                 "The administrator user name or password was incorrect."}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(PowerReview, ResultThatDiffersFromTheRequestIsReported)
{
    // The tool accepts the change but keeps reporting the old values.
    sim.power().setReport(sim.power().report());
    sim.dialogs().answerNextChecked(QStringLiteral("Apply changes"), {true, true});
    sim.tools().answerAdministrator(SimTools::Approval::approve);
    CaptureSystem::run(QStringLiteral("toggles.low"));
    EXPECT_EQ(messages(), QStringList({unavailable + QStringLiteral("|Couldn’t verify all changes. Review Low Power "
                                                                    "Mode in System Settings.")}));
}

TEST_F(PowerReview, NoUsableSourceStopsBeforeTheDialog)
{
    // Neither section is usable: the battery has two lowpowermode lines, which is ambiguous even
    // though they agree, and the adapter has the value 2, which is neither off nor on.
    sim.power().setReport(
        QStringLiteral("Battery Power:\n lowpowermode 1\n lowpowermode 1\nAC Power:\n lowpowermode 2\n"));
    CaptureSystem::run(QStringLiteral("toggles.low"));
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, unavailable);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText,
              QStringLiteral("This Mac didn’t report per-source Low Power Mode settings. No changes were made. Review "
                             "Energy or Battery in System Settings."));
    // Comparing the whole list shows that one reading was sent and nothing after it.
    EXPECT_EQ(sim.appleScript().sent(), QStringList({readScript}));
}

} // namespace
