/*
 * Checks how links to Notes notes are read, written and opened. Two tables of cases pin the
 * accepted spellings: one feeds links to the parser, the other turns Notes ids into links. The
 * remaining tests pass a link to `CaptureModule::openNote` and look at the simulated platform
 * afterwards: the script sent, the note shown and the alerts raised. They all use the one
 * `plat::Sim` instance, so a test that needs Notes installed and automation granted sets both
 * before it opens a link.
 */
#include "capture/NoteLink.h"
#include "capture/CaptureModule.h"
#include "capture/CaptureSystem.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

// Upper case, the form in which ids are sent to Notes; cases that need another spelling derive it
// with `toLower()`.
const QString store = QStringLiteral("6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F");

struct LinkCase {
    const char* name;
    QString url;
    bool accepted;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure,
// where it would otherwise dump the struct's bytes.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoteLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(NoteLinks, AcceptOnlyTheExactForm)
{
    // Compares acceptance alone. The store and number read from a link are checked by the tests
    // below that open one.
    EXPECT_EQ(NoteLink::parse(GetParam().url).has_value(), GetParam().accepted);
}

// The number must fit 64 unsigned bits: 18446744073709551615 is 2^64 - 1 and passes, one more is
// refused. A leading plus is read, a minus is not. Scheme and host are compared with their case,
// while the UUID may be in either case but not in braces. GoogleTest builds test names from
// `name`, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, NoteLinks,
    ::testing::Values(LinkCase{"valid", "quorvantelis://note/" + store + "/42", true},
                      LinkCase{"lower_case_uuid", "quorvantelis://note/" + store.toLower() + "/42", true},
                      LinkCase{"plus_number", "quorvantelis://note/" + store + "/+7", true},
                      LinkCase{"upper_case_scheme", "QUORVANTELIS://note/" + store + "/42", false},
                      LinkCase{"other_host", "quorvantelis://Note/" + store + "/42", false},
                      LinkCase{"extra_component", "quorvantelis://note/" + store + "/42/1", false},
                      LinkCase{"negative", "quorvantelis://note/" + store + "/-1", false},
                      LinkCase{"empty_number", "quorvantelis://note/" + store + "/", false},
                      LinkCase{"not_a_number", "quorvantelis://note/" + store + "/abc", false},
                      LinkCase{"overflow", "quorvantelis://note/" + store + "/18446744073709551616", false},
                      LinkCase{"largest", "quorvantelis://note/" + store + "/18446744073709551615", true},
                      LinkCase{"bad_uuid", "quorvantelis://note/not-a-uuid/42", false},
                      LinkCase{"braced_uuid", "quorvantelis://note/{" + store + "}/42", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoteIdCase {
    const char* name;
    QString noteId;
    QString link; // empty: none
};

void PrintTo(const NoteIdCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoteLinkFromNoteId : public ::testing::TestWithParam<NoteIdCase> {};

TEST_P(NoteLinkFromNoteId, IsWrittenOnlyForANotesNoteId)
{
    const auto link = CaptureSystem::noteURL(GetParam().noteId);
    // The message dereferences `link` only when the expectation fails, which is just when it holds
    // a value.
    if (GetParam().link.isEmpty())
        EXPECT_FALSE(link.has_value()) << link->toStdString();
    else
        EXPECT_EQ(link, GetParam().link);
}

const QString example = QStringLiteral("0B9E2F3C-1D2A-4B5C-8D6E-7F8091A2B3C4");

// Accepted ids come out in one form: the UUID in upper case and the number without leading zeros,
// so p0042 ends in /42. Everything else gives no link, including a query or a further component
// after a valid id.
INSTANTIATE_TEST_SUITE_P(
    Ids, NoteLinkFromNoteId,
    ::testing::Values(NoteIdCase{"note", "x-coredata://" + example + "/ICNote/p1234",
                                 "quorvantelis://note/" + example + "/1234"},
                      NoteIdCase{"lowerCaseUuid", "x-coredata://" + example.toLower() + "/ICNote/p1234",
                                 "quorvantelis://note/" + example + "/1234"},
                      NoteIdCase{"leadingZeros", "x-coredata://" + example + "/ICNote/p0042",
                                 "quorvantelis://note/" + example + "/42"},
                      NoteIdCase{"largest", "x-coredata://" + example + "/ICNote/p18446744073709551615",
                                 "quorvantelis://note/" + example + "/18446744073709551615"},
                      NoteIdCase{"otherEntity", "x-coredata://" + example + "/ICFolder/p1234", ""},
                      NoteIdCase{"withoutP", "x-coredata://" + example + "/ICNote/1234", ""},
                      NoteIdCase{"onlyP", "x-coredata://" + example + "/ICNote/p", ""},
                      NoteIdCase{"notANumber", "x-coredata://" + example + "/ICNote/p12a", ""},
                      NoteIdCase{"negative", "x-coredata://" + example + "/ICNote/p-1", ""},
                      NoteIdCase{"overflow", "x-coredata://" + example + "/ICNote/p18446744073709551616", ""},
                      NoteIdCase{"otherScheme", "x-coredatax://" + example + "/ICNote/p1", ""},
                      NoteIdCase{"hostNoUuid", "x-coredata://store/ICNote/p1", ""},
                      NoteIdCase{"extraComponent", "x-coredata://" + example + "/ICNote/p1/2", ""},
                      NoteIdCase{"missingEntity", "x-coredata://" + example + "/p1", ""},
                      NoteIdCase{"query", "x-coredata://" + example + "/ICNote/p1?x=1", ""},
                      NoteIdCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The id goes in with a lower-case UUID while Notes holds the upper-case one, so the note is found
// only if the link or the script has changed the case. The journal also fixes the order: Notes is
// activated before the note is shown.
TEST(NoteLink, ARoundTripShowsTheSameNoteInNotes)
{
    auto& sim = plat::Sim::instance();
    sim.workspace().install(plat::SimNotes::bundleId, plat::SimNotes::name);
    sim.privacy().setAutomation(plat::SimNotes::bundleId, plat::SimPrivacy::Automation::granted);
    const QString noteId = "x-coredata://" + example.toLower() + "/ICNote/p1234";
    const QString stored = "x-coredata://" + example + "/ICNote/p1234";
    sim.notes().add({stored, QStringLiteral("Plans"), {}});

    const auto link = CaptureSystem::noteURL(noteId);
    ASSERT_TRUE(link);
    CaptureModule::openNote(*link);
    EXPECT_EQ(sim.notes().shown(), stored);
    EXPECT_EQ(sim.notes().journal(), (QStringList{"activate", "show note id " + stored}));
    EXPECT_TRUE(sim.dialogs().shown().empty());
}

// Notes is installed and may be automated, so what fails is the lookup of note 77. The error text
// from Notes must reach the alert unchanged, with the id in the form that was sent.
TEST(NoteLink, ANoteNotesDoesNotHoldSaysSo)
{
    auto& sim = plat::Sim::instance();
    sim.workspace().install(plat::SimNotes::bundleId, plat::SimNotes::name);
    sim.privacy().setAutomation(plat::SimNotes::bundleId, plat::SimPrivacy::Automation::granted);
    CaptureModule::openNote("quorvantelis://note/" + example + "/77");
    ASSERT_EQ(sim.dialogs().shown().size(), 1u);
    EXPECT_EQ(sim.dialogs().shown()[0].alert.messageText, "Could not open the note");
    EXPECT_EQ(sim.dialogs().shown()[0].alert.informativeText,
              "Notes got an error: Can’t get note id \"x-coredata://" + example + "/ICNote/p77\".");
}

TEST(NoteLink, OpeningAsksNotesForTheNoteById)
{
    // Both loose spellings at once: the lower-case UUID must reach the script in upper case, and
    // +7 as p7.
    CaptureModule::openNote("quorvantelis://note/" + store.toLower() + "/+7");
    const auto& sent = plat::Sim::instance().appleScript().sent();
    // Exactly one script may have been sent; the assertion also guards the index below.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("show note id \"x-coredata://" + store + "/ICNote/p7\"")) << sent[0].toStdString();
}

// Nothing is installed, granted or answered here. Whatever the cause of the failure, the user sees
// a single alert with this title.
TEST(NoteLink, AFailedScriptSaysSo)
{
    CaptureModule::openNote("quorvantelis://note/" + store + "/1");
    const auto& shown = plat::Sim::instance().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.messageText, "Could not open the note");
}

TEST(NoteLink, AFailureWithoutTextIsAnAutomationRefusal)
{
    // Has to match the script `openNote` sends character for character, line breaks and
    // indentation included, since the answer below is registered for this source.
    const QString source =
        "tell application \"Notes\"\n    activate\n    show note id \"x-coredata://" + store + "/ICNote/p1\"\nend tell";
    // The failure carries a number but an empty text, so the alert has nothing to quote and must
    // show its own sentence about permissions.
    plat::Sim::instance().appleScript().answer(source, plat::SimAppleScript::failure(-1743, {}));
    CaptureModule::openNote("quorvantelis://note/" + store + "/1");
    const auto& shown = plat::Sim::instance().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.informativeText, "macOS declined the request. Check Automation permissions.");
}

} // namespace
