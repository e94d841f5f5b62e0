/*
 * Checks the translation between Mac paths and the local folders that stand for them. local()
 * gives the folder for a Mac path and macPath() leads back, or gives nothing for a path outside
 * those folders. The last test also points the app's home through a link, by way of an environment
 * variable, to check that both spellings of a folder are recognised.
 */
#include "platform/Paths.h"

#include "support/FileFixtures.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

namespace fx = testsupport::files;
using plat::Paths::local;
using plat::Paths::macPath;

TEST(PathsMacPath, GivesBackTheMacPathALocalPathStandsFor)
{
    for (const QString& mac :
         {QStringLiteral("/Applications/Safari.app"), QStringLiteral("/Users"), QStringLiteral("/Volumes/Stick/Work"),
          QStringLiteral("/Library/Caches"), QStringLiteral("/System"), QStringLiteral("/private/tmp")})
        EXPECT_EQ(macPath(local(mac)), mac);
    EXPECT_EQ(macPath(plat::Paths::macRoot()), "/");
    EXPECT_EQ(macPath(plat::Paths::home()), "/Users/" + QDir(plat::Paths::home()).dirName());
}

TEST(PathsMacPath, NamesNothingOutsideTheMacsFolders)
{
    const QString root = plat::Paths::macRoot();
    // "/Users2" and "Extra/Users" share only leading text with a valid folder, so comparing bare
    // prefixes would wrongly accept them. "/Users" is itself a Mac path, not a local one.
    for (const QString& path : {QStringLiteral("/usr/share"), root + "/Other", root + "/Users2", root + "Extra/Users",
                                plat::Paths::appHome(), QStringLiteral("/Users")})
        EXPECT_EQ(macPath(path), std::nullopt) << path.toStdString();
}

TEST(PathsMacPath, ReadsAPathWithTheLinksToTheAppsFolderResolved)
{
    const QString real = QDir(fx::root()).canonicalPath() + "/real";
    QDir().mkpath(real);
    fx::link(fx::root() + "/via", real);
    // Kept so the variable can be put back at the end; it belongs to the whole process, and later
    // tests would otherwise use this home.
    const QByteArray ownHome = qgetenv("QUORVANTELIS_HOME");
    qputenv("QUORVANTELIS_HOME", (fx::root() + "/via/home").toUtf8());
    const QString desktop = plat::Paths::desktop();
    // desktop() is spelled through the link and the other path through the real folder; both must
    // name the same Mac path.
    EXPECT_EQ(macPath(desktop), macPath(real + "/home/Mac/Users/" + QDir(plat::Paths::home()).dirName() + "/Desktop"));
    EXPECT_TRUE(macPath(real + "/home/Mac/Volumes").has_value());
    qputenv("QUORVANTELIS_HOME", ownHome);
}

} // namespace
