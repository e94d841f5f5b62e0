/*
 * Damaged inputs are made here for tests of readers, and one test function is run over them. Each
 * input starts as a fresh copy of a seed, so damage does not build up from one input to the next;
 * only the state of the random engine carries over. Every choice draws from that one engine, so
 * adding, removing or reordering a draw changes all later inputs for the same seed number.
 */
#include "support/Mutator.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>

namespace testsupport {

namespace {

const std::array<char, 8> edgeBytes{'\x00', '\x01', '\x0F', '\x7F', '\x80', '\xEF', '\xFE', '\xFF'};
const std::array<const char*, 12> extremeNumbers{"0",
                                                 "-1",
                                                 "2147483647",
                                                 "-2147483648",
                                                 "4294967296",
                                                 "9223372036854775807",
                                                 "-9223372036854775808",
                                                 "1e308",
                                                 "NaN",
                                                 "-inf",
                                                 "1e-320",
                                                 "184467440737095516160000"};

} // namespace

Mutator::Mutator(std::vector<QByteArray> seeds, std::uint64_t seed) : m_seeds(std::move(seeds)), m_random(seed) {}

std::size_t Mutator::below(std::size_t bound)
{
    // A bound of 0 gives 0 without a draw; otherwise the result is 0 to bound - 1.
    return bound == 0 ? 0 : std::size_t(m_random() % bound);
}

QByteArray Mutator::next()
{
    // At least one seed is needed here, because index 0 is read even from an empty list.
    QByteArray bytes = m_seeds[below(m_seeds.size())];
    const std::size_t rounds = 1 + below(4);
    for (std::size_t i = 0; i < rounds; ++i)
        mutateOnce(bytes);
    return bytes;
}

void Mutator::mutateOnce(QByteArray& bytes)
{
    const auto size = std::size_t(bytes.size());
    // An offset from 0 to size inclusive, so inserts can also append and a truncation can keep
    // everything. It is drawn even for the cases that do not use it.
    const auto at = qsizetype(below(size + 1));
    // The tenth case can be drawn only when the caller has set `nest`.
    switch (below(nest ? 10 : 9)) {
    case 0: // flip a bit
        if (size > 0)
            bytes[qsizetype(below(size))] ^= char(1 << below(8));
        break;
    case 1: // an edge value
        if (size > 0)
            bytes[qsizetype(below(size))] = edgeBytes[below(edgeBytes.size())];
        break;
    case 2: { // insert a few random bytes
        QByteArray extra;
        for (std::size_t i = 0, n = 1 + below(8); i < n; ++i)
            extra.append(char(m_random()));
        bytes.insert(at, extra);
        break;
    }
    case 3: // delete a run
        bytes.remove(at, qsizetype(1 + below(16)));
        break;
    case 4: // truncate
        bytes.truncate(at);
        break;
    case 5: { // repeat a run
        const qsizetype length = qsizetype(1 + below(32));
        // At the very end of the bytes the run is empty and the inserts change nothing.
        const QByteArray run = bytes.mid(at, length);
        for (std::size_t i = 0, n = 1 + below(4); i < n; ++i)
            bytes.insert(at, run);
        break;
    }
    case 6: { // splice with another seed
        const QByteArray& other = m_seeds[below(m_seeds.size())];
        const auto from = qsizetype(below(std::size_t(other.size()) + 1));
        bytes = bytes.left(at) + other.mid(from);
        break;
    }
    case 7:
        extremeNumber(bytes);
        break;
    case 8: // a 32-bit field set to an extreme, as lengths and offsets are
        if (size >= 4) {
            // The last start that leaves room for four bytes is size - 4: with 10 bytes, `where`
            // is 0 to 6.
            const auto where = qsizetype(below(size - 3));
            const char fill = below(2) ? '\xFF' : '\x7F';
            for (qsizetype i = 0; i < 4; ++i)
                bytes[where + i] = i == 0 ? fill : '\xFF';
        }
        break;
    default:
        bytes = nest(bytes, int(100 + below(12000)));
        break;
    }
}

void Mutator::extremeNumber(QByteArray& bytes)
{
    // The first run of digits from a random place becomes an extreme number.
    qsizetype start = qsizetype(below(std::size_t(bytes.size()) + 1));
    // The cast matters: isdigit is undefined for negative values, which a plain char above 0x7F
    // may have. A start inside a number keeps its leading digits: "a12b" from offset 2 can become
    // "a1-1b".
    while (start < bytes.size() && !std::isdigit(static_cast<unsigned char>(bytes[start])))
        ++start;
    if (start >= bytes.size())
        return;
    qsizetype end = start;
    while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
        ++end;
    bytes.replace(start, end - start, extremeNumbers[below(extremeNumbers.size())]);
}

void fuzz(Mutator& mutator, int count, const std::function<bool(const QByteArray&)>& check)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray input = mutator.next();
        if (!check(input)) {
            ADD_FAILURE() << "input " << i << " (" << input.size()
                          << " bytes): " << input.left(200).toHex().constData();
            return;
        }
    }
}

} // namespace testsupport
