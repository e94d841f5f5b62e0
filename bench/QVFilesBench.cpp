// The file helpers on real files. A digest of a 256 MiB and of a 1 GiB file against OpenSSL's
// digest of the same bytes already in memory: reading the file must cost hardly anything (the file
// run stays within 1.05 times the memory run). Planning a copy of 10,000 files and flattening 5,000 nested files,
// per file, each against the bare file-system walk over the same files.

#include "Paired.h"

#include "finder/QVFiles.h"
#include "platform/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

// Takes the samples by value, so reordering them leaves the caller's vector as it was. At least
// one value is required, since an element is read in any case. An odd count gives the true middle
// (21 values: index 10); an even count gives the upper of the two middle values (4 values: index
// 2).
double median(std::vector<double> values)
{
    // A full sort isn't needed: this only puts in place the element that sorting would leave at
    // index size / 2.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Divides nanoseconds, so fractions of a millisecond survive; the timer's own elapsed() gives
// whole milliseconds.
double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Fills the buffer from a fixed starting state, so each run hashes the same bytes. The state is a
// 64-bit linear congruential generator, which wraps modulo 2^64 as unsigned arithmetic does.
QByteArray pattern(qsizetype size)
{
    // Leaving the bytes unset is fine only because the loop below writes every one of them.
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = 0x9E3779B97F4A7C15ull;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top eight bits are used because the low bits of such a generator repeat after short
        // periods.
        bytes[i] = char(state >> 56);
    }
    return bytes;
}

// Ends the whole program on failure, and counts a short write as one, so a benchmark doesn't go on
// with files it failed to write.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Gives the digest as lowercase hex, 64 characters for the 32 bytes of SHA-256, which is the form
// the file digest is compared in. The context is made and freed inside, so the timed memory run
// includes that small cost.
QByteArray sha256InMemory(const QByteArray& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    EVP_DigestUpdate(context, bytes.constData(), size_t(bytes.size()));
    EVP_DigestFinal_ex(context, digest, &size);
    EVP_MD_CTX_free(context);
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
}

void BM_HashFileAgainstMemory(benchmark::State& state)
{
    const QString folder = plat::Files::temporaryFolder();
    const QString path = folder + QStringLiteral("/big.bin");
    // The benchmark argument is in MiB: 256 << 20 is 268,435,456 bytes.
    const QByteArray bytes = pattern(qsizetype(state.range(0)) << 20);
    writeFile(path, bytes);
    const QUrl url = QUrl::fromLocalFile(path);
    if (QVFiles::hash(url, QStringLiteral("SHA-256")).toLatin1() != sha256InMemory(bytes)) // and warms the cache
        state.SkipWithError("the digests differ");
    // Each file run is paired with a memory run next to it, in turns first and second, so both see
    // the same load on the machine; the ratio is the median of the pairs'.
    std::vector<double> file, memory, ratios;
    // Flipped after every iteration, so neither side always gets the first turn.
    bool fileFirst = true;
    for (auto _ : state) {
        double fileMs = 0;
        double memoryMs = 0;
        for (int turn = 0; turn < 2; ++turn) {
            QElapsedTimer timer;
            timer.start();
            // With fileFirst true, turn 0 hashes the file and turn 1 the memory. With it false,
            // turn 0 compares true with false and takes the memory, and turn 1 takes the file.
            // Either way each side runs once per iteration.
            if ((turn == 0) == fileFirst) {
                benchmark::DoNotOptimize(QVFiles::hash(url, QStringLiteral("SHA-256")));
                fileMs = elapsedMs(timer);
            } else {
                benchmark::DoNotOptimize(sha256InMemory(bytes));
                memoryMs = elapsedMs(timer);
            }
        }
        fileFirst = !fileFirst;
        file.push_back(fileMs);
        memory.push_back(memoryMs);
        ratios.push_back(fileMs / memoryMs);
    }
    state.counters["file_ms"] = median(file);
    state.counters["memory_ms"] = median(memory);
    // This need not equal file_ms / memory_ms. Pairs of 100/100, 300/200 and 220/210 ms have a
    // median ratio of about 1.05, while the medians 220 and 200 would give 1.1.
    state.counters["ratio"] = median(ratios);
    state.counters["best_ratio"] = *std::min_element(ratios.begin(), ratios.end());
    plat::Files::removeTree(folder);
}
// The argument is the size in MiB. An iteration hashes both the file and the memory, so the time
// the library prints covers both; the counters hold the separate figures.
BENCHMARK(BM_HashFileAgainstMemory)->Arg(256)->Iterations(21)->Unit(benchmark::kMillisecond);
// The file is deleted again at the end.
BENCHMARK(BM_HashFileAgainstMemory)->Arg(1024)->Iterations(9)->Unit(benchmark::kMillisecond);

// One look at each file's metadata: the least any walk over the files must do.
double lstatEach(const QStringList& paths)
{
    QElapsedTimer timer;
    timer.start();
    // One buffer is overwritten for each path, as only the call itself matters. Converting the
    // path to the file system's encoding is part of the time measured.
    struct stat info {};
    for (const QString& path : paths)
        benchmark::DoNotOptimize(::lstat(QFile::encodeName(path).constData(), &info));
    return elapsedMs(timer);
}

// Times only the planning of a copy: the loop never calls transfer. The files hold one byte each,
// so their content plays no part worth measuring.
void BM_PlanTenThousandFiles(benchmark::State& state)
{
    constexpr int count = 10'000;
    const QString folder = plat::Files::temporaryFolder();
    QDir().mkpath(folder + QStringLiteral("/Projects/source"));
    QDir().mkpath(folder + QStringLiteral("/Projects/Archive"));
    QList<QUrl> sources;
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/Projects/source/Scan %1.png").arg(i);
        writeFile(path, "x");
        sources.append(QUrl::fromLocalFile(path));
        paths.append(path);
    }
    const QUrl into = QUrl::fromLocalFile(folder + QStringLiteral("/Projects/Archive"));
    std::vector<double> plans, anchors;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QVFiles::Plan plan = QVFiles::plan(sources, into, QVFiles::Operation::copy, QVFiles::Naming::asIs);
        // The time is taken before the size check, which therefore isn't counted. The lstat walk
        // then covers the same paths in the same iteration.
        plans.push_back(elapsedMs(timer));
        if (plan.size() != count)
            state.SkipWithError("the plan is incomplete");
        anchors.push_back(lstatEach(paths));
    }
    state.counters["plan_ms"] = median(plans);
    // Milliseconds for all files become microseconds for one: 50 ms over 10,000 files is 5 µs.
    state.counters["per_file_us"] = median(plans) * 1000 / count;
    state.counters["lstat_each_ms"] = median(anchors);
    // Here the ratio is that of the two medians, unlike the hash benchmark's median of ratios.
    state.counters["ratio"] = median(plans) / median(anchors);
    plat::Files::removeTree(folder);
}
BENCHMARK(BM_PlanTenThousandFiles)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_FlattenFiveThousandFiles(benchmark::State& state)
{
    constexpr int folders = 50;
    constexpr int perFolder = 100;
    const QString root = plat::Files::temporaryFolder();
    for (int f = 0; f < folders; ++f) {
        // Ten days go into each shoot: f = 37 gives "Shoot 3/Day 37". The 50 day folders thus lie
        // in five shoot folders, and the files are two levels below the root.
        const QString sub = root + QStringLiteral("/Shoot %1/Day %2").arg(f / 10).arg(f);
        QDir().mkpath(sub);
        for (int i = 0; i < perFolder; ++i)
            writeFile(sub + QStringLiteral("/IMG_%1.jpg").arg(i), "x");
    }
    const QUrl url = QUrl::fromLocalFile(root);
    std::vector<double> walks, anchors;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The number passed equals folders * perFolder, so a change to either constant must be
        // weighed against it too.
        const QList<QUrl> nested = QVFiles::flattened(url, 5000);
        walks.push_back(elapsedMs(timer));
        if (nested.size() != folders * perFolder)
            state.SkipWithError("files are missing");
        // Restarting here keeps the size check out of both times.
        timer.restart();
        qsizetype seen = 0;
        // The iterator also yields the 55 folders, so the type test is needed to count files
        // alone.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root.toStdString()))
            seen += entry.is_regular_file() ? 1 : 0;
        anchors.push_back(elapsedMs(timer));
        benchmark::DoNotOptimize(seen);
    }
    state.counters["flattened_ms"] = median(walks);
    state.counters["per_file_us"] = median(walks) * 1000 / (folders * perFolder);
    state.counters["plain_walk_ms"] = median(anchors);
    state.counters["ratio"] = median(walks) / median(anchors);
    plat::Files::removeTree(root);
}
BENCHMARK(BM_FlattenFiveThousandFiles)->Iterations(7)->Unit(benchmark::kMillisecond);

// True only when the program ended by itself with exit code 0 within 600,000 ms, ten minutes; one
// that can't be started gives false. Arguments go over as a list without a shell, so the spaces in
// the file names need no quoting.
bool runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The runs of ours and of the tool alternate this many times; the medians are compared.
constexpr int pairs = 7;

// Ten thousand small files that live as long as the object. The members are initialised in the
// order declared, so root must stay ahead of source, which is built from it.
struct TenThousand {
    QString root = plat::Files::temporaryFolder();
    QString source = root + QStringLiteral("/source");
    QList<QUrl> urls;
    QStringList paths;
    // Fills urls and paths in step: the same index names the same file in both.
    TenThousand()
    {
        QDir().mkpath(source);
        for (int i = 0; i < 10'000; ++i) {
            const QString path = source + QStringLiteral("/Scan %1.png").arg(i);
            writeFile(path, "scan");
            urls.append(QUrl::fromLocalFile(path));
            paths.append(path);
        }
    }
    // Also removes whatever folder() made, since those folders lie under root.
    ~TenThousand() { plat::Files::removeTree(root); }
    // A new empty folder.
    QString folder(const QString& name) const
    {
        // mkpath accepts a folder that is already there, so the result is new and empty only for a
        // name not in use.
        const QString path = root + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
};

void BM_CopyTenThousandItemsAgainstCp(benchmark::State& state)
{
    const TenThousand files;
    // Shared by both sides, so every run gets a folder name of its own.
    int run = 0;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            pairs,
            [&] {
                // Making the destination here and removing it below both stay outside the timed
                // span, and each run copies into an empty folder.
                const QUrl into = QUrl::fromLocalFile(files.folder(QStringLiteral("ours %1").arg(++run)));
                // Planning is timed along with the transfer, as cp too has to work out its targets
                // within its time.
                const double seconds = bench::seconds([&] {
                    QVFiles::transfer(QVFiles::plan(files.urls, into, QVFiles::Operation::copy, QVFiles::Naming::asIs),
                                      QVFiles::Operation::copy);
                });
                plat::Files::removeTree(into.toLocalFile());
                return seconds;
            },
            [&] {
                const QString into = files.folder(QStringLiteral("cp %1").arg(++run));
                const double seconds = bench::seconds([&] {
                    // One cp process takes all the paths at once, and its start is part of the
                    // time. The "--" ends the options, so what follows is read as paths only.
                    if (!runProgram(QStringLiteral("cp"), QStringList{"--"} + files.paths + QStringList{into}))
                        state.SkipWithError("cp failed");
                });
                plat::Files::removeTree(into);
                return seconds;
            });
    }
    state.counters["ours_ms"] = result.subject * 1e3;
    state.counters["cp_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
}
// The repeats happen inside bench::paired; further iterations would only overwrite result.
BENCHMARK(BM_CopyTenThousandItemsAgainstCp)->Iterations(1)->Unit(benchmark::kMillisecond);

// Our move takes the files from the source into a folder, `mv` takes them back.
void BM_MoveTenThousandItemsAgainstMv(benchmark::State& state)
{
    const TenThousand files;
    const QString away = files.folder(QStringLiteral("away"));
    QStringList awayPaths;
    // Cutting off the source prefix leaves "/Scan 7.png", so each entry is where our move puts
    // that file.
    for (const QString& path : files.paths)
        awayPaths.append(away + path.mid(files.source.size()));
    bench::Paired result;
    for (auto _ : state) {
        // Each run needs the files where the other side left them, so the two must take strict
        // turns with ours first; two runs of one side in a row would find nothing to move.
        result = bench::paired(
            pairs,
            [&] {
                return bench::seconds([&] {
                    // Both folders lie under the same root, so a move can be a rename without
                    // copying data.
                    QVFiles::transfer(QVFiles::plan(files.urls, QUrl::fromLocalFile(away), QVFiles::Operation::move,
                                                    QVFiles::Naming::asIs),
                                      QVFiles::Operation::move);
                });
            },
            [&] {
                return bench::seconds([&] {
                    if (!runProgram(QStringLiteral("mv"), QStringList{"--"} + awayPaths + QStringList{files.source}))
                        state.SkipWithError("mv failed");
                });
            });
    }
    state.counters["ours_ms"] = result.subject * 1e3;
    state.counters["mv_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
}
BENCHMARK(BM_MoveTenThousandItemsAgainstMv)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
