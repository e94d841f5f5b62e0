#include "platform/Digest.h"

#include "platform/FilesStep.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

const EVP_MD* evp(Digest::Algorithm algorithm)
{
    switch (algorithm) {
    case Digest::Algorithm::sha1:
        return EVP_sha1();
    case Digest::Algorithm::sha256:
        return EVP_sha256();
    case Digest::Algorithm::sha384:
        return EVP_sha384();
    case Digest::Algorithm::sha512:
        return EVP_sha512();
    case Digest::Algorithm::md5:
        return EVP_md5();
    case Digest::Algorithm::crc32:
        return nullptr;
    }
    return nullptr;
}

// One chunk read from a file: its bytes, or the errno of the read that failed.
struct Chunk {
    QByteArray bytes;
    qsizetype size = 0;
    int error = 0;
};

// Fills `chunk` with up to a chunk of the file; a short count only at the end.
void readChunk(int fd, const QString& path, Chunk& chunk)
{
    chunk.size = 0;
    chunk.error = files::step(FileStep::read, path);
    if (chunk.error)
        return;
    if (chunk.bytes.size() != Digest::chunkSize)
        chunk.bytes.resize(Digest::chunkSize);
    while (chunk.size < Digest::chunkSize) {
        const ssize_t got = ::read(fd, chunk.bytes.data() + chunk.size, size_t(Digest::chunkSize - chunk.size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            chunk.error = errno;
            return;
        }
        if (got == 0)
            return;
        chunk.size += got;
    }
}

// Reads the chunks after the first on its own thread, ahead of the digest: while one buffer is
// digested the other is filled, so no more than two chunks are ever held.
class ReadAhead {
public:
    // Starts with `first`, already read, as the first chunk to hand out.
    ReadAhead(int fd, const QString& path, Chunk first) : m_fd(fd), m_path(path)
    {
        m_chunks[0] = std::move(first);
        m_full[0] = true;
        m_thread = std::thread([this] { run(); });
    }
    ~ReadAhead()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // Waits for the next chunk; it stays valid until the next call.
    const Chunk& next()
    {
        std::unique_lock lock(m_mutex);
        if (m_taken >= 0) {
            m_full[m_taken] = false; // the previous chunk is done with
            m_changed.notify_all();
        }
        m_taken = (m_taken + 1) % buffers;
        m_changed.wait(lock, [&] { return m_full[m_taken]; });
        return m_chunks[m_taken];
    }

private:
    void run()
    {
        for (int slot = 1;; slot = (slot + 1) % buffers) {
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || !m_full[slot]; });
                if (m_stop)
                    return;
            }
            readChunk(m_fd, m_path, m_chunks[slot]);
            const bool last = m_chunks[slot].error != 0 || m_chunks[slot].size == 0;
            {
                std::lock_guard lock(m_mutex);
                m_full[slot] = true;
            }
            m_changed.notify_all();
            if (last)
                return;
        }
    }

    const int m_fd;
    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    static constexpr int buffers = 2;
    Chunk m_chunks[buffers];
    bool m_full[buffers] = {};
    int m_taken = -1;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

struct Digest::State {
    Algorithm algorithm;
    EVP_MD_CTX* context = nullptr;
    uLong crc = 0;
};

Digest::Digest(Algorithm algorithm) : m_state(std::make_unique<State>())
{
    m_state->algorithm = algorithm;
    if (algorithm == Algorithm::crc32) {
        m_state->crc = ::crc32(0L, Z_NULL, 0);
        return;
    }
    m_state->context = EVP_MD_CTX_new();
    if (!m_state->context || EVP_DigestInit_ex(m_state->context, evp(algorithm), nullptr) != 1) {
        EVP_MD_CTX_free(m_state->context);
        throw std::runtime_error("OpenSSL cannot start a digest");
    }
}

Digest::~Digest()
{
    EVP_MD_CTX_free(m_state->context);
}

void Digest::add(QByteArrayView bytes)
{
    if (m_state->algorithm == Algorithm::crc32) {
        // zlib takes a 32-bit length at a time.
        for (qsizetype done = 0; done < bytes.size();) {
            const uInt part = uInt(std::min<qsizetype>(bytes.size() - done, 1 << 30));
            m_state->crc = ::crc32(m_state->crc, reinterpret_cast<const Bytef*>(bytes.data() + done), part);
            done += part;
        }
        return;
    }
    EVP_DigestUpdate(m_state->context, bytes.data(), size_t(bytes.size()));
}

QByteArray Digest::result()
{
    if (m_state->algorithm == Algorithm::crc32) {
        const quint32 value = quint32(m_state->crc);
        const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    }
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_state->context, bytes, &size);
    return QByteArray(reinterpret_cast<const char*>(bytes), int(size));
}

QByteArray Digest::of(Algorithm algorithm, QByteArrayView bytes)
{
    Digest digest(algorithm);
    digest.add(bytes);
    return digest.result();
}

QByteArray Digest::ofFile(int fd, const QString& path, Algorithm algorithm, const Cancellation& cancellation)
{
    Digest digest(algorithm);
    // The first chunk is read here: a file of less than a chunk needs no second thread.
    Chunk first;
    readChunk(fd, path, first);
    if (first.error)
        throw FileError(first.error, path, FileError::Operation::read);
    if (first.size == 0)
        return digest.result();
    if (first.size < chunkSize) {
        cancellation.check();
        digest.add(QByteArrayView(first.bytes.constData(), first.size));
        // Read on to the end, as the file may have grown meanwhile.
        for (;;) {
            readChunk(fd, path, first);
            if (first.error)
                throw FileError(first.error, path, FileError::Operation::read);
            if (first.size == 0)
                return digest.result();
            cancellation.check();
            digest.add(QByteArrayView(first.bytes.constData(), first.size));
        }
    }
    ReadAhead ahead(fd, path, std::move(first));
    for (;;) {
        const Chunk& chunk = ahead.next();
        if (chunk.error)
            throw FileError(chunk.error, path, FileError::Operation::read);
        if (chunk.size == 0)
            return digest.result();
        cancellation.check();
        digest.add(QByteArrayView(chunk.bytes.constData(), chunk.size));
    }
}

} // namespace plat
