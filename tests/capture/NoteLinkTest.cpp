#include "capture/NoteLink.h"
#include "capture/CaptureModule.h"
#include "platform/Sim.h"

#include <gtest/gtest.h>

namespace {

const QString store = QStringLiteral("6F1C4E2A-0B3D-4C5E-8F90-1A2B3C4D5E6F");

struct LinkCase {
    const char* name;
    QString url;
    bool accepted;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoteLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(NoteLinks, AcceptOnlyTheExactForm)
{
    EXPECT_EQ(NoteLink::parse(GetParam().url).has_value(), GetParam().accepted);
}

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

TEST(NoteLink, OpeningAsksNotesForTheNoteById)
{
    CaptureModule::openNote("quorvantelis://note/" + store.toLower() + "/+7");
    const auto& sent = plat::Sim::instance().appleScript().sent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("show note id \"x-coredata://" + store + "/ICNote/p7\"")) << sent[0].toStdString();
}

TEST(NoteLink, AFailedScriptSaysSo)
{
    CaptureModule::openNote("quorvantelis://note/" + store + "/1");
    const auto& shown = plat::Sim::instance().dialogs().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.messageText, "Could not open the note");
}

} // namespace
