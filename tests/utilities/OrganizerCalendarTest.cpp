// New calendar files: opened in Calendar as they are or through a copy without alarms, then moved
// to the Trash only when the user says so and the original is unchanged.

#include "OrganizerFixture.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using namespace organizer;

const QByteArray withAlarm = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Review\r\nBEGIN:VALARM\r\nTRIGGER:-PT5M\r\n"
                             "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// Runs the whole exchange on a simulated Calendar that is installed. Settings, queued answers and
// failures must be in place before arrive is called, because the opening, the question and the
// clean-up all happen inside it.
class Calendar : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        plat::Sim::instance().calendar().install();
    }
    static plat::SimCalendar& calendar() { return plat::Sim::instance().calendar(); }
    // A calendar file that arrived after the baseline and has been through two passes.
    QString arrive(const QByteArray& data = withAlarm)
    {
        // Watching starts before the file is written; a file already there would belong to the
        // baseline and not count as new.
        watch({OrganizerKeys::ics});
        const QString path = add("Review.ics", data);
        pass();
        pass();
        // Lets the opening and the question that follows it finish before the test looks at the
        // results.
        settle();
        return path;
    }
    static QString copies() { return plat::Paths::temp() + "/Calendar"; }
    static QString trashed() { return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/Review.ics"; }
};

TEST_F(Calendar, WithoutAlarmRemovalTheOriginalIsOpenedAndNoCopyMade)
{
    const QString path = arrive();
    ASSERT_EQ(calendar().imported().size(), 1u);
    EXPECT_EQ(calendar().imported()[0].path, path);
    EXPECT_EQ(fx::kind(copies()), "");
    ASSERT_EQ(dialogs().shown().size(), 1u);
    const plat::Alert& question = dialogs().shown()[0].alert;
    EXPECT_EQ(question.messageText, "Did you finish importing Review.ics?");
    EXPECT_EQ(question.informativeText,
              "Finish in Calendar first. Only move the original to Trash if the event was imported.");
    ASSERT_EQ(question.buttons.size(), 2u);
    EXPECT_EQ(question.buttons[0].title, "Keep original");
    EXPECT_EQ(question.buttons[1].title, "Imported • Move to Trash");
    // The user still has to finish in Calendar, so the question must not pull this app in front of
    // it.
    EXPECT_FALSE(question.bringAppForward);
    EXPECT_EQ(fx::kind(path), "file"); // no answer keeps it
}

TEST_F(Calendar, ACleanCopyInAPrivateFolderIsOpenedAndGoesAfterTheAnswer)
{
    Pref::set(OrganizerKeys::alarms, true);
    dialogs().answerNext(QStringLiteral("Imported • Move to Trash"));
    const QString path = arrive();
    ASSERT_EQ(calendar().imported().size(), 1u);
    // The path is taken from what Calendar received, since the copy itself is already gone by the
    // time arrive returns.
    const QString copy = calendar().imported()[0].path;
    EXPECT_TRUE(copy.startsWith(copies() + "/qv-"));
    EXPECT_TRUE(copy.endsWith(".ics"));
    // These are the contents recorded at import: the three alarm lines are missing and the rest is
    // unchanged.
    EXPECT_EQ(calendar().imported()[0].contents,
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_TRUE(plat::Files::isPrivateFolder(copies()));
    EXPECT_EQ(fx::kind(copy), "");
    EXPECT_EQ(fx::kind(path), "");
    // The Trash must hold the original with its alarm, not the cleaned copy.
    EXPECT_EQ(fx::read(trashed()), withAlarm);
}

TEST_F(Calendar, AnOriginalEditedBeforeTheAnswerStaysAndTheCopyStillGoes)
{
    Pref::set(OrganizerKeys::alarms, true);
    // Runs while the question is open, before its answer takes effect. Only the modification time
    // moves, by five seconds; the contents stay the same, and that alone must count as a change.
    dialogs().setWhileOpen([&](const plat::Alert& alert) {
        if (alert.messageText.startsWith("Did you finish"))
            plat::Files::setModified(folder + "/Review.ics", plat::Clock::now().addSecs(-5));
    });
    dialogs().answerNext(QStringLiteral("Imported • Move to Trash"));
    const QString path = arrive();
    EXPECT_EQ(fx::kind(path), "file");
    EXPECT_EQ(alerts().last(), "Calendar: The original changed and was left in place.");
    // The copy goes even though the original stays, as the two are handled separately after the
    // answer.
    EXPECT_EQ(fx::names(copies()), QStringList());
}

TEST_F(Calendar, AFailedOpeningIsShownUnderCalendar)
{
    calendar().setOpenFails(QStringLiteral("The file couldn’t be imported."));
    const QString path = arrive();
    // The failure is the only alert: without a successful opening, the question about moving the
    // original isn't asked.
    EXPECT_EQ(alerts(), QStringList({"Calendar: The file couldn’t be imported."}));
    EXPECT_EQ(fx::kind(path), "file");
}

// One file that can't be opened, whether Calendar is installed, and the message expected for it.
struct Refusal {
    const char* name;
    QByteArray data;
    bool installed;
    QString message;
};

void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

class CalendarRefusal : public OrganizerFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CalendarRefusal, IsReportedByThePassAndNothingIsOpened)
{
    // Installed per case, unlike in the Calendar fixture, so that one case can run without it.
    if (GetParam().installed)
        plat::Sim::instance().calendar().install();
    // With alarm removal on, the file has to be read and cleaned before opening, which is where
    // the damaged and the oversized file are turned away.
    Pref::set(OrganizerKeys::alarms, true);
    watch({OrganizerKeys::ics});
    add("Review.ics", GetParam().data);
    pass();
    pass();
    EXPECT_TRUE(plat::Sim::instance().calendar().imported().empty());
    // One alert over both passes, worded as a skipped folder rule; a failure of the opening itself
    // appears under "Calendar" instead.
    EXPECT_EQ(alerts(), QStringList({"Folder rule skipped: " + GetParam().message}));
    EXPECT_EQ(fx::names(plat::Paths::temp() + "/Calendar"), QStringList());
}

// The first case has a sound file, so only the absent Calendar can refuse it. The last holds 8 *
// 1024 * 1024 + 1 = 8388609 bytes, one more than 8 MB.
INSTANTIATE_TEST_SUITE_P(Cases, CalendarRefusal,
                         ::testing::Values(Refusal{"no_calendar", withAlarm, false, "Calendar isn't available."},
                                           Refusal{"unclosed_alarm",
                                                   "BEGIN:VCALENDAR\nBEGIN:VALARM\nX:1\nEND:VCALENDAR", true,
                                                   "This calendar file couldn’t be read safely."},
                                           Refusal{"too_large", QByteArray(8 * 1024 * 1024 + 1, 'a'), true,
                                                   "Choose text files totaling 8 MB or less."}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
