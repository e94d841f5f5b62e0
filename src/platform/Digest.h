#pragma once

#include "platform/Cancellation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace plat {

// Digests through OpenSSL's EVP (hardware-accelerated where the processor can), and the CRC-32 of
// zlib, PNG and Ethernet through zlib.
class Digest {
public:
    enum class Algorithm { sha1, sha256, sha384, sha512, md5, crc32 };
    // Files are read this much at a time, never whole.
    static constexpr qsizetype chunkSize = 1024 * 1024;

    explicit Digest(Algorithm algorithm);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void add(QByteArrayView bytes);
    // The digest's bytes (for CRC-32 the 32-bit value, most significant byte first). Ends the digest.
    QByteArray result();

    static QByteArray of(Algorithm algorithm, QByteArrayView bytes);

    // The digest of what is left to read of the open file `fd` (`path` names it in errors), a
    // chunk at a time until a read finds the end. Before each chunk that holds data it checks
    // `cancellation`, so a cancelled digest stops within one chunk. A regular file above 64 KiB is
    // digested straight from mapped windows, so it costs hardly more than the digest of its bytes in
    // memory (a smaller one is simply read); a file that shrinks meanwhile is read on from where it
    // stood, never a crash. Throws
    // plat::FileError or plat::Cancelled.
    static QByteArray ofFile(int fd, const QString& path, Algorithm algorithm, const Cancellation& cancellation);

private:
    // Adds mapped bytes; false, with the digest as it was before them, when the file shrank under them.
    bool addMapped(const char* bytes, qsizetype size);
    // Adds the file from `offset` through mapped windows as far as its size reaches; the offset reached.
    qint64 addMappedFile(int fd, const QString& path, qint64 offset, const Cancellation& cancellation);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace plat
