/*
 * Feeds mutated copies of encoded settings records straight to decode and validate, then to the
 * panel as chosen files, and compares the stored defaults after both rounds with one snapshot
 * taken before the first input.
 */
#include "setup/BackupFixture.h"

#include "setup/TransferPanel.h"
#include "support/FileFixtures.h"
#include "support/Mutator.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace setuptest;

namespace {

// Damaged backups never crash or hang the reader, and a failed import changes no setting.
TEST_F(BackupFixture, DamagedBackupsAreRefusedWithoutChangingAnything)
{
    PreferenceParcel full = sample();
    full.workflows.push_back(Recipe::examples()[4]);
    const std::vector<QByteArray> seeds{sample().encode(), full.encode(), PreferenceParcel().encode(),
                                        QJsonDocument(full.toJson()).toJson(QJsonDocument::Compact)};
    testsupport::Mutator mutator(seeds, 4110);
    // Wraps a seed in depth pairs of brackets: depth 3 turns x into [[[x]]], which strains the
    // reader's handling of nesting.
    mutator.nest = [](const QByteArray& inner, int depth) {
        return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
    };
    const QVariantMap before = Pref::defaults().stored();
    testsupport::fuzz(mutator, 5000, [&](const QByteArray& input) {
        try {
            // Refusal and acceptance both pass here, since a mutant can still be a well-formed
            // backup. The verdict rests on the defaults alone.
            PreferenceParcel::decode(input).validate(center->features());
        } catch (const std::exception&) {
        }
        return Pref::defaults().stored() == before;
    });

    // The same through the panel, whose review alert is left unanswered.
    TransferPanel panel;
    const QString path = testsupport::files::root() + "/fuzzed.quorvantelis";
    testsupport::Mutator through(seeds, 4112);
    for (int i = 0; i < 300; ++i) {
        QFile::remove(path);
        testsupport::files::write(path, through.next());
        plat::Sim::instance().dialogs().chooseNext({path});
        panel.review(*center);
    }
    EXPECT_EQ(Pref::defaults().stored(), before);
    EXPECT_EQ(library().size(), Recipe::examples().size());
}

} // namespace
