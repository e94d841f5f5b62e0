// Notes on the simulated Mac answers the scripts told to it by name: it activates and shows a
// note of its store by id, in its one window.

#include "platform/AppleScript.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

namespace {

using plat::AppleScript::Result;

const QString id = QStringLiteral("x-coredata://0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4/ICNote/p1234");

// Activates first and then shows the note, the order the journal is checked for. The id goes
// through quoted(), so one containing quotes or backslashes stays a single string.
QString script(const QString& noteId)
{
    return QStringLiteral("tell application \"Notes\"\n    activate\n    show note id ") +
           plat::AppleScript::quoted(noteId) + QStringLiteral("\nend tell");
}

class SimNotesTest : public ::testing::Test {
protected:
    // Notes is installed but not launched, which leaves it to the script to start it. The note is
    // in the store before any script asks for it.
    SimNotesTest()
    {
        sim.workspace().install(plat::SimNotes::bundleId, plat::SimNotes::name);
        plat::SimWindows::Content content;
        content.lines = {QStringLiteral("Milk"), QStringLiteral("Bread")};
        sim.notes().add({id, QStringLiteral("Shopping"), content});
    }

    plat::Sim& sim = plat::Sim::instance();
};

TEST_F(SimNotesTest, ShowsTheNoteInItsWindowInFront)
{
    // Has to be set before the script runs; the refusal cases below show that a denied Notes
    // answers -1743 and shows nothing.
    sim.privacy().setAutomation(plat::SimNotes::bundleId, plat::SimPrivacy::Automation::granted);
    const Result result = plat::AppleScript::run(script(id));
    EXPECT_TRUE(result.ok()) << result.errorMessage.toStdString();
    EXPECT_EQ(sim.notes().shown(), id);
    EXPECT_EQ(sim.notes().journal(), (QStringList{"activate", "show note id " + id}));
    const auto front = plat::Workspace::shared().frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), plat::SimNotes::bundleId) << "launched by the script, then activated";
    // Zero stands for no window, and the queries below need a real one.
    ASSERT_NE(sim.notes().window(), 0u);
    EXPECT_EQ(sim.ax().attribute(sim.notes().window(), "AXTitle"), "Shopping");
    EXPECT_EQ(sim.windows().content(sim.notes().window())->lines, (QStringList{"Milk", "Bread"}));

    // Showing it again keeps the one window.
    const auto window = sim.notes().window();
    // A second run with the same id must reuse the window, so its number is compared with the one
    // taken before.
    EXPECT_TRUE(plat::AppleScript::run(script(id)).ok());
    EXPECT_EQ(sim.notes().window(), window);
}

// One way for the script to fail: whether Notes is installed, whether it may be automated, which
// id is asked for, and the error number that must come back.
struct RefusalCase {
    const char* name;
    bool installed;
    plat::SimPrivacy::Automation automation;
    QString noteId;
    int error;
};

// GoogleTest finds this by overload and prints the case name in a failure instead of the raw bytes
// of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimNotesRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SimNotesRefusal, FailsWithTheMacsError)
{
    auto& sim = plat::Sim::instance();
    if (GetParam().installed)
        sim.workspace().install(plat::SimNotes::bundleId, plat::SimNotes::name);
    sim.privacy().setAutomation(plat::SimNotes::bundleId, GetParam().automation);
    // The stored note has the same id in every case, so only the id in the script decides whether
    // it is found.
    sim.notes().add({id, QStringLiteral("Shopping"), {}});
    const Result result = plat::AppleScript::run(script(GetParam().noteId));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errorNumber, GetParam().error);
    // A refused script must not leave a note shown.
    EXPECT_TRUE(sim.notes().shown().isEmpty());
}

// Each case breaks one condition and keeps the other two good, so each number has one cause: -600
// for an application that cannot be started, -1743 for denied automation, and -1728 for an id
// ending in p1 when the store holds p1234.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimNotesRefusal,
    ::testing::Values(RefusalCase{"notInstalled", false, plat::SimPrivacy::Automation::granted, id, -600},
                      RefusalCase{"automationDenied", true, plat::SimPrivacy::Automation::denied, id, -1743},
                      RefusalCase{"unknownNote", true, plat::SimPrivacy::Automation::granted,
                                  "x-coredata://0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4/ICNote/p1", -1728}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
