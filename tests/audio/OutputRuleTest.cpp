/*
 * Checks the arithmetic of OutputRule, its stored JSON form and how MixerKit keeps rules in the
 * preferences. Tables cover ceilings, presets and odd volumes, while stored bytes go through
 * decode, a kit and encode again. Two fuzz tests repeat that round trip with mutated input,
 * requiring that rules which decode also store alike and that bytes which do not decode are set
 * aside unchanged. The tests share the preference store, so each one writes the keys it depends on
 * before creating a kit.
 */
#include "audio/OutputRule.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "audio/MixerKit.h"
#include "platform/NotificationCenter.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct CeilingCase {
    const char* name;
    std::optional<int> ceiling;
    std::optional<int> preset;
    float current;
    // As a fraction from 0 to 1; without a ceiling it is 1.
    float limit;     // what a ceiling allows
    float automatic; // what connecting on its own applies
};

class OutputRuleCeiling : public ::testing::TestWithParam<CeilingCase> {};

TEST_P(OutputRuleCeiling, LimitsAndAutomaticTargets)
{
    const CeilingCase& c = GetParam();
    const OutputRule rule{"Headphones", c.ceiling, c.preset};
    EXPECT_FLOAT_EQ(OutputRule::limit(c.ceiling), c.limit);
    EXPECT_FLOAT_EQ(rule.automatic(c.current), c.automatic);
}

// The automatic target is the lowest of volume, ceiling and preset: 0.9 with a ceiling of 30 and a
// preset of 70 gives 0.3, while 0.1 with 90 and 70 stays at 0.1. Percentages outside 0 to 100 are
// clamped. A volume that is not finite gives silence, even the infinite one, which is not cut to
// full.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputRuleCeiling,
    ::testing::Values(CeilingCase{"none", std::nullopt, std::nullopt, 0.8f, 1.0f, 0.8f},
                      CeilingCase{"below_the_volume", 50, std::nullopt, 0.8f, 0.5f, 0.5f},
                      CeilingCase{"negative", -20, std::nullopt, 0.8f, 0.0f, 0.0f},
                      CeilingCase{"above_100", 150, std::nullopt, 0.8f, 1.0f, 0.8f},
                      CeilingCase{"nan_volume", 60, 40, nan, 0.6f, 0.0f},
                      CeilingCase{"infinite_volume", std::nullopt, std::nullopt, INFINITY, 1.0f, 0.0f},
                      CeilingCase{"preset_above_ceiling", 30, 70, 0.9f, 0.3f, 0.3f},
                      CeilingCase{"preset_below_volume", 80, 20, 0.6f, 0.8f, 0.2f},
                      CeilingCase{"never_raises", 90, 70, 0.1f, 0.9f, 0.1f},
                      CeilingCase{"negative_preset", std::nullopt, -5, 0.5f, 1.0f, 0.0f},
                      CeilingCase{"negative_volume", std::nullopt, std::nullopt, -0.5f, 1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// An output without a rule is still held to the valid range, so -1 and NaN both become 0.
TEST(OutputRule, LimitedUsesTheRuleOfThatOutputOnly)
{
    MixerKit mixer;
    mixer.setRules({{"Phones", {"Headphones", 40, std::nullopt}}});
    EXPECT_FLOAT_EQ(mixer.limited(0.9f, "Phones"), 0.4f);
    EXPECT_FLOAT_EQ(mixer.limited(0.9f, "Speakers"), 0.9f);
    EXPECT_FLOAT_EQ(mixer.limited(-1, "Speakers"), 0.0f);
    EXPECT_FLOAT_EQ(mixer.limited(nan, "Speakers"), 0.0f);
}

TEST(OutputRule, StoredFormWritesOnlyWhatIsPresent)
{
    const QMap<QString, OutputRule> rules{{"A", {"Speakers", 40, std::nullopt}}, {"B", {"TV", std::nullopt, 25}}};
    // Compared as raw bytes, so the compact layout and the alphabetical order of the keys matter.
    // An absent value is left out, not written as null.
    EXPECT_EQ(OutputRule::encode(rules),
              QByteArray(R"({"A":{"ceiling":40,"name":"Speakers"},"B":{"name":"TV","preset":25}})"));
    EXPECT_EQ(OutputRule::decode(OutputRule::encode(rules)), rules);
}

TEST(OutputRule, RulesAndPreferredOutputSurviveARestartWithoutTheSettingsNotice)
{
    int notices = 0;
    const auto observation =
        plat::NotificationCenter::local().observe(Pref::notification, [&](const QString&) { ++notices; });
    {
        // The inner scope ends this kit before the next one is created, so what the second finds
        // can only come from the preferences.
        MixerKit mixer;
        int rulesChanged = 0;
        QObject::connect(&mixer, &MixerKit::rulesChanged, [&] { ++rulesChanged; });
        const QMap<QString, OutputRule> rules{{"Phones", {"Headphones", 70, 30}}};
        mixer.setRules(rules);
        mixer.setRules(rules); // stored again, announced once
        mixer.setPreferred("Phones");
        EXPECT_EQ(rulesChanged, 1);
    }
    MixerKit again;
    EXPECT_EQ(again.rules().value("Phones"), (OutputRule{"Headphones", 70, 30}));
    EXPECT_EQ(again.preferred(), "Phones");
    // Storing rules and the preferred output must not post the general settings notification,
    // although both are kept in the same preferences.
    EXPECT_EQ(notices, 0);
}

struct StoredCase {
    const char* name;
    QByteArray data;
    bool readable;
};

class StoredRules : public ::testing::TestWithParam<StoredCase> {};

// Merely creating a kit must not rewrite the stored bytes, whether or not they can be read.
TEST_P(StoredRules, UnreadableRulesLeaveTheStoredValueAlone)
{
    Pref::defaults().set(AudioKeys::outputRules, GetParam().data);
    MixerKit mixer;
    EXPECT_EQ(mixer.rules().isEmpty(), !GetParam().readable);
    EXPECT_EQ(Pref::defaults().data(AudioKeys::outputRules), GetParam().data);
}

// A null ceiling counts as absent, but the name is required. Numbers must be whole and fit an int,
// and text such as "40" is not converted. One bad entry rejects the whole set.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredRules,
    ::testing::Values(StoredCase{"valid", R"({"X":{"name":"TV","ceiling":null}})", true},
                      StoredCase{"missing_name", R"({"X":{"ceiling":40}})", false},
                      StoredCase{"fractional_ceiling", R"({"X":{"name":"TV","ceiling":40.5}})", false},
                      StoredCase{"ceiling_as_text", R"({"X":{"name":"TV","ceiling":"40"}})", false},
                      StoredCase{"huge_preset", R"({"X":{"name":"TV","preset":1e300}})", false},
                      StoredCase{"a_list", R"([{"name":"TV"}])", false}, StoredCase{"not_json", "\x01\x02", false}),
    [](const auto& info) { return std::string(info.param.name); });

testsupport::Mutator rulesMutator(std::uint64_t seed)
{
    testsupport::Mutator mutator({R"({"BuiltInSpeakerDevice":{"name":"MacBook Pro Speakers","ceiling":60}})",
                                  R"({"A":{"name":"TV","preset":25},"B":{"name":"B","ceiling":-3,"preset":140}})",
                                  R"({})"},
                                 seed);
    // Wraps the input in nested objects to strain the parser; a depth of 2 gives {"k":{"k":...}}.
    mutator.nest = [](const QByteArray& inner, int depth) {
        return QByteArray("{\"k\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
    };
    return mutator;
}

TEST(OutputRuleFuzz, TheFirstChangeOfDamagedRulesLosesNothing)
{
    testsupport::Mutator mutator = rulesMutator(33);
    const QString aside = AudioKeys::outputRules + QStringLiteral(".unreadable");
    testsupport::fuzz(mutator, 1500, [&](const QByteArray& input) {
        // Removed in each round, because a copy left by an earlier input would be mistaken for one
        // made now.
        Pref::defaults().remove(aside);
        Pref::defaults().set(AudioKeys::outputRules, input);
        const auto decoded = OutputRule::decode(input);
        MixerKit mixer;
        // Creating the kit alone must leave the stored input untouched, byte for byte.
        if (Pref::defaults().data(AudioKeys::outputRules) != input)
            return false;
        // The first change: a rule added to what was read.
        QMap<QString, OutputRule> rules = mixer.rules();
        rules.insert(QStringLiteral("Added"), {QStringLiteral("Added"), 50, std::nullopt});
        mixer.setRules(rules);
        if (OutputRule::decode(Pref::defaults().data(AudioKeys::outputRules)) != rules)
            return false;
        const QVariant kept = Pref::defaults().object(aside);
        // Tests whether decoding succeeded, not whether rules were found: a valid empty object
        // needs no copy, while unreadable input must be kept exactly.
        return decoded ? !kept.isValid() : kept == QVariant(input);
    });
}

TEST(OutputRuleFuzz, AnyStoredBytesGiveRulesThatStoreAlike)
{
    testsupport::Mutator mutator = rulesMutator(32);
    testsupport::fuzz(mutator, 5000, [](const QByteArray& input) {
        const auto rules = OutputRule::decode(input);
        // Input that does not decode is a valid outcome here; the checks below concern only rules
        // that were accepted.
        if (!rules)
            return true;
        for (const OutputRule& rule : *rules) {
            const float target = rule.automatic(0.7f);
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too. The upper bound is the volume passed in, since a rule may lower it but not
            // raise it.
            if (!(target >= 0 && target <= 0.7f))
                return false;
        }
        return OutputRule::decode(OutputRule::encode(*rules)) == rules;
    });
}

} // namespace
