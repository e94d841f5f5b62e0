/*
 * Checks the verb a Feature reports for its id, group and kind, with one table row for each rule
 * or for a clash between two of them. Every row becomes a separate run of the single test body,
 * which builds a Feature from the row and compares its verb with the expected text. The rows share
 * no state, so they may run in any order.
 */
#include "app/Feature.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Kind = Feature::Kind;

struct VerbCase {
    const char* name;
    const char* id;
    Group group;
    Kind kind;
    // Read as UTF-8: the ellipsis that ends several verbs is one character stored in three bytes.
    const char* verb;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in a failure,
// not the struct's bytes.
void PrintTo(const VerbCase& c, std::ostream* os)
{
    *os << c.name;
}

class Verb : public ::testing::TestWithParam<VerbCase> {};

TEST_P(Verb, FirstRuleThatAppliesWins)
{
    const VerbCase& c = GetParam();
    // The two middle strings are the same in every row, so a different verb can come only from the
    // id, group or kind.
    const Feature tool{c.id, c.group, "Tool", "", c.kind};
    EXPECT_EQ(tool.verb(), QString::fromUtf8(c.verb));
}

// "toggles.dark" and "toggles.low" share group and kind yet expect different verbs, so the id has
// to be looked at before the group.
INSTANTIATE_TEST_SUITE_P(
    Rows, Verb,
    ::testing::Values(VerbCase{"SavedWorkflow", "studio.recipe.7F1C", Group::files, Kind::config(), "Open workflow…"},
                      VerbCase{"TableBeatsConfigRule", "key.inspect", Group::keyboard, Kind::config(), "Inspect…"},
                      VerbCase{"TableForShortcutSound", "key.sound", Group::keyboard, Kind::config(),
                               "Choose shortcut…"},
                      VerbCase{"StudioConfig", "studio.review", Group::files, Kind::config(), "Open"},
                      VerbCase{"OtherConfig", "audio.devices", Group::audio, Kind::config(), "Set up…"},
                      VerbCase{"MenuBarAction", "menubar.hide", Group::menuBar, Kind::action(), "Open"},
                      VerbCase{"TogglesAction", "toggles.dark", Group::toggles, Kind::action(), "Toggle"},
                      VerbCase{"TableBeatsTogglesGroup", "toggles.low", Group::toggles, Kind::action(), "Review…"},
                      VerbCase{"SpotlightLikeAction", "key.spot.apps", Group::keyboard, Kind::action(), "Open"},
                      VerbCase{"SharedVerb", "tools.lock.clean", Group::utilities, Kind::action(), "Review pause…"},
                      VerbCase{"PasteTool", "studio.plain", Group::clipboard, Kind::action(), "Paste"},
                      VerbCase{"CopyFilename", "files.names", Group::files, Kind::action(), "Copy"},
                      VerbCase{"PlainAction", "window.fill", Group::windows, Kind::action(), "Run"},
                      VerbCase{"IdsCompareExactly", "files.trash.extra", Group::files, Kind::action(), "Run"}),
    [](const ::testing::TestParamInfo<VerbCase>& info) { return std::string(info.param.name); });

} // namespace
