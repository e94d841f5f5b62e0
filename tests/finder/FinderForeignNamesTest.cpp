// Files whose names are not UTF-8 (a Latin-1 "café", as an older system or a USB stick writes
// it) go through the Finder tasks like any other: duplicated, renamed, copied, moved and trashed,
// alone or inside a folder.

#include "FinderFixture.h"

#include "platform/Files.h"

#include <QFileInfo>

#include <cerrno>

namespace {

using namespace findertest;

// "café" in Latin-1: é is the single byte E9.
const QByteArray cafe("caf\xe9");

class FinderForeignNames : public FinderTaskScene {};

using fx::rawFile;
using fx::rawNames;

TEST_F(FinderForeignNames, AreDuplicatedRenamedCopiedAndTrashed)
{
    const QString folder = fx::root() + "/Photos";
    const QString file = rawFile(folder, cafe + ".TXT");
    ASSERT_FALSE(file.isEmpty());

    dialogs().chooseNext({file});
    EXPECT_EQ(inFolder(FinderTask::copyHere, folder).failure, QString());
    EXPECT_EQ(rawNames(folder), (QList<QByteArray>{cafe + " 2.TXT", cafe + ".TXT"}));

    dialogs().answerNext("Continue");
    EXPECT_EQ(onItems(FinderTask::lower, {file}).failure, QString());
    EXPECT_EQ(rawNames(folder), (QList<QByteArray>{cafe + " 2.TXT", cafe + ".txt"}));

    const QString to = fx::root() + "/To";
    fx::folder(to);
    dialogs().chooseNext({to});
    const QString renamed = folder + "/" + QFileInfo(file).completeBaseName() + ".txt";
    EXPECT_EQ(onItems(FinderTask::copy, {renamed}).failure, QString());
    EXPECT_EQ(rawNames(to), QList<QByteArray>{cafe + ".txt"});

    dialogs().answerNext("Continue");
    EXPECT_EQ(onItems(FinderTask::trash, {renamed}).failure, QString());
    EXPECT_EQ(rawNames(folder), QList<QByteArray>{cafe + " 2.TXT"});
    EXPECT_EQ(rawNames(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files"), QList<QByteArray>{cafe + ".txt"});
}

TEST_F(FinderForeignNames, AFolderHoldingOneIsCopiedAndMovedWhole)
{
    const QString folder = fx::root() + "/Trip";
    rawFile(folder, cafe + ".jpg");
    const QString to = fx::root() + "/To";
    fx::folder(to);
    dialogs().chooseNext({to});
    EXPECT_EQ(onItems(FinderTask::copy, {folder}).failure, QString());
    EXPECT_EQ(rawNames(to + "/Trip"), QList<QByteArray>{cafe + ".jpg"});

    // Across volumes: copied whole, then the original goes.
    const QString away = fx::root() + "/Away";
    fx::folder(away);
    plat::Sim::instance().files().inject({.step = plat::FileStep::rename, .error = EXDEV});
    dialogs().chooseNext({away});
    dialogs().answerNext("Move");
    EXPECT_EQ(onItems(FinderTask::move, {folder}).failure, QString());
    EXPECT_EQ(rawNames(away + "/Trip"), QList<QByteArray>{cafe + ".jpg"});
    EXPECT_EQ(fx::kind(folder), "");
}

} // namespace
