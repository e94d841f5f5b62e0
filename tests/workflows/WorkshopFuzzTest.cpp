// Damaged "studio.recipes" libraries and "studio.jobs" rule lists: the library always opens with
// workflows that validate, the rules open whole or not at all, and the first save keeps whatever
// did not read whole aside, byte for byte.

#include "app/Pref.h"
#include "support/Mutator.h"
#include "support/Settle.h"
#include "workflows/StudioKeys.h"
#include "workflows/Workshop.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("[").repeated(depth) + inner + QByteArray("]").repeated(depth);
}

TEST(WorkshopFuzz, DamagedLibrariesOpenAndTheFirstSaveLosesNothing)
{
    Recipe social = Recipe::examples().front();
    Recipe mine;
    mine.name = QStringLiteral("Client “proof” é");
    mine.pattern = QStringLiteral("{date}-{n}");
    const QByteArray seed = QJsonDocument(QJsonArray{social.toJson(), mine.toJson()}).toJson(QJsonDocument::Compact);
    testsupport::Mutator mutator({seed}, 13);
    mutator.nest = nestJson;
    const QString aside = StudioKeys::recipes + QStringLiteral(".unreadable");
    int whole = 0;
    testsupport::fuzz(mutator, 2500, [&](const QByteArray& input) {
        Pref::defaults().remove(aside);
        Pref::defaults().set(StudioKeys::recipes, input);
        Workshop workshop;
        if (workshop.recipes().empty())
            return false;
        for (const Recipe& recipe : workshop.recipes()) {
            try {
                recipe.validate();
            } catch (const std::exception&) {
                return false;
            }
            recipe.ordered();
        }
        // Opening never rewrites what is stored.
        if (Pref::defaults().data(StudioKeys::recipes) != input)
            return false;

        // The first edit: an import appended and saved.
        Recipe imported;
        imported.name = QStringLiteral("Imported");
        const auto before = workshop.recipes();
        workshop.append({imported});
        workshop.persist();
        const QVariant kept = Pref::defaults().object(aside);
        const bool readWhole = !workshop.keepsUnreadable();
        whole += readWhole ? 1 : 0;
        // Read whole means every stored element is in the library.
        if (readWhole && qsizetype(before.size()) != QJsonDocument::fromJson(input).array().size())
            return false;
        if (Workshop().recipes() != workshop.recipes())
            return false;
        return readWhole ? !kept.isValid() && before.size() + 1 == workshop.recipes().size() : kept == QVariant(input);
    });
    EXPECT_GT(whole, 20);
}

FolderJob seedRule(const char* source, bool enabled)
{
    FolderJob job;
    job.id = QUuid::createUuid();
    job.source = QUrl::fromLocalFile(QString::fromUtf8(source));
    job.output = QUrl::fromLocalFile(QStringLiteral("/Users/me/Done"));
    job.recipe = Recipe::examples()[1];
    job.sourceID = QStringLiteral("2049/1234/1700000000123456789");
    job.outputID = QStringLiteral("2049/1235");
    job.enabled = enabled;
    return job;
}

TEST(WorkshopFuzz, DamagedRuleListsOpenWholeOrEmptyAndTheFirstSaveLosesNothing)
{
    const QByteArray seed = FolderJob::encode({seedRule("/Users/me/Incoming é", false), seedRule("/Work/In", true)});
    testsupport::Mutator mutator({seed}, 29);
    mutator.nest = nestJson;
    const QString aside = StudioKeys::jobs + QStringLiteral(".unreadable");
    int whole = 0;
    testsupport::fuzz(mutator, 2500, [&](const QByteArray& input) {
        Pref::defaults().remove(aside);
        Pref::defaults().set(StudioKeys::jobs, input);
        Workshop workshop;
        const bool readWhole = !workshop.rules().keepsUnreadable();
        if (!readWhole && !workshop.jobs().empty())
            return false;
        if (readWhole && qsizetype(workshop.jobs().size()) != QJsonDocument::fromJson(input).array().size())
            return false;
        // Opening never rewrites what is stored.
        if (Pref::defaults().data(StudioKeys::jobs) != input)
            return false;
        whole += readWhole ? 1 : 0;

        // The rules' first write. Their folders do not exist: the poll it starts finds that after
        // this workshop is gone, and its result is dropped.
        workshop.rules().saveJobs();
        const QVariant kept = Pref::defaults().object(aside);
        if (readWhole ? kept.isValid() : kept != QVariant(input))
            return false;
        return Workshop().jobs().size() == workshop.jobs().size();
    });
    testsupport::settle();
    EXPECT_GT(whole, 20);
}

} // namespace
