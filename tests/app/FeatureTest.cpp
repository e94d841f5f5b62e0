/*
 * Runs a table of settings states through Feature::modified() and then checks how an entry picks
 * its symbol. Each row puts the registered default and stored value it has into the shared Pref
 * defaults, builds a Feature around one fixed id and compares the answer. Because the rows share
 * that id, they rely on finding no value under it at the start; one left by another row would
 * change the result.
 */
#include "app/Feature.h"
#include "app/Pref.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ModifiedCase {
    const char* name;
    Feature::Kind kind;
    std::optional<QVariant> stored;     // written to the settings first
    std::optional<QVariant> registered; // registered default
    bool modified;
};

void PrintTo(const ModifiedCase& c, std::ostream* os)
{
    *os << c.name;
}

class FeatureModified : public ::testing::TestWithParam<ModifiedCase> {};

TEST_P(FeatureModified, FollowsTheStoredValue)
{
    const ModifiedCase& c = GetParam();
    const QString id = QStringLiteral("test.entry");
    if (c.registered)
        Pref::defaults().registerDefaults({{id, *c.registered}});
    // A stored value wins over a registered one: with true registered and false stored, the toggle
    // counts as unmodified.
    if (c.stored)
        Pref::defaults().set(id, *c.stored);
    Feature feature{id, Group::utilities, "Title", "Detail", c.kind, "", false, "Section"};
    EXPECT_EQ(feature.modified(), c.modified);
}

// The first option is the unmodified state of a choice, so a stored "Off" gives false and "High"
// gives true.
const QStringList options{"Off", "Low", "High"};

// A choice is compared with its first option, so having no value at all also counts as modified,
// and so does "Loud", which is not in the list. A toggle or a field without a value is unmodified.
// Actions and configs stay unmodified even with a value stored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FeatureModified,
    ::testing::Values(
        ModifiedCase{"toggle_nothing_stored", Feature::Kind::toggle(), {}, {}, false},
        ModifiedCase{"toggle_on", Feature::Kind::toggle(), QVariant(true), {}, true},
        ModifiedCase{"toggle_off_over_registered_on", Feature::Kind::toggle(), QVariant(false), QVariant(true), false},
        ModifiedCase{"toggle_registered_on", Feature::Kind::toggle(), {}, QVariant(true), true},
        ModifiedCase{"choice_registered_first", Feature::Kind::choice(options), {}, QVariant("Off"), false},
        ModifiedCase{"choice_nothing_at_all", Feature::Kind::choice(options), {}, {}, true},
        ModifiedCase{"choice_first_stored", Feature::Kind::choice(options), QVariant("Off"), {}, false},
        ModifiedCase{"choice_other_option", Feature::Kind::choice(options), QVariant("High"), {}, true},
        ModifiedCase{"choice_outside_options", Feature::Kind::choice(options), QVariant("Loud"), {}, true},
        ModifiedCase{"choice_empty_options", Feature::Kind::choice({}), {}, {}, true},
        ModifiedCase{"choice_empty_options_empty_stored", Feature::Kind::choice({}), QVariant(""), {}, true},
        ModifiedCase{"field_nothing", Feature::Kind::field("Device name"), {}, {}, false},
        ModifiedCase{"field_empty", Feature::Kind::field("Device name"), QVariant(""), {}, false},
        ModifiedCase{"field_text", Feature::Kind::field("Device name"), QVariant("Studio"), {}, true},
        ModifiedCase{"action_never", Feature::Kind::action(), QVariant(true), {}, false},
        ModifiedCase{"config_never", Feature::Kind::config(), QVariant("x"), {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Feature, EmptyIconFallsBackToTheGroupSymbol)
{
    Feature plain{"audio.x", Group::audio, "T", "D", Feature::Kind::action(), "", false, ""};
    Feature own{"audio.y", Group::audio, "T", "D", Feature::Kind::action(), "speaker.wave.2", false, ""};
    EXPECT_EQ(plain.symbol(), "waveform");
    EXPECT_EQ(own.symbol(), "speaker.wave.2");
}

} // namespace
