/*
 * Checks that QVFiles::lowercaseExtension changes nothing but the case of the last extension and
 * loses no contents on the way. A table of cases covers volumes that tell upper from lower case
 * and volumes that don't; the latter take two moves through a hidden name. The detour tests then
 * make the simulator fail chosen renames, to see that the file is put back or that the message
 * says where it is.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "platform/Sim.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace qvfiles;

struct ExtensionCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    QStringList existing; // each file holds its own name
    // The one file of existing that the call is made for; the others are bystanders.
    QString renamed;
    // Makes the simulator treat the folder as a volume where "photo.JPG" and "photo.jpg" are the
    // same name.
    bool caseInsensitive;
    QStringList after;    // the names in the folder afterwards
    QString refused = {}; // the refusal, or "" when it went through
    int renames = 0;      // the moves it took
};

void PrintTo(const ExtensionCase& c, std::ostream* os)
{
    *os << c.name;
}

class QVFilesLowercaseExtension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(QVFilesLowercaseExtension, RenamesOnlyTheExtension)
{
    const ExtensionCase& c = GetParam();
    const QString folder = fx::root() + "/Folder";
    fx::folder(folder);
    // With its own name as contents, a file can be recognised after a rename, and a swap or
    // overwrite shows up.
    for (const QString& name : c.existing)
        fx::write(folder + "/" + name, name.toUtf8());
    if (c.caseInsensitive)
        plat::Sim::instance().files().setCaseInsensitive(folder);

    EXPECT_EQ(refusal([&] { QVFiles::lowercaseExtension(url(folder + "/" + c.renamed)); }), c.refused);
    EXPECT_EQ(fx::names(folder), c.after);
    EXPECT_EQ(plat::Sim::instance().files().count(plat::FileStep::rename), c.renames);
    // Every file still holds what it held, under its old name or the new one.
    for (const QString& name : c.existing) {
        // Works out where a file should be now. "archive.TAR.GZ" is gone from the expected names,
        // so it becomes "archive.TAR" plus ".gz". A name that is still expected is read as it was,
        // which in the refused case checks both files.
        const QString now =
            c.after.contains(name) ? name : c.renamed.section('.', 0, -2) + "." + name.section('.', -1).toLower();
        EXPECT_EQ(fx::read(folder + "/" + now), name.toUtf8()) << name.toStdString();
    }
}

// The last number counts renames: 1 for a direct move, 2 for the detour, 0 where nothing is to be
// done or the call is refused. The dot that starts ".Profile" does not begin an extension. Two
// names differing only in case need a volume that tells them apart, so that case is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, QVFilesLowercaseExtension,
    ::testing::Values(
        ExtensionCase{"case_sensitive_volume_moves_directly", {"photo.JPG"}, "photo.JPG", false, {"photo.jpg"}, {}, 1},
        ExtensionCase{"case_insensitive_volume_goes_through_a_hidden_name",
                      {"photo.JPG"},
                      "photo.JPG",
                      true,
                      {"photo.jpg"},
                      {},
                      2},
        ExtensionCase{"mixed_case", {"Scan 1.Tiff"}, "Scan 1.Tiff", true, {"Scan 1.tiff"}, {}, 2},
        ExtensionCase{
            "only_the_last_extension", {"archive.TAR.GZ"}, "archive.TAR.GZ", false, {"archive.TAR.gz"}, {}, 1},
        ExtensionCase{"already_lower_case", {"photo.jpg"}, "photo.jpg", true, {"photo.jpg"}},
        ExtensionCase{"no_extension", {"NOTES"}, "NOTES", false, {"NOTES"}},
        ExtensionCase{"hidden_file_without_extension", {".Profile"}, ".Profile", false, {".Profile"}},
        ExtensionCase{"a_different_file_has_the_name",
                      {"photo.JPG", "photo.jpg"},
                      "photo.JPG",
                      false,
                      {"photo.JPG", "photo.jpg"},
                      "A different file already has the lowercase name."}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test beside the table: the parameterized ones are listed under the prefix "Cases/", so
// the shared suite name does not mix them.
TEST(QVFilesLowercaseExtension, RefusesWhatIsNoFileInScope)
{
    const QString downloads = fx::root() + "/Downloads/photo.JPG";
    fx::write(downloads, "data");
    EXPECT_EQ(refusal([&] { QVFiles::lowercaseExtension(url(downloads)); }), scopeMessage);
    EXPECT_EQ(fx::kind(downloads), "file");
    // Only the fact of a refusal is fixed here, not its wording.
    EXPECT_FALSE(refusal([&] { QVFiles::lowercaseExtension(url(fx::root() + "/missing.JPG")); }).isEmpty());
}

class QVFilesLowercaseDetour : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx::write(path, "photo");
        plat::Sim::instance().files().setCaseInsensitive(folder);
    }
    // Must stay above path, whose initial value is built from it; members are initialised in the
    // order they are declared.
    QString folder = fx::root() + "/Volume";
    QString path = folder + "/photo.JPG";
};

TEST_F(QVFilesLowercaseDetour, PutsTheFileBackWhenTheSecondMoveFails)
{
    // Lets one rename pass and fails the next. The file is then under its hidden name, and a third
    // rename, which works, brings it back. The caller sees the original error, not a message about
    // the repair.
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EIO, .after = 1});
    EXPECT_EQ(refusal([&] { QVFiles::lowercaseExtension(url(path)); }), QStringLiteral("platform: %1").arg(EIO));
    EXPECT_EQ(fx::names(folder), QStringList({"photo.JPG"}));
    EXPECT_EQ(fx::read(path), "photo");
}

TEST_F(QVFilesLowercaseDetour, SaysWhereTheContentsAreWhenTheWayBackFailsToo)
{
    // Now the second and third renames both fail, so the file stays under the hidden name.
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EIO, .after = 1, .times = 2});
    const QString refused = refusal([&] { QVFiles::lowercaseExtension(url(path)); });

    // Captures the full path from the message. The hidden name is a dot, a fixed prefix and a UUID
    // in capitals, grouped 8-4-4-4-12.
    const QRegularExpression message("^Could not restore the file\\. Its contents are at "
                                     "(.+/\\.quorvantelis-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12})\\.$");
    const QRegularExpressionMatch match = message.match(refused);
    ASSERT_TRUE(match.hasMatch()) << refused.toStdString();
    // The path in the message has to be usable as it stands, since it is the one way for the user
    // to find the contents again.
    EXPECT_EQ(fx::read(match.captured(1)), "photo");
    EXPECT_EQ(fx::names(folder), QStringList({match.captured(1).section('/', -1)}));
}

} // namespace
