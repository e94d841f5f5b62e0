/*
 * Checks QVFiles::hash and QVFiles::grouped on real files, taking the expected digests from the
 * system's own digest commands and gzip, so the code is measured against independent programs. The
 * file sizes sit around one mebibyte to catch mistakes where a chunk ends. The simulator's file
 * hooks count reads and cancel a hash midway. The grouping tests fix the order of the result,
 * which must not depend on the order of the input.
 */
#include "QVFilesFixture.h"
#include "finder/QVFiles.h"
#include "platform/Sim.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace qvfiles;

// What the coreutils command prints for the file: its digest, before the name.
QString coreutils(const QString& command, const QString& path)
{
    // The command line tools print the digest, then spaces and the name, so the part before the
    // first space is the digest. A command that is missing or runs past 30 seconds fails the test
    // through the EXPECT.
    QProcess process;
    process.start(command, {path});
    EXPECT_TRUE(process.waitForFinished(30'000)) << command.toStdString();
    return QString::fromLatin1(process.readAllStandardOutput()).section(' ', 0, 0);
}

// The CRC-32 that gzip stores in its trailer (little-endian), as eight hex digits.
QString gzipCrc(const QString& path)
{
    // gzip ends its output with eight bytes: four of CRC-32, then four of the input's length.
    // Bytes 78 56 34 12 therefore mean 12345678. The casts to quint8 stop a signed char from
    // spreading its sign bit over the other bytes, and the last byte becomes quint32 before the
    // shift by 24 so that it cannot overflow an int.
    QProcess process;
    process.start("gzip", {"-c", path});
    EXPECT_TRUE(process.waitForFinished(30'000));
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray trailer = out.right(8);
    const quint32 crc =
        quint8(trailer[0]) | quint8(trailer[1]) << 8 | quint8(trailer[2]) << 16 | quint32(quint8(trailer[3])) << 24;
    // Padding with zeros keeps eight digits for small values: 0x1a2b becomes "00001a2b".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
}

TEST(QVFilesHash, EqualsWhatTheDigestCommandsPrint)
{
    const QString root = fx::root();
    // Nothing, a few bytes, exactly 1 MiB, one byte more, and three chunks with an uneven rest. A
    // loop that drops or repeats data at a chunk border gives a wrong digest for one of these.
    const struct {
        const char* name;
        qsizetype size;
    } files[] = {{"empty", 0},
                 {"small", 3},
                 {"one-mib", 1 << 20},
                 {"one-mib-and-one", (1 << 20) + 1},
                 {"odd", 3 * (1 << 20) + 12345}};
    const struct {
        const char* algorithm;
        const char* command;
    } commands[] = {{"SHA-256", "sha256sum"},
                    {"SHA-384", "sha384sum"},
                    {"SHA-512", "sha512sum"},
                    {"SHA-1", "sha1sum"},
                    {"MD5", "md5sum"}};
    for (const auto& f : files) {
        const QString path = root + "/" + f.name;
        fx::write(path, fx::pattern(f.size));
        for (const auto& c : commands)
            EXPECT_EQ(QVFiles::hash(url(path), c.algorithm), coreutils(c.command, path))
                << f.name << " " << c.algorithm;
        EXPECT_EQ(QVFiles::hash(url(path), "CRC32"), gzipCrc(path)) << f.name;
    }
    // The results for an empty file are also written out, so that this case does not depend on
    // what the commands print.
    EXPECT_EQ(QVFiles::hash(url(root + "/empty"), "CRC32"), "00000000");
    EXPECT_EQ(QVFiles::hash(url(root + "/empty"), "SHA-256"),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(QVFilesHash, EveryOfferedNameWorksAndNoOther)
{
    const QString path = fx::root() + "/f";
    fx::write(path, "abc");
    for (const QString& name : QVFiles::hashNames)
        EXPECT_FALSE(QVFiles::hash(url(path), name).isEmpty()) << name.toStdString();
    // Names must match to the letter: lower case, a missing or an added hyphen, and an empty name
    // are refused, not mapped to the nearest algorithm.
    for (const char* name : {"sha-256", "SHA256", "", "CRC-32"})
        EXPECT_EQ(refusal([&] { QVFiles::hash(url(path), name); }), "Unsupported checksum.") << name;
}

TEST(QVFilesHash, RefusesWhatIsNoRegularFile)
{
    const QString root = fx::root();
    fx::write(root + "/real.txt", "x");
    // The link leads to a regular file and is refused all the same, so the check applies to the
    // link itself and not to its target.
    fx::link(root + "/link.txt", root + "/real.txt");
    EXPECT_EQ(refusal([&] { QVFiles::hash(url(root + "/link.txt"), "SHA-256"); }),
              "Select regular files for this action.");
    EXPECT_EQ(refusal([&] { QVFiles::hash(url(root), "SHA-256"); }), "Select regular files for this action.");
    // The name is checked after the file is opened.
    EXPECT_EQ(refusal([&] { QVFiles::hash(url(root + "/missing"), "nonsense"); }), QStringLiteral("platform: 2"));
}

TEST(QVFilesHash, ACancelledHashStopsWithinOneChunk)
{
    const QString path = fx::root() + "/big";
    // 32 MiB is far more than is read before the cancellation, so a hash that ignored it would
    // show clearly in the count.
    fx::write(path, fx::pattern(32 << 20));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    int reads = 0;
    // The hook runs before a read. It cancels ahead of the fifth, which may still go through, and
    // the limit leaves room for one more.
    plat::Sim::instance().files().before(plat::FileStep::read, [&](const QString&) {
        if (++reads == 5)
            cancellation.cancel();
    });
    EXPECT_THROW(QVFiles::hash(url(path), "SHA-512", cancellation), plat::Cancelled);
    EXPECT_LE(plat::Sim::instance().files().count(plat::FileStep::read), 6); // of 33
}

// Reduces the groups to file names, keeping the order of groups and members, so that expectations
// need not spell out the root folder.
QList<QStringList> names(const QList<QList<QUrl>>& groups)
{
    QList<QStringList> result;
    for (const auto& group : groups) {
        QStringList names;
        for (const QUrl& u : group)
            names.append(u.fileName());
        result.append(names);
    }
    return result;
}

TEST(QVFilesGrouped, GroupsEqualFilesLargestFirst)
{
    const QString root = fx::root();
    fx::write(root + "/c1", "same");
    fx::write(root + "/b", "other");
    fx::write(root + "/c3", "same");
    // The pair comes before the single file, although "b" sorts ahead of "c1": size decides first,
    // and paths only settle ties.
    EXPECT_EQ(names(QVFiles::grouped({url(root + "/c1"), url(root + "/b"), url(root + "/c3")})),
              (QList<QStringList>{{"c1", "c3"}, {"b"}}));

    fx::write(root + "/y1", "why");
    fx::write(root + "/y2", "why");
    fx::write(root + "/a1", "ay");
    fx::write(root + "/a2", "ay");
    // Pairs in the order of their first members' paths, whatever the input order.
    EXPECT_EQ(names(QVFiles::grouped({url(root + "/y1"), url(root + "/a1"), url(root + "/y2"), url(root + "/a2")})),
              (QList<QStringList>{{"a1", "a2"}, {"y1", "y2"}}));
    EXPECT_TRUE(QVFiles::grouped({}).isEmpty());
    // One folder in the list refuses the whole call, so a caller gets no groups for the valid
    // files beside it.
    EXPECT_EQ(refusal([&] {
                  QVFiles::grouped({url(root + "/c1"), url(root)});
              }),
              "Select regular files for this action.");
}

TEST(QVFilesGrouped, OrdersPathsByCodePointsNotByFinder)
{
    const QString root = fx::root();
    QList<QUrl> files;
    // Each name gets a twin with the same contents, which makes four groups of two. With sizes
    // equal, only the path order is left to decide.
    for (const char* first : {"alpha", "a9", "Zeta", "a10"}) {
        fx::write(root + "/" + first, first);
        fx::write(root + "/" + first + "-copy", first);
        files << url(root + "/" + first) << url(root + "/" + first + "-copy");
    }
    // Plain order: upper case before lower case, "a10" before "a9".
    EXPECT_EQ(
        names(QVFiles::grouped(files)),
        (QList<QStringList>{{"Zeta", "Zeta-copy"}, {"a10", "a10-copy"}, {"a9", "a9-copy"}, {"alpha", "alpha-copy"}}));
}

} // namespace
