// Folder rules as records: how a rule is made from two folders, how it tells its folders from
// others that took their paths, how a whole list is checked for loops, and its stored form.

#include "workflows/FolderJob.h"

#include "app/DecodingError.h"
#include "platform/Paths.h"
#include "support/FileFixtures.h"
#include "workflows/Delivery.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace files = testsupport::files;

// Takes a full path; callers put the root in front themselves.
QUrl at(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Catches std::exception, so the messages of folder rules, recipes and file checks all come back
// the same way. An empty string means no throw, which is why an empty message in the case tables
// stands for success.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

const QString regularFolder = QStringLiteral("Choose a regular folder.");
const QString reserved = QStringLiteral("Choose a dedicated working folder outside application or system directories.");
// Compared as a whole string, including the typographic apostrophe; a plain one would not match.
const QString outsideScope = QStringLiteral("This location is outside Quorvantelis’s file access scope.");

// The folders of a pair, below the test's files folder ("" for the home folder itself, "~/…" for
// a folder in the simulated user's home), and what making a rule of them says.
struct MakeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QString source;
    QString output;
    QString message; // empty: made
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const MakeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Dropping only the tilde keeps the slash: "~/Library/Incoming" becomes the home path plus
// "/Library/Incoming".
QString place(const QString& relative)
{
    if (relative == QLatin1String("~"))
        return plat::Paths::home();
    if (relative.startsWith(QLatin1String("~/")))
        return plat::Paths::home() + relative.mid(1);
    return files::root() + QLatin1Char('/') + relative;
}

class FolderJobMake : public ::testing::TestWithParam<MakeCase> {};

TEST_P(FolderJobMake, RefusesFoldersThatAreNoSeparateWorkingFolders)
{
    const MakeCase& c = GetParam();
    // The folders are made first, so a refusal comes from the pair itself and not from an absent
    // folder. Only the name "missing" is left uncreated.
    for (const QString& relative : {c.source, c.output})
        if (relative != QLatin1String("missing"))
            files::folder(place(relative));
    EXPECT_EQ(errorOf([&] { FolderJob::make(at(place(c.source)), at(place(c.output)), Recipe()); }), c.message);
}

// Nesting is refused in both directions. "a/b" and "a/bc" are siblings although one path begins
// with the other, so a bare prefix comparison would refuse them wrongly.
INSTANTIATE_TEST_SUITE_P(
    Pairs, FolderJobMake,
    ::testing::Values(MakeCase{"separate", "In", "Out", {}},
                      MakeCase{"same_folder", "In", "In", FolderJob::separateMessage},
                      MakeCase{"output_inside_source", "In", "In/Done", FolderJob::separateMessage},
                      MakeCase{"source_inside_output", "Out/In", "Out", FolderJob::separateMessage},
                      MakeCase{"names_that_share_a_beginning", "a/b", "a/bc", {}},
                      MakeCase{"downloads_in_any_case", "dOwNlOaDs/In", "Out", outsideScope},
                      MakeCase{"the_home_folder", "~", "Out", reserved},
                      MakeCase{"inside_a_library", "~/Library/Incoming", "Out", reserved},
                      MakeCase{"missing_output", "In", "missing", regularFolder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderJob, AMadeRuleHoldsItsResolvedFoldersAndTheirIdentities)
{
    files::folder(files::root() + "/Real/In");
    files::folder(files::root() + "/Out");
    files::link(files::root() + "/Linked", files::root() + "/Real");
    Recipe recipe;
    recipe.name = "Proofs";
    // The source is reached through a linked parent and the output has a trailing slash; the rule
    // must hold neither spelling.
    const FolderJob job = FolderJob::make(at(files::root() + "/Linked/In"), at(files::root() + "/Out/"), recipe);
    EXPECT_EQ(job.source, at(files::root() + "/Real/In"));
    EXPECT_EQ(job.output, at(files::root() + "/Out"));
    // The identity is that of the resolved folder, so verify() can later compare it with what lies
    // at the same path.
    EXPECT_EQ(job.sourceID, Delivery::identity(job.source));
    EXPECT_EQ(job.outputID, Delivery::identity(job.output));
    EXPECT_TRUE(job.enabled);
    EXPECT_EQ(job.recipe, recipe);
    EXPECT_FALSE(job.id.isNull());
    // Equal input still gives a new id, so two rules over the same folders stay distinct records.
    EXPECT_NE(FolderJob::make(job.source, job.output, recipe).id, job.id);
    EXPECT_EQ(errorOf([&] { job.verify(); }), QString());

    Recipe invalid;
    invalid.name = {};
    EXPECT_EQ(errorOf([&] { FolderJob::make(job.source, job.output, invalid); }), Recipe::invalidMessage);
}

TEST(FolderJob, VerifyTellsAReplacedFolderFromAMissingOne)
{
    files::folder(files::root() + "/In");
    files::folder(files::root() + "/Out");
    const FolderJob job = FolderJob::make(at(files::root() + "/In"), at(files::root() + "/Out"), Recipe());
    // Made again under its name, the folder may even get the same inode back.
    ASSERT_TRUE(QDir().rmdir(files::root() + "/Out"));
    files::folder(files::root() + "/Out");
    // The path is a regular folder again, so only the stored identity can reveal the replacement.
    EXPECT_EQ(errorOf([&] { job.verify(); }), FolderJob::changedMessage);
    ASSERT_TRUE(QDir().rmdir(files::root() + "/Out"));
    EXPECT_EQ(errorOf([&] { job.verify(); }), regularFolder);
    // Out is still missing at this point, so both folders would fail and the message shows which
    // one is looked at first.
    ASSERT_TRUE(QDir().rmdir(files::root() + "/In"));
    files::folder(files::root() + "/In");
    EXPECT_EQ(errorOf([&] { job.verify(); }), FolderJob::changedMessage); // the source is checked first
}

class FolderJobRoutes : public ::testing::Test {
protected:
    // Both folders must exist before make() is called. A folder named by several rules has to be
    // left in place on later calls, since earlier rules hold its identity.
    FolderJob rule(const QString& from, const QString& to)
    {
        files::folder(files::root() + '/' + from);
        files::folder(files::root() + '/' + to);
        return FolderJob::make(at(files::root() + '/' + from), at(files::root() + '/' + to), Recipe());
    }
};

TEST_F(FolderJobRoutes, AnOutputThatAnEnabledRuleWatchesIsALoop)
{
    FolderJob first = rule("X", "Y");
    FolderJob second = rule("Y", "Z");
    // Y is the first rule's output and the second rule's source. A chain is enough to be refused;
    // it need not lead back to X.
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes({first, second}); }), FolderJob::loopMessage);
    second.enabled = false;
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes({first, second}); }), QString());
    // Nested deeper inside a watched folder is no loop: the watcher lists direct children only.
    const FolderJob nested = rule("A", "X/Sub");
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes({first, nested}); }), QString());
}

// Rules as "watched>output", a trailing "-" for a paused one, and what checking the list says.
struct RouteCase {
    const char* name;
    std::vector<QString> rules;
    QString message; // empty: accepted
};

void PrintTo(const RouteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the parameter interface alone, because FolderJobRoutes already brings the ::testing::Test
// base and the rule() helper.
class FolderJobRouteCases : public FolderJobRoutes, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(FolderJobRouteCases, RefusesOnlyAnOutputThatAnEnabledRuleWatches)
{
    std::vector<FolderJob> jobs;
    // A copy, because chop() changes it. "B>C-" is noted as paused, cut to "B>C", then split into
    // source B and output C.
    for (QString text : GetParam().rules) {
        const bool paused = text.endsWith('-');
        if (paused)
            text.chop(1);
        FolderJob job = rule(text.section('>', 0, 0), text.section('>', 1, 1));
        // make() returns an enabled rule, so the pause is set afterwards.
        job.enabled = !paused;
        jobs.push_back(job);
    }
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes(jobs); }), GetParam().message);
}

// The order of the list makes no difference, and pausing either the writing or the watching rule
// breaks the loop. Sharing a source or sharing an output is allowed.
INSTANTIATE_TEST_SUITE_P(
    Lists, FolderJobRouteCases,
    ::testing::Values(RouteCase{"a_cycle_of_two", {"X>Y", "Y>X"}, FolderJob::loopMessage},
                      RouteCase{"into_an_earlier_rules_folder", {"A>B", "C>A"}, FolderJob::loopMessage},
                      RouteCase{"into_a_later_rules_folder", {"A>B", "B>C"}, FolderJob::loopMessage},
                      RouteCase{"the_watching_rule_paused", {"A>B", "B>C-"}, {}},
                      RouteCase{"the_writing_rule_paused", {"A>B-", "B>C"}, {}},
                      RouteCase{"one_folder_watched_twice", {"X>Y", "X>Z"}, {}},
                      RouteCase{"one_folder_receiving_twice", {"X>Z", "Y>Z"}, {}},
                      RouteCase{"inside_a_watched_folder", {"X>Y", "A>X/Sub"}, {}},
                      RouteCase{"only_paused_rules", {"X>Y-", "Y>X-"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderJobRoutes, OneChangedFolderFailsTheWholeList)
{
    const FolderJob first = rule("X", "Y");
    const FolderJob second = rule("P", "Q");
    ASSERT_TRUE(QDir().rmdir(files::root() + "/Q"));
    files::folder(files::root() + "/Q");
    // The first rule is intact, but the stale identity of Q in the second fails the list. Once
    // that rule is off, its folders are no longer checked.
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes({first, second}); }), FolderJob::changedMessage);
    FolderJob off = second;
    off.enabled = false;
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes({first, off}); }), QString());
    // Recipes are checked here again, not only in make(), since a rule's fields can be changed
    // after it was made.
    FolderJob invalid = first;
    invalid.recipe.steps = {};
    EXPECT_EQ(errorOf([&] { FolderJob::validateRoutes({invalid}); }), Recipe::invalidMessage);
}

// Filled in field by field and not through make(), so the folders need not exist and the stored
// form is tested without the disk.
FolderJob stored()
{
    FolderJob job;
    job.id = QUuid::createUuid();
    job.source = at("/Users/me/Incoming files");
    job.output = at("/Users/me/Done");
    job.recipe.name = "Sorted";
    // The two identities differ in their number of parts; both must come back as the same text.
    job.sourceID = "2049/77/1700000000123456789";
    job.outputID = "2049/78";
    // The opposite of what make() sets, so a reader that always answered true would be noticed.
    job.enabled = false;
    return job;
}

TEST(FolderJob, TheStoredFormHasTheSevenKeysAndReadsBack)
{
    const FolderJob job = stored();
    const QJsonObject object = job.toJson();
    // QJsonObject returns its keys sorted, so this list is alphabetical and says which keys exist,
    // not how they were inserted.
    EXPECT_EQ(object.keys(), (QStringList{"enabled", "id", "output", "outputID", "recipe", "source", "sourceID"}));
    EXPECT_EQ(object["id"].toString(), job.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(object["source"].toString(), "file:///Users/me/Incoming%20files");
    // The same rule is stored twice and read back as two entries: decoding does not merge equal
    // ids.
    const std::vector<FolderJob> read = FolderJob::decode(FolderJob::encode({job, job}));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].id, job.id);
    EXPECT_EQ(read[1].source, job.source);
    EXPECT_EQ(read[1].output, job.output);
    EXPECT_EQ(read[1].recipe, job.recipe);
    EXPECT_EQ(read[1].sourceID, job.sourceID);
    EXPECT_EQ(read[1].outputID, job.outputID);
    EXPECT_EQ(read[1].enabled, job.enabled);
}

TEST(FolderJob, AnExtraKeyIsIgnoredAndAMissingOneSpoilsTheList)
{
    QJsonObject extra = stored().toJson();
    extra["note"] = "from a later version";
    EXPECT_EQ(FolderJob::decode(QJsonDocument(QJsonArray{extra}).toJson()).size(), 1u);
    for (const char* key : {"id", "source", "output", "recipe", "sourceID", "outputID", "enabled"}) {
        QJsonObject missing = stored().toJson();
        missing.remove(key);
        // An intact record stands before the incomplete one, so the throw shows that no partial
        // list is returned.
        EXPECT_THROW(FolderJob::decode(QJsonDocument(QJsonArray{stored().toJson(), missing}).toJson()), DecodingError)
            << key;
    }
    QJsonObject notAFile = stored().toJson();
    notAFile["source"] = "https://example.com/folder";
    EXPECT_THROW(FolderJob::decode(QJsonDocument(QJsonArray{notAFile}).toJson()), DecodingError);
    QJsonObject wrongType = stored().toJson();
    // A JSON number is not accepted in place of a boolean.
    wrongType["enabled"] = 1;
    EXPECT_THROW(FolderJob::decode(QJsonDocument(QJsonArray{wrongType}).toJson()), DecodingError);
}

} // namespace
