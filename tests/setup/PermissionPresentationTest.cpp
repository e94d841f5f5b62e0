// How each permission is drawn and explained, and the label of each state.

#include "setup/PermissionPresentation.h"
#include "shell/kit/GroupColor.h"

#include <gtest/gtest.h>

namespace {

namespace P = PermissionPresentation;

// Holds the presentation of permissions to two fixed tables: one gives a key's icon, colour,
// purpose and names, the other a state's label and whether it counts as verified. Every Look row
// becomes a test case of its own, which puts the row's key to the PermissionPresentation functions
// and compares each answer with the row. Besides the named applications the rows include
// automation targets without wording of their own, so the fallback texts are held too. Labels
// depend on the state alone and are checked in a separate plain test.
struct Look {
    const char* name;
    PermissionKey key;
    QString icon;
    Group color;
    QString purpose;
    QString heading;
    QString pane;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Look.
// Without it a failing case would print the struct as raw bytes.
void PrintTo(const Look& look, std::ostream* os)
{
    *os << look.name;
}

class Looks : public ::testing::TestWithParam<Look> {};

TEST_P(Looks, IconColourPurposeAndNames)
{
    const Look& look = GetParam();
    EXPECT_EQ(P::icon(look.key), look.icon);
    EXPECT_EQ(P::colorGroup(look.key), look.color);
    // The expected colour is looked up from the row's group, so changing a group's shade needs no
    // change here, while moving a key to another group does.
    EXPECT_EQ(P::color(look.key), Groups::color(look.color));
    EXPECT_EQ(P::purpose(look.key), look.purpose);
    EXPECT_EQ(P::heading(look.key), look.heading);
    EXPECT_EQ(P::paneName(look.key), look.pane);
}

PermissionKey app(const char* bundle)
{
    return PermissionKey::automation(QString::fromLatin1(bundle));
}

// The closing lambda turns Look::name into the test's name, so names must be unique and hold no
// spaces or punctuation. An id without an entry is used as it stands: com.example.Editor gives the
// heading "com.example.Editor automation" and the pane name "com.example.Editor".
INSTANTIATE_TEST_SUITE_P(
    Keys, Looks,
    ::testing::Values(Look{"Accessibility", PermissionKey::accessibility(), "accessibility", Group::finder,
                           "Move windows, customize clicks and use shortcuts.", "Accessibility", "Accessibility"},
                      Look{"Screen", PermissionKey::screen(), "viewfinder", Group::capture,
                           "Capture a region, scroll a page or copy text from your screen.", "Screen Recording",
                           "Screen & System Audio Recording"},
                      Look{"Input", PermissionKey::input(), "hand.tap", Group::windows,
                           "Recognize custom taps and swipes on your trackpad.", "Input Monitoring",
                           "Input Monitoring"},
                      Look{"Finder", app("com.apple.finder"), "macwindow", Group::finder,
                           "Use selected files, manage windows and run Finder actions.", "Finder automation", "Finder"},
                      Look{"SystemEvents", app("com.apple.systemevents"), "switch.2", Group::capture,
                           "Switch between light and dark mode.", "System Events automation", "System Events"},
                      Look{"Notes", app("com.apple.Notes"), "note.text", Group::toggles, "Copy or open links to notes.",
                           "Notes automation", "Notes"},
                      Look{"Mail", app("com.apple.mail"), "envelope", Group::finder, "Copy a link to a selected email.",
                           "Mail automation", "Mail"},
                      Look{"Music", app("com.apple.Music"), "music.note", Group::audio,
                           "Adjust Music volume and control playback.", "Music automation", "Music"},
                      Look{"Spotify", app("com.spotify.client"), "waveform", Group::windows,
                           "Adjust Spotify volume and control playback.", "Spotify automation", "Spotify"},
                      // Bundle ids are compared exactly: a lower-case Notes is another application.
                      Look{"NotesInLowerCase", app("com.apple.notes"), "waveform", Group::capture,
                           "Control com.apple.notes.", "com.apple.notes automation", "com.apple.notes"},
                      Look{"OtherApplication", app("com.example.Editor"), "waveform", Group::capture,
                           "Control com.example.Editor.", "com.example.Editor automation", "com.example.Editor"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PermissionLabels, OnlyAGrantIsDrawnAsVerified)
{
    const std::pair<PermissionState, QString> labels[] = {
        {PermissionState::granted, "Verified"},
        {PermissionState::missing, "Set up"},
        {PermissionState::denied, "Off"},
        {PermissionState::notRunning, "App closed"},
        {PermissionState::notInstalled, "Not installed"},
        {PermissionState::unknown, "Check access"},
    };
    for (const auto& [state, label] : labels) {
        EXPECT_EQ(P::label(state), label);
        // The expected value is true for granted and false for the other five, unknown included.
        // The label is streamed because the loop would not otherwise show which state failed.
        EXPECT_EQ(P::verified(state), state == PermissionState::granted) << label.toStdString();
    }
}

} // namespace
