#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace testsupport {

// A deterministic mutation fuzzer: from a few valid seeds it makes any number of damaged inputs
// (bit flips, bytes set to edge values, inserts, deletes, truncation, repeated runs, splices of two
// seeds, numbers in text set to extremes, deep nesting from the caller's recipe). The same seed
// number gives the same inputs on every run.
class Mutator {
public:
    Mutator(std::vector<QByteArray> seeds, std::uint64_t seed);

    // Makes `depth` levels of nesting around or inside the given bytes, in the reader's format.
    std::function<QByteArray(const QByteArray& inner, int depth)> nest;

    // The next input: a seed with one to four mutations.
    QByteArray next();

private:
    std::size_t below(std::size_t bound);
    void mutateOnce(QByteArray& bytes);
    void extremeNumber(QByteArray& bytes);

    std::vector<QByteArray> m_seeds;
    std::mt19937_64 m_random;
};

// Runs `check` on `count` inputs from `mutator`; stops at the first input `check` rejects (with
// ADD_FAILURE naming the input) so a failure points at one reproducible case.
void fuzz(Mutator& mutator, int count, const std::function<bool(const QByteArray&)>& check);

} // namespace testsupport
