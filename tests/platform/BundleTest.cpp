#include "platform/Bundle.h"
#include "platform/Plist.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString makeBundle(const std::function<void(const QString& info)>& writeInfo)
{
    const QString bundle = testsupport::FreshWorld::home() + QStringLiteral("/Applications/Tool.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    writeInfo(bundle + QStringLiteral("/Contents/Info.plist"));
    return bundle;
}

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
    writeFile(xml + QStringLiteral("/Contents/Info.plist"),
              plat::Plist::toBinary(QVariantMap{{"CFBundleIdentifier", QStringLiteral("com.example.Bin")}}).value());
    EXPECT_EQ(plat::Bundle::identifier(xml), QStringLiteral("com.example.Bin"));
}

struct BadInfo {
    const char* name;
    std::function<void(const QString& info)> write;
};

void PrintTo(const BadInfo& c, std::ostream* os)
{
    *os << c.name;
}

class BundleBadInfo : public ::testing::TestWithParam<BadInfo> {};

TEST_P(BundleBadInfo, GivesNoIdentifierAndLeavesTheFileAlone)
{
    const QString bundle = makeBundle(GetParam().write);
    const QString info = bundle + QStringLiteral("/Contents/Info.plist");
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
                    writeFile(info, QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                               "<key>CFBundleIdentifier</key><string>com.x") +
                                        QByteArray(1, '\0') + "y</string></dict></plist>");
                }},
        BadInfo{"binary_nul_in_identifier",
                [](const QString& info) {
                    const QString id = QString::fromUtf8("com.x\0y", 7);
                    writeFile(info, plat::Plist::toBinary(QVariantMap{{"CFBundleIdentifier", id}}).value());
                }},
        BadInfo{"deep_nesting",
                [](const QString& info) {
                    writeFile(info, "<?xml version=\"1.0\"?><plist version=\"1.0\">" +
                                        QByteArray("<array>").repeated(10000) + QByteArray("</array>").repeated(10000) +
                                        "</plist>");
                }},
        BadInfo{"fifo", [](const QString& info) { ASSERT_EQ(::mkfifo(QFile::encodeName(info).constData(), 0600), 0); }},
        BadInfo{"link_to_endless_device", [](const QString& info) { ASSERT_TRUE(QFile::link("/dev/zero", info)); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
