#include "platform/Digest.h"

#include "platform/FilesStep.h"
#include "platform/LibCrypto.h"
#include "platform/MappedRead.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// Fills `chunk` with as much of the file from `offset` as its buffer holds; a short count only at
// the end.
void readChunk(int fd, const QString& path, qint64 offset, Chunk& chunk)
{
    chunk.size = 0;
    chunk.error = files::step(FileStep::read, path);
    if (chunk.error)
        return;
    const qsizetype capacity = chunk.bytes.size();
    while (chunk.size < capacity) {
        const ssize_t got =
            ::pread(fd, chunk.bytes.data() + chunk.size, size_t(capacity - chunk.size), off_t(offset + chunk.size));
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

// Files are hashed straight from the page cache through mappings of this many bytes at a time:
// no copy, no second thread.
constexpr qint64 windowSize = qint64(64) << 20;
// Smaller files are read instead: the copy costs less than making and removing a mapping, and
// threads that map side by side wait on each other for the process's address space.
constexpr qint64 copiedSize = qint64(64) << 10;

// A mapped window of a file, unmapped when it goes.
class Window {
public:
    Window(int fd, qint64 start, qint64 length) : m_length(size_t(length))
    {
        void* mapped = ::mmap(nullptr, m_length, PROT_READ, MAP_SHARED, fd, off_t(start));
        if (mapped == MAP_FAILED)
            return;
        m_bytes = static_cast<const char*>(mapped);
        ::madvise(mapped, m_length, MADV_SEQUENTIAL);
    }
    ~Window()
    {
        if (m_bytes)
            ::munmap(const_cast<char*>(m_bytes), m_length);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const char* bytes() const { return m_bytes; }

private:
    const char* m_bytes = nullptr;
    size_t m_length = 0;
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

bool Digest::addMapped(const char* bytes, qsizetype size)
{
    struct Work {
        Digest* digest;
        QByteArrayView bytes;
    } work{this, QByteArrayView(bytes, size)};
    const auto add = [](void* context) {
        auto* w = static_cast<Work*>(context);
        w->digest->add(w->bytes);
    };
    if (m_state->algorithm == Algorithm::crc32) {
        const uLong before = m_state->crc;
        if (files::readMapped(bytes, bytes + size, add, &work))
            return true;
        m_state->crc = before;
        return false;
    }
    // What the digest held before these bytes, to go back to when they vanish half read.
    EVP_MD_CTX* before = m_state->evp->digestNew();
    if (!before || m_state->evp->digestCopy(before, m_state->context) != 1) {
        m_state->evp->digestFree(before);
        throw std::runtime_error("OpenSSL cannot copy a digest");
    }
    const bool whole = files::readMapped(bytes, bytes + size, add, &work);
    if (!whole)
        std::swap(before, m_state->context);
    m_state->evp->digestFree(before);
    return whole;
}

qint64 Digest::addMappedFile(int fd, const QString& path, qint64 offset, const Cancellation& cancellation)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return offset;
    const qint64 page = qint64(::sysconf(_SC_PAGESIZE));
    const qint64 size = qint64(info.st_size);
    // What fits in one chunk is read instead: mapping and unmapping it costs more than the copy.
    if (size - offset <= chunkSize)
        return offset;
    while (offset < size) {
        const qint64 start = offset / page * page;
        const qint64 end = std::min(start + windowSize, size);
        const Window window(fd, start, end - start);
        if (!window.bytes())
            return offset;
        while (offset < end) {
            if (const int error = files::step(FileStep::read, path))
                throw FileError(error, path, FileError::Operation::read);
            cancellation.check();
            const qsizetype part = qsizetype(std::min(qint64(chunkSize), end - offset));
            // The file shrank under the window: what is left of it is read below.
            if (!addMapped(window.bytes() + (offset - start), part))
                return offset;
            offset += part;
        }
    }
    return offset;
}

QByteArray Digest::ofFile(int fd, const QString& path, Algorithm algorithm, const Cancellation& cancellation)
{
    Digest digest(algorithm);
    const off_t current = ::lseek(fd, 0, SEEK_CUR);
    qint64 offset = current < 0 ? 0 : qint64(current);
    struct stat info {};
    const bool small = ::fstat(fd, &info) == 0 && qint64(info.st_size) - offset <= copiedSize;
    if (!small)
        offset = digest.addMappedFile(fd, path, offset, cancellation);
    // Read on until a read finds the end: a small file, what the file grew by meanwhile, what is
    // left of it after it shrank, or the whole of a file that cannot be mapped.
    Chunk chunk;
    chunk.bytes.resize(small ? qsizetype(copiedSize) : Digest::chunkSize);
    for (;;) {
        readChunk(fd, path, offset, chunk);
        if (chunk.error)
            throw FileError(chunk.error, path, FileError::Operation::read);
        if (chunk.size == 0)
            return digest.result();
        cancellation.check();
        digest.add(QByteArrayView(chunk.bytes.constData(), chunk.size));
        offset += chunk.size;
    }
}

} // namespace plat
