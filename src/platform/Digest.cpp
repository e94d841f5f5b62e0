#include "platform/Digest.h"

#include "platform/FilesStep.h"
#include "platform/LibCrypto.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace plat {

namespace {

using Evp = libcrypto::Calls;

// Null when libcrypto (OpenSSL 3) cannot be loaded or lacks a digest call.
const Evp* evpCalls()
{
    const Evp& calls = libcrypto::calls();
    return calls.hasDigests() ? &calls : nullptr;
}

const EVP_MD* evp(const Evp& calls, Digest::Algorithm algorithm)
{
    switch (algorithm) {
    case Digest::Algorithm::sha1:
        return calls.sha1();
    case Digest::Algorithm::sha256:
        return calls.sha256();
    case Digest::Algorithm::sha384:
        return calls.sha384();
    case Digest::Algorithm::sha512:
        return calls.sha512();
    case Digest::Algorithm::md5:
        return calls.md5();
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

// Fills `chunk` with up to a chunk of the file from `offset`; a short count only at the end.
void readChunk(int fd, const QString& path, qint64 offset, Chunk& chunk)
{
    chunk.size = 0;
    chunk.error = files::step(FileStep::read, path);
    if (chunk.error)
        return;
    if (chunk.bytes.size() != Digest::chunkSize)
        chunk.bytes.resize(Digest::chunkSize);
    while (chunk.size < Digest::chunkSize) {
        const ssize_t got = ::pread(fd, chunk.bytes.data() + chunk.size, size_t(Digest::chunkSize - chunk.size),
                                    off_t(offset + chunk.size));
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

// Reads the chunks of a file ahead of the digest on a second thread: while one buffer is digested
// the other is filled, so no more than two chunks are held. When the digest needs a chunk the
// second thread has not begun (it was not given a processor in time), it reads that chunk itself
// rather than wait. Chunk n lies at `start` + n chunks and lives in buffer n % 2; a chunk is begun
// only once the one before it came back whole, so nothing is read past the end.
class ReadAhead {
public:
    // `first`, already read whole from `start`, is chunk 0.
    ReadAhead(int fd, const QString& path, qint64 start, Chunk first) : m_fd(fd), m_path(path), m_start(start)
    {
        m_buffers[0].chunk = std::move(first);
        m_buffers[0].state = State::full;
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

    // The next chunk, in order; it stays valid until the next call.
    const Chunk& next()
    {
        std::unique_lock lock(m_mutex);
        if (m_taken >= 0) {
            m_buffers[m_taken % 2].state = State::empty; // the previous chunk is done with
            m_changed.notify_all();
        }
        const qint64 wanted = ++m_taken;
        Buffer& buffer = m_buffers[wanted % 2];
        if (mayBegin(wanted)) {
            begin(wanted);
            lock.unlock();
            read(wanted);
            lock.lock();
        }
        m_changed.wait(lock, [&] { return buffer.state == State::full; });
        return buffer.chunk;
    }

private:
    enum class State { empty, reading, full };
    struct Buffer {
        Chunk chunk;
        State state = State::empty;
    };

    // Under the lock: whether chunk `n` is the next to begin and may be.
    bool mayBegin(qint64 n) const
    {
        return !m_ended && n == m_nextToRead && n <= m_lastWhole + 1 && m_buffers[n % 2].state == State::empty;
    }
    void begin(qint64 n)
    {
        m_buffers[n % 2].state = State::reading;
        ++m_nextToRead;
    }
    // Outside the lock: only the one who began chunk `n` touches its buffer.
    void read(qint64 n)
    {
        Buffer& buffer = m_buffers[n % 2];
        readChunk(m_fd, m_path, m_start + n * Digest::chunkSize, buffer.chunk);
        {
            std::lock_guard lock(m_mutex);
            buffer.state = State::full;
            if (buffer.chunk.error == 0 && buffer.chunk.size == Digest::chunkSize)
                m_lastWhole = std::max(m_lastWhole, n);
            else
                m_ended = true; // the end of the file, or a failure: nothing more to read
        }
        m_changed.notify_all();
    }

    void run()
    {
        for (;;) {
            qint64 n = 0;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || m_ended || mayBegin(m_nextToRead); });
                if (m_stop || m_ended)
                    return;
                n = m_nextToRead;
                begin(n);
            }
            read(n);
        }
    }

    const int m_fd;
    const QString m_path;
    const qint64 m_start;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Buffer m_buffers[2];
    qint64 m_taken = -1;
    qint64 m_nextToRead = 1;
    qint64 m_lastWhole = 0;
    bool m_ended = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

struct Digest::State {
    Algorithm algorithm;
    const Evp* evp = nullptr;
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
    const Evp* calls = evpCalls();
    if (!calls)
        throw std::runtime_error("OpenSSL cannot start a digest: libcrypto cannot be loaded");
    m_state->evp = calls;
    m_state->context = calls->digestNew();
    if (!m_state->context || calls->digestInit(m_state->context, evp(*calls, algorithm), nullptr) != 1) {
        calls->digestFree(m_state->context);
        throw std::runtime_error("OpenSSL cannot start a digest");
    }
}

Digest::~Digest()
{
    if (m_state->evp)
        m_state->evp->digestFree(m_state->context);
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
    m_state->evp->digestUpdate(m_state->context, bytes.data(), size_t(bytes.size()));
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
    m_state->evp->digestFinal(m_state->context, bytes, &size);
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
    const off_t current = ::lseek(fd, 0, SEEK_CUR);
    qint64 offset = current < 0 ? 0 : qint64(current);
    // The first chunk is read here: a file of less than a chunk needs no second thread.
    Chunk chunk;
    readChunk(fd, path, offset, chunk);
    if (chunk.size == chunkSize && chunk.error == 0) {
        ReadAhead ahead(fd, path, offset, std::move(chunk));
        for (;;) {
            const Chunk& next = ahead.next();
            if (next.error)
                throw FileError(next.error, path, FileError::Operation::read);
            if (next.size == 0)
                return digest.result();
            cancellation.check();
            digest.add(QByteArrayView(next.bytes.constData(), next.size));
            offset += next.size;
            if (next.size < chunkSize)
                break; // the end, unless the file grew meanwhile: read on below
        }
        chunk = {};
        readChunk(fd, path, offset, chunk);
    }
    for (;;) {
        if (chunk.error)
            throw FileError(chunk.error, path, FileError::Operation::read);
        if (chunk.size == 0)
            return digest.result();
        cancellation.check();
        digest.add(QByteArrayView(chunk.bytes.constData(), chunk.size));
        offset += chunk.size;
        readChunk(fd, path, offset, chunk);
    }
}

} // namespace plat
