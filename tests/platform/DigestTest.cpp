/*
 * Pins the digest of byte strings to published test vectors, then uses it as the reference for
 * what digesting a file must give. Files are read through an open descriptor in chunks, and the
 * simulated file layer counts those read steps, runs a hook before them or makes one fail. That
 * lets a test place a cancellation, a resize or an I/O error between two known chunks. The counts
 * include the last read, the one that finds the end of the file.
 */
#include "platform/Digest.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace {

namespace fx = testsupport::files;
using Algorithm = plat::Digest::Algorithm;
using plat::FileStep;

QByteArray hexOf(Algorithm algorithm, QByteArrayView bytes)
{
    return plat::Digest::of(algorithm, bytes).toHex();
}

QByteArray fileHex(const QString& path, Algorithm algorithm, const plat::Cancellation& cancellation = {})
{
    // The descriptor is a named local because ofFile reads through its raw number, so it has to
    // outlive that call. Opening anew for each digest also makes a second one of the same path
    // start at the first byte.
    const plat::FileDescriptor fd = plat::Files::openForReading(path);
    return plat::Digest::ofFile(fd.get(), path, algorithm, cancellation).toHex();
}

TEST(Digest, GivesTheStandardTestVectors)
{
    EXPECT_EQ(hexOf(Algorithm::sha256, "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hexOf(Algorithm::sha1, "abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(hexOf(Algorithm::md5, "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(hexOf(Algorithm::sha384, "abc"), "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
                                               "8086072ba1e7cc2358baeca134c825a7");
    EXPECT_EQ(hexOf(Algorithm::sha512, "abc"), "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                               "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    EXPECT_EQ(hexOf(Algorithm::crc32, "123456789"), "cbf43926"); // the CRC-32 check value
    // A checksum of zero still fills eight hex digits; formatting it as a plain number would give
    // "0".
    EXPECT_EQ(hexOf(Algorithm::crc32, ""), "00000000");
    EXPECT_EQ(hexOf(Algorithm::crc32, "a"), "e8b7be43"); // leading zeros kept in other values too
}

TEST(Digest, AFileIsReadAChunkAtATimeUntilAReadFindsTheEnd)
{
    struct Case {
        qsizetype size;
        // Read steps for one digest, with the read that finds the end counted in. An empty file
        // needs only that one; 3 chunks + 7 bytes take three full reads, one of 7 bytes and the
        // last, so 5. That 64 KiB + 1 needs just 2 shows a chunk is larger than 64 KiB.
        int reads;
    };
    const QString root = fx::root();
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{40'000, 2}, Case{64 * 1024, 2}, Case{64 * 1024 + 1, 2},
                         Case{plat::Digest::chunkSize, 2}, Case{plat::Digest::chunkSize + 1, 3},
                         Case{3 * plat::Digest::chunkSize + 7, 5}}) {
        const QString path = root + "/f" + QString::number(c.size);
        fx::write(path, fx::pattern(c.size));
        // The count runs on from case to case, so it is cleared after the file is written and just
        // before the two digests.
        plat::Sim::instance().files().reset();
        EXPECT_EQ(fileHex(path, Algorithm::sha256), hexOf(Algorithm::sha256, fx::pattern(c.size))) << c.size;
        EXPECT_EQ(fileHex(path, Algorithm::crc32), hexOf(Algorithm::crc32, fx::pattern(c.size))) << c.size;
        // Two digests ran since the reset, hence twice the reads: 10 for the largest case.
        EXPECT_EQ(plat::Sim::instance().files().count(FileStep::read), 2 * c.reads) << c.size;
    }
}

TEST(Digest, ACancelledDigestStopsWithinAChunk)
{
    const QString path = fx::root() + "/big";
    fx::write(path, fx::pattern(16 * plat::Digest::chunkSize));
    const plat::Cancellation cancellation = plat::Cancellation::make();
    int reads = 0;
    // The hook runs before a read, so two chunks are in when the third read triggers the
    // cancellation.
    plat::Sim::instance().files().before(FileStep::read, [&](const QString&) {
        if (++reads == 3)
            cancellation.cancel();
    });
    EXPECT_THROW(fileHex(path, Algorithm::sha256, cancellation), plat::Cancelled);
    // The limit of 4 leaves room for one read after the cancelling one, while reading to the end
    // would take 16 chunks and the final empty read.
    EXPECT_LE(plat::Sim::instance().files().count(FileStep::read), 4); // of 17
}

// The file is resized just before its third chunk is digested, while the digest holds it mapped:
// what was digested stays, and the rest is read as the file now is. A file that shrank must not
// end the process (touching a mapped page past the new end raises SIGBUS).
struct Resize {
    // The new length in bytes. The file starts at 8 chunks, so a smaller value cuts it and a
    // larger one extends it.
    qsizetype to;
    Algorithm algorithm;
};

class DigestOfAResizedFile : public ::testing::TestWithParam<Resize> {};

TEST_P(DigestOfAResizedFile, DigestsWhatWasReadAndThenWhatIsLeft)
{
    constexpr qsizetype chunk = plat::Digest::chunkSize;
    const Resize resize = GetParam();
    const QString path = fx::root() + "/resized";
    fx::write(path, fx::pattern(8 * chunk));
    int reads = 0;
    plat::Sim::instance().files().before(FileStep::read, [&](const QString&) {
        // The hook runs for every read but acts once; a second resize would alter bytes the
        // expected digest is built from.
        if (++reads != 3)
            return;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Growing by resize alone would fill the new part with zeros. The pattern's own
        // continuation is appended instead, so that the grown file equals fx::pattern(resize.to)
        // from start to end.
        if (resize.to > file.size()) {
            file.seek(file.size());
            file.write(fx::pattern(resize.to).mid(file.size()));
        }
        ASSERT_TRUE(file.resize(resize.to));
    });
    // For a resize to 0 this is 2 chunks, as those were digested already; for 2 chunks + 4096 it
    // is that length, and for 11 chunks + 5 the whole grown file.
    const qsizetype digested = std::max(resize.to, 2 * chunk); // two chunks were in before the change
    EXPECT_EQ(fileHex(path, resize.algorithm), hexOf(resize.algorithm, fx::pattern(digested)));
}

// The lengths put the new end before the chunk being read, inside it (2 chunks + 4096, and two and
// a half chunks + 1), in a later chunk, and past the old end.
INSTANTIATE_TEST_SUITE_P(Digest, DigestOfAResizedFile,
                         ::testing::Values(Resize{0, Algorithm::sha256}, Resize{0, Algorithm::crc32},
                                           Resize{2 * plat::Digest::chunkSize + 4096, Algorithm::sha256},
                                           Resize{5 * plat::Digest::chunkSize / 2 + 1, Algorithm::crc32},
                                           Resize{7 * plat::Digest::chunkSize + 3, Algorithm::sha512},
                                           Resize{11 * plat::Digest::chunkSize + 5, Algorithm::sha256}));

TEST(Digest, AFailedReadIsThePlatformsError)
{
    const QString path = fx::root() + "/big";
    fx::write(path, fx::pattern(4 * plat::Digest::chunkSize));
    // The error comes after two reads have gone through, so a digest that is already under way has
    // to give up and throw instead of returning the value of a partial file.
    plat::Sim::instance().files().inject({.step = FileStep::read, .error = EIO, .after = 2});
    try {
        fileHex(path, Algorithm::md5);
        FAIL();
    } catch (const plat::FileError& error) {
        EXPECT_EQ(error.code(), EIO);
        EXPECT_EQ(error.path(), path);
    }
}

} // namespace
