/*
 * Checks what can be read from an application bundle on disk: its identifier, its signature and
 * its executable. Each test builds a small .app below the test's home folder, changes one thing in
 * it and then asks plat::Bundle. The identifier tests write Info.plist themselves, in good and bad
 * forms. The seal tests start from a complete bundle made by writeApplication, so a verdict other
 * than valid comes from the change made afterwards. The fuzz test feeds mutated seals through the
 * same check.
 */
#include "platform/Bundle.h"
#include "platform/Digest.h"
#include "platform/Plist.h"
#include "support/Mutator.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Makes only the Contents folder and leaves Info.plist to the callback, which gets its full path.
// That lets a case put something other than a regular file there, such as a fifo or a link.
QString makeBundle(const std::function<void(const QString& info)>& writeInfo)
{
    const QString bundle = testsupport::FreshWorld::home() + QStringLiteral("/Applications/Tool.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    writeInfo(bundle + QStringLiteral("/Contents/Info.plist"));
    return bundle;
}

// Truncates a file that already exists. The ASSERT needs a void function and leaves only this
// helper, so after a failed open the calling test still runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(Bundle, ReadsTheIdentifierFromXmlOrBinary)
{
    const QString xml = makeBundle([](const QString& info) {
        writeFile(info, R"(<?xml version="1.0"?><plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>com.example.Tool</string></dict></plist>)");
    });
    EXPECT_EQ(plat::Bundle::identifier(xml), QStringLiteral("com.example.Tool"));
    QFile::remove(xml + QStringLiteral("/Contents/Info.plist"));
    // The same path now holds the other format, so the second read must give the new identifier
    // and not repeat the one read before.
    writeFile(xml + QStringLiteral("/Contents/Info.plist"),
              plat::Plist::toBinary(QVariantMap{{"CFBundleIdentifier", QStringLiteral("com.example.Bin")}}).value());
    EXPECT_EQ(plat::Bundle::identifier(xml), QStringLiteral("com.example.Bin"));
}

// `write` gets the path of Info.plist and must leave an entry there, since the test looks it up
// before and after the read.
struct BadInfo {
    const char* name;
    std::function<void(const QString& info)> write;
};

// GoogleTest finds this by argument lookup and prints the case by its name; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const BadInfo& c, std::ostream* os)
{
    *os << c.name;
}

class BundleBadInfo : public ::testing::TestWithParam<BadInfo> {};

TEST_P(BundleBadInfo, GivesNoIdentifierAndLeavesTheFileAlone)
{
    const QString bundle = makeBundle(GetParam().write);
    const QString info = bundle + QStringLiteral("/Contents/Info.plist");
    // lstat looks at the entry itself. For the link row, stat would follow it to the device and
    // say nothing about the link.
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(info).constData(), &before), 0);
    EXPECT_FALSE(plat::Bundle::identifier(bundle).has_value());
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(info).constData(), &after), 0); // another app's file stays where it is
    EXPECT_EQ(after.st_ino, before.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleBadInfo,
    ::testing::Values(
        BadInfo{"xml_nul_in_identifier",
                [](const QString& info) {
                    // The NUL is added as a one-byte array because a plain literal converted to
                    // QByteArray ends at its first NUL, which would cut off the rest of the
                    // document.
                    writeFile(info, QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                               "<key>CFBundleIdentifier</key><string>com.x") +
                                        QByteArray(1, '\0') + "y</string></dict></plist>");
                }},
        BadInfo{"binary_nul_in_identifier",
                [](const QString& info) {
                    // The length is given because the text would otherwise end at the NUL: "com.x"
                    // is 5 bytes, the NUL the 6th and "y" the 7th.
                    const QString id = QString::fromUtf8("com.x\0y", 7);
                    writeFile(info, plat::Plist::toBinary(QVariantMap{{"CFBundleIdentifier", id}}).value());
                }},
        BadInfo{"deep_nesting",
                [](const QString& info) {
                    // Every array is closed again, so the document is well formed and only its
                    // depth is unusual. A parser that recurses once per level would go 10000 calls
                    // deep.
                    writeFile(info, "<?xml version=\"1.0\"?><plist version=\"1.0\">" +
                                        QByteArray("<array>").repeated(10000) + QByteArray("</array>").repeated(10000) +
                                        "</plist>");
                }},
        BadInfo{"fifo", [](const QString& info) { ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0); }},
        BadInfo{"link_to_endless_device", [](const QString& info) { ASSERT_TRUE(QFile::link("/dev/zero", info)); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Signature and `runnable` are separate answers: a bundle with a changed executable is invalid but
// still has an executable to name.
struct SealCase {
    const char* name;
    std::function<void(const QString& bundle)> change;
    plat::Bundle::Signature signature;
    bool runnable;
};

void PrintTo(const SealCase& c, std::ostream* os)
{
    *os << c.name;
}

class BundleSeal : public ::testing::TestWithParam<SealCase> {};

TEST_P(BundleSeal, HoldsOnlyWhileEverySealedFileIsAsSealed)
{
    const QString bundle = testsupport::FreshWorld::home() + QStringLiteral("/Tool.app");
    plat::Bundle::writeApplication(bundle, QStringLiteral("com.example.tool"));
    GetParam().change(bundle);
    EXPECT_EQ(plat::Bundle::signature(bundle), GetParam().signature);
    EXPECT_EQ(plat::Bundle::executable(bundle).has_value(), GetParam().runnable);
}

// Starts with a slash because it is appended directly to the bundle's path.
const QString sealFile = QStringLiteral("/Contents/_CodeSignature/CodeResources");

// Replaces the whole seal by one that holds nothing but `files2`. The keys of `files` are paths
// relative to Contents, each with a dictionary that holds the digest as `hash2`; an empty map
// gives a readable seal that lists no file.
void seal(const QString& bundle, const QVariantMap& files)
{
    QFile::remove(bundle + sealFile);
    writeFile(bundle + sealFile, *plat::Plist::toBinary(QVariantMap{{QStringLiteral("files2"), files}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleSeal,
    ::testing::Values(
        SealCase{"as_written", [](const QString&) {}, plat::Bundle::Signature::valid, true},
        SealCase{"unsealed", [](const QString& b) { QDir(b + "/Contents/_CodeSignature").removeRecursively(); },
                 plat::Bundle::Signature::none, true},
        SealCase{"executable_changed",
                 [](const QString& b) {
                     // One appended byte changes the file's digest but leaves it in place with its
                     // permissions, so it still counts as an executable.
                     QFile file(b + "/Contents/MacOS/Tool");
                     ASSERT_TRUE(file.open(QIODevice::Append));
                     file.write("!");
                 },
                 plat::Bundle::Signature::invalid, true},
        SealCase{"executable_not_sealed", [](const QString& b) { seal(b, {}); }, plat::Bundle::Signature::invalid,
                 true},
        SealCase{"sealed_path_escapes",
                 [](const QString& b) {
                     // The executable's entry gets the digest of its real content, so what sets
                     // this row apart from executable_not_sealed is the second entry. From
                     // Contents, "../../outside" climbs past Tool.app and names a file beside the
                     // bundle.
                     const QByteArray program = [&] {
                         QFile file(b + "/Contents/MacOS/Tool");
                         return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                     }();
                     QVariantMap files{
                         {"MacOS/Tool",
                          QVariantMap{{"hash2", plat::Digest::of(plat::Digest::Algorithm::sha256, program)}}},
                         {"../../outside", QVariantMap{{"hash2", QByteArray()}}}};
                     seal(b, files);
                 },
                 plat::Bundle::Signature::invalid, true},
        SealCase{"seal_unreadable",
                 [](const QString& b) {
                     // A seal that exists but cannot be parsed is invalid. Only a bundle without a
                     // seal, as in the unsealed row, has the signature none.
                     seal(b, {});
                     writeFile(b + sealFile, "garbage");
                 },
                 plat::Bundle::Signature::invalid, true},
        SealCase{"executable_missing", [](const QString& b) { QFile::remove(b + "/Contents/MacOS/Tool"); },
                 plat::Bundle::Signature::invalid, false},
        SealCase{"executable_a_link",
                 [](const QString& b) {
                     // The link leads to the same program inside the same bundle, and still it is
                     // not accepted as the executable.
                     QFile::rename(b + "/Contents/MacOS/Tool", b + "/Contents/MacOS/Real");
                     QFile::link(b + "/Contents/MacOS/Real", b + "/Contents/MacOS/Tool");
                 },
                 plat::Bundle::Signature::invalid, false}),
    [](const ::testing::TestParamInfo<SealCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Any seal a disk image may carry is judged without a crash or a hang, and a seal that names no
// file with its right digest never holds.
TEST(BundleSealFuzz, AnySealIsJudged)
{
    const QString bundle = testsupport::FreshWorld::home() + QStringLiteral("/Fuzz.app");
    plat::Bundle::writeApplication(bundle, QStringLiteral("com.example.fuzz"));
    QFile original(bundle + sealFile);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The seal that writeApplication made is the one starting sample, so mutations begin from a
    // seal that holds.
    testsupport::Mutator mutator({original.readAll()}, 6801);
    original.close();
    testsupport::fuzz(mutator, 400, [&](const QByteArray& bytes) {
        QFile::remove(bundle + sealFile);
        writeFile(bundle + sealFile, bytes);
        const plat::Bundle::Signature signature = plat::Bundle::signature(bundle);
        // A seal file is written in every round, whatever its bytes, so none is never an
        // acceptable answer.
        if (signature == plat::Bundle::Signature::none)
            return false;
        if (signature == plat::Bundle::Signature::invalid)
            return true;
        // A mutated seal may still hold, for example when the mutation left the listed files
        // alone. The bytes are then parsed again here, and they must at least list the executable,
        // which is named after the bundle: Fuzz.app has MacOS/Fuzz.
        const auto value = plat::Plist::fromData(bytes);
        return value && value->toMap().value(QStringLiteral("files2")).toMap().contains(QStringLiteral("MacOS/Fuzz"));
    });
}

} // namespace
