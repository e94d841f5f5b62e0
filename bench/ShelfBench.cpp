// The drag shelf on real files. Ingesting 10,000 file URLs into a shelf that already holds 10,000
// against 10,000 bare `lstat` calls on the same files (the bar: 1.5). Every admission reads the
// item's metadata with its birth time and the Mac's flags (alias, package, cloud), which live in
// extended attributes here: a `statx` and a `listxattrat` per item, relative to its open folder,
// on up to four threads. That read alone, one item after another by path, is measured alongside
// (`meta_ms`, `meta_ratio`).
//
// Copying 1,000 texts into one folder against 100 (the bar: 12 times) asks whether the job's own
// work grows linearly: choosing each free "Shelf text n" name, the batch, the writes. Each text is
// one new file made at its name, so on a disk the time also grows as the file system's does, and
// ext4's does not stay linear: the same files made by bare system calls grow 8 to 13 times from one
// run to the next here (fuller directory blocks, journal and writeback timing). The ratio is
// therefore measured in a memory-backed folder (/dev/shm), where making a file costs the same in
// a full folder as in an empty one; the disk's figures, ours and the bare calls', are reported
// alongside (`disk_*`). On ext4 the kernel's search for a free inode, which skips recently
// deleted ones, slows after many deletions (earlier runs' cleanup): the copy runs first here,
// before the ingest's 20,000 files go, and is best run apart.

#include "platform/FileMeta.h"
#include "shelf/ShelfItem.h"
#include "shelf/ShelfKit.h"

#include "Paired.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QList<QUrl> makeFiles(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/file %1.txt").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

double copyTexts(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QList<ShelfItem> texts;
    for (int i = 0; i < count; ++i)
        texts.append(ShelfItem::text(QStringLiteral("text %1").arg(i)));
    return bench::seconds([&] { ShelfItem::copy(texts, QUrl::fromLocalFile(folder)); });
}

// The same files made by bare system calls in a new folder: how the file system's own work grows.
double createBare(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder);
    return bench::seconds([&] {
        const int into = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (int i = 1; i <= count; ++i) {
            const QByteArray name =
                i == 1 ? QByteArray("Shelf text.txt") : "Shelf text " + QByteArray::number(i) + ".txt";
            const QByteArray bytes = "text " + QByteArray::number(i - 1);
            const int file =
                ::openat(into, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            benchmark::DoNotOptimize(::write(file, bytes.constData(), size_t(bytes.size())));
            ::close(file);
        }
        ::close(into);
    });
}

struct Growth {
    double large = 0, small = 0, bareLarge = 0, bareSmall = 0;
};

// 1,000 texts against 100 in new folders under `dir`, each alternated with the bare calls.
Growth copyGrowth(const QString& dir)
{
    int run = 0;
    std::vector<double> bareLarge, bareSmall;
    const auto folder = [&](const char* kind) { return dir + QStringLiteral("/%1 %2").arg(kind).arg(run++); };
    const bench::Paired result = bench::paired(
        7,
        [&] {
            bareLarge.push_back(createBare(folder("bare large"), 1'000));
            return copyTexts(folder("large"), 1'000);
        },
        [&] {
            bareSmall.push_back(createBare(folder("bare small"), 100));
            return copyTexts(folder("small"), 100);
        });
    return {result.subject, result.anchor, bench::median(bareLarge), bench::median(bareSmall)};
}

void report(benchmark::State& state, const Growth& growth, const QString& prefix)
{
    const auto counter = [&](const char* name) { return (prefix + QLatin1String(name)).toStdString(); };
    state.counters[counter("1000_ms")] = growth.large * 1e3;
    state.counters[counter("100_ms")] = growth.small * 1e3;
    state.counters[counter("ratio")] = growth.large / growth.small;
    state.counters[counter("bare_1000_ms")] = growth.bareLarge * 1e3;
    state.counters[counter("bare_100_ms")] = growth.bareSmall * 1e3;
    state.counters[counter("bare_ratio")] = growth.bareLarge / growth.bareSmall;
}

void BM_ShelfCopyTextsGrowsLinearly(benchmark::State& state)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/quorvantelis-bench-XXXXXX"));
    if (!memory.isValid())
        return state.SkipWithError("no memory-backed folder at /dev/shm");
    QTemporaryDir disk;
    Growth inMemory, onDisk;
    for (auto _ : state) {
        inMemory = copyGrowth(memory.path());
        onDisk = copyGrowth(disk.path());
    }
    report(state, inMemory, {});
    report(state, onDisk, QStringLiteral("disk_"));
}
BENCHMARK(BM_ShelfCopyTextsGrowsLinearly)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ShelfIngestAgainstLstat(benchmark::State& state)
{
    QTemporaryDir dir;
    const QList<QUrl> held = makeFiles(dir.path() + QStringLiteral("/held"), 10'000);
    const QList<QUrl> added = makeFiles(dir.path() + QStringLiteral("/added"), 10'000);
    QList<QByteArray> paths;
    for (const QUrl& url : added)
        paths.append(QFile::encodeName(url.toLocalFile()));
    QStringList names;
    for (const QUrl& url : added)
        names.append(url.toLocalFile());
    bench::Paired result;
    std::vector<double> metas;
    for (auto _ : state) {
        result = bench::paired(
            5,
            [&] {
                ShelfKit kit;
                kit.ingest(held, {});
                return bench::seconds([&] { kit.ingest(added, {}); });
            },
            [&] {
                // The platform's own read, alternated with the two sides measured.
                metas.push_back(bench::seconds([&] {
                    for (const QString& name : names)
                        benchmark::DoNotOptimize(plat::FileMeta::read(name));
                }));
                return bench::seconds([&] {
                    struct stat info {};
                    for (const QByteArray& path : paths)
                        benchmark::DoNotOptimize(::lstat(path.constData(), &info));
                });
            });
    }
    const double meta = bench::median(metas);
    state.counters["ingest_ms"] = result.subject * 1e3;
    state.counters["lstat_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
    state.counters["meta_ms"] = meta * 1e3;
    state.counters["meta_ratio"] = meta / result.anchor;
}
BENCHMARK(BM_ShelfIngestAgainstLstat)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
