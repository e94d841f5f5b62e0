// Damaged application-preferences copies: reading gives preferences for the right bundle or
// nothing, never a crash or hang, and a restore that refuses one leaves the domain as it was.

#include "platform/Sim.h"
#include "utilities/AppSettingsCopy.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include "support/FileFixtures.h"
#include "support/Mutator.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString bundle = QStringLiteral("org.example.Notes");

// Wraps the whole input, whichever seed it came from, in XML text: depth 2 around X gives
// <array><array>X</array></array>.
QByteArray xmlNest(const QByteArray& inner, int depth)
{
    return QByteArray("<array>").repeated(depth) + inner + QByteArray("</array>").repeated(depth);
}

TEST(AppSettingsCopyFuzz, DamagedCopiesReadAsPreferencesForTheBundleOrNothing)
{
    // One value of each of several kinds, nested and flat, so the round trip below also compares
    // types. The blob's length is given because its first byte is zero, where a C string would
    // end.
    const QVariantMap preferences{{QStringLiteral("font"), QStringLiteral("Menlo")},
                                  {QStringLiteral("sizes"), QVariantList{qint64(12), 14.5, true}},
                                  {QStringLiteral("window"), QVariantMap{{QStringLiteral("x"), qint64(-3)}}},
                                  {QStringLiteral("blob"), QByteArray("\x00\x7f\xff", 3)}};
    const QByteArray binary = *AppSettingsCopy::encode(bundle, preferences);
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                           R"(<key>bundle</key><string>org.example.Notes</string><key>preferences</key><dict>)"
                           R"(<key>a</key><array><integer>1</integer><real>2.5</real><date>2026-01-02T03:04:05Z</date>)"
                           R"(</array><key>b</key><data>AAEC</data></dict></dict></plist>)";
    // Both seeds must read well before they are damaged; otherwise the loop below could pass by
    // refusing everything.
    ASSERT_EQ(AppSettingsCopy::preferencesFor(*AppSettingsCopy::parse(binary), bundle), preferences);
    ASSERT_TRUE(AppSettingsCopy::preferencesFor(*AppSettingsCopy::parse(xml), bundle));

    testsupport::Mutator mutator({binary, xml}, 69);
    mutator.nest = xmlNest;
    int accepted = 0;
    // A refusal at either step is a correct answer. Only an input that gives preferences is judged
    // further: they must not be empty and the root must still name the same bundle.
    testsupport::fuzz(mutator, 4000, [&](const QByteArray& input) {
        const auto root = AppSettingsCopy::parse(input);
        if (!root)
            return true;
        const auto read = AppSettingsCopy::preferencesFor(*root, bundle);
        if (!read)
            return true;
        ++accepted;
        return !read->isEmpty() && root->toMap().value(QStringLiteral("bundle")).toString() == bundle;
    });
    // Shows that some damaged inputs were accepted, so the stricter check really ran.
    EXPECT_GT(accepted, 0);
}

TEST(AppSettingsCopyFuzz, ARefusedRestoreNeverTouchesTheDomain)
{
    auto& sim = plat::Sim::instance();
    const QString app = sim.workspace().install(bundle, QStringLiteral("Notes"));
    // The stored preferences differ from those in the seed copy, so a restore that went through
    // would show in the comparison.
    const QVariantMap stored{{QStringLiteral("kept"), true}};
    sim.prefDomains().setDomain(bundle, stored);
    const QByteArray seed = *AppSettingsCopy::encode(bundle, {{QStringLiteral("font"), QStringLiteral("Menlo")}});
    // No `nest` is set for this mutator, so deep nesting is not among its mutations.
    testsupport::Mutator mutator({seed}, 7);
    ToolsModule tools;
    const QString path = testsupport::files::root() + QStringLiteral("/Fuzzed.app-settings");
    testsupport::fuzz(mutator, 300, [&](const QByteArray& input) {
        // Each input starts without the previous input's file.
        QFile::remove(path);
        testsupport::files::write(path, input);
        // The choices are scripted before the tool runs, the application first and then the
        // damaged copy.
        sim.dialogs().chooseNext({app});
        sim.dialogs().chooseNext({path});
        sim.dialogs().answerNext(QStringLiteral("Cancel")); // a confirmation, when one comes, is declined
        tools.run(ToolsKeys::restore);
        // Two views of the domain must agree that nothing was written: no replacement was recorded
        // and the stored values are unchanged. The count of pending answers must also be zero, so
        // that answers scripted for one input do not pile up for the next.
        return sim.prefDomains().replacements().isEmpty() && sim.prefDomains().domain(bundle) == stored &&
               sim.dialogs().pendingAnswers() == 0;
    });
}

} // namespace
