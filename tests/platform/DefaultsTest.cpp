#include "platform/Defaults.h"
#include "platform/Clock.h"
#include "platform/Plist.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPointF>

#include <gtest/gtest.h>

using plat::Defaults;

namespace {

QString domainPath()
{
    return testsupport::FreshWorld::home() + QStringLiteral("/test.plist");
}

QVariantMap storedOnDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return plat::Plist::fromData(file.readAll()).value_or(QVariant()).toMap();
}

TEST(Defaults, RegisteredValuesAreReadButNeverStored)
{
    Defaults defaults(domainPath());
    defaults.registerDefaults({{"dock.show", true}, {"appearance", QStringLiteral("System")}});
    defaults.set("menu.classic", true);
    ASSERT_TRUE(defaults.synchronize());

    EXPECT_TRUE(defaults.boolean("dock.show"));
    EXPECT_EQ(defaults.string("appearance"), "System");
    EXPECT_FALSE(defaults.isStored("dock.show"));
    const QVariantMap onDisk = storedOnDisk(domainPath());
    EXPECT_EQ(onDisk.keys(), QStringList{"menu.classic"});
}

TEST(Defaults, StoredValueWinsOverRegisteredOne)
{
    Defaults defaults(domainPath());
    defaults.registerDefaults({{"appearance", QStringLiteral("System")}});
    defaults.set("appearance", QStringLiteral("Dark"));
    EXPECT_EQ(defaults.string("appearance"), "Dark");
    defaults.remove("appearance");
    EXPECT_EQ(defaults.string("appearance"), "System");
}

TEST(Defaults, WritesAreSavedOnTheNextTurnAndASecondInstanceReadsThem)
{
    {
        Defaults first(domainPath());
        first.set("pinned", QStringList{"capture.text", "tools.awake"});
        first.set("bindings", QByteArray("{\"window.fill\":{}}"));
        first.set("empty", QVariantMap());
        EXPECT_FALSE(QFile::exists(domainPath()));
        plat::Clock::advance(0);
        EXPECT_TRUE(QFile::exists(domainPath()));

        Defaults second(domainPath());
        EXPECT_EQ(second.stringList("pinned"), (QStringList{"capture.text", "tools.awake"}));
        EXPECT_EQ(second.data("bindings"), QByteArray("{\"window.fill\":{}}"));
        // An empty dictionary is a value, not an absent key.
        EXPECT_TRUE(second.contains("empty"));
        EXPECT_TRUE(second.dictionary("empty").isEmpty());
    }
}

TEST(Defaults, WrongTypesAndMissingKeysGiveEmptyValues)
{
    Defaults defaults(domainPath());
    defaults.set("text", QStringLiteral("hello"));
    defaults.set("number", qint64(7));
    defaults.set("mixed", QVariantList{QStringLiteral("a"), qint64(1)});
    defaults.set("flag", true);

    EXPECT_FALSE(defaults.boolean("missing"));
    EXPECT_TRUE(defaults.string("missing").isNull());
    EXPECT_TRUE(defaults.stringList("missing").isEmpty());
    EXPECT_FALSE(defaults.contains("missing"));

    EXPECT_FALSE(defaults.boolean("text"));
    EXPECT_EQ(defaults.integer("text"), 0);
    EXPECT_TRUE(defaults.data("text").isEmpty());
    EXPECT_TRUE(defaults.dictionary("text").isEmpty());
    EXPECT_TRUE(defaults.string("flag").isNull());
    EXPECT_TRUE(defaults.stringList("mixed").isEmpty()); // not every element is a String
    EXPECT_EQ(defaults.array("mixed").size(), 2);
    EXPECT_EQ(defaults.string("number"), "7");
    EXPECT_TRUE(defaults.boolean("number"));
}

TEST(Defaults, RefusesValuesThatAreNotPropertyLists)
{
    Defaults defaults(domainPath());
    EXPECT_FALSE(defaults.set("bad", QVariant()));
    EXPECT_FALSE(defaults.set("bad", QVariant(QPointF(1, 1))));
    EXPECT_FALSE(defaults.contains("bad"));
}

TEST(Defaults, UnreadableFileIsKeptAsideNotOverwritten)
{
    QDir().mkpath(testsupport::FreshWorld::home());
    {
        QFile file(domainPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a property list");
    }
    Defaults defaults(domainPath());
    EXPECT_TRUE(defaults.stored().isEmpty());
    ASSERT_FALSE(defaults.keptAside().isEmpty());
    QFile aside(defaults.keptAside());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("this is not a property list"));

    defaults.set("dock.show", false);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(storedOnDisk(domainPath()).value("dock.show"), QVariant(false));
}

TEST(Defaults, FileWhoseRootIsNotADictionaryIsKeptAside)
{
    auto bytes = plat::Plist::toBinary(QVariantList{1, 2});
    ASSERT_TRUE(bytes);
    {
        QFile file(domainPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
    }
    Defaults defaults(domainPath());
    EXPECT_FALSE(defaults.keptAside().isEmpty());
    EXPECT_TRUE(QFile::exists(defaults.keptAside()));
}

TEST(Defaults, FailedSaveIsReportedAndKeepsTheValue)
{
    // The file's folder is a regular file, so nothing can be written there.
    const QString blocker = testsupport::FreshWorld::home() + QStringLiteral("/blocked");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Defaults defaults(blocker + QStringLiteral("/prefs.plist"));
    int failures = 0;
    QObject::connect(&defaults, &Defaults::writeFailed, [&] { ++failures; });
    defaults.set("sounds", true);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(defaults.boolean("sounds"));
}

TEST(Defaults, StandardDomainLivesUnderTheAppHome)
{
    EXPECT_TRUE(Defaults::standard().filePath().startsWith(testsupport::FreshWorld::home() + "/"));
}

} // namespace
