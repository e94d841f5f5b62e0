// Start to the first frame of the main window, as a user launching the app sees it, against a bare
// Qt window of the same size started the same way: whole processes, alternated, medians of 15.
// A first launch finds an empty home; a later launch the home an earlier launch left.
// The same window with one line of text in each weight of the app's font is measured beside them:
// it is the floor of any first frame that shows text (ratio_to_text_window). The instructions to
// the first frame of the app and of that window, counted by callgrind, are reported beside them.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr int pairs = 15;

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from starting `program` to the first frame it reports; negative when it failed.
double firstFrame(const QString& program, const QString& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVANTELIS_HOME"), home);
    environment.insert(QStringLiteral("QUORVANTELIS_EXIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long started = monotonicNanoseconds();
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return -1;
    bool ok = false;
    const long long framed = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? double(framed - started) / 1e6 : -1;
}

// Instructions from starting `program` to its first frame, as callgrind counts them (a shared
// machine's load does not move them); negative without valgrind or when the run failed.
double instructions(const QString& program, const QString& home)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        return -1;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVANTELIS_HOME"), home);
    environment.insert(QStringLiteral("QUORVANTELIS_EXIT_AT_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(valgrind,
                  {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=/dev/null"), program});
    if (!process.waitForFinished(300000))
        return -1;
    // "==pid== Collected : N"
    const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    const auto match = collected.match(QString::fromLocal8Bit(process.readAllStandardError()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void measure(benchmark::State& state, bool later)
{
    const QString app = QStringLiteral(QUORVA_APP_PROGRAM);
    const QString bare = QStringLiteral(QUORVA_BARE_WINDOW_PROGRAM);
    const QString text = QStringLiteral(QUORVA_TEXT_WINDOW_PROGRAM);
    QTemporaryDir root;
    std::vector<double> apps, bares, texts;
    int run = 0;
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i) {
            const QString home = root.filePath(QStringLiteral("home%1").arg(run++));
            QDir().mkpath(home);
            if (later && firstFrame(app, home) < 0)
                state.SkipWithError("the app did not reach its first frame");
            bares.push_back(firstFrame(bare, home));
            texts.push_back(firstFrame(text, home));
            apps.push_back(firstFrame(app, home));
        }
    }
    state.counters["app_ms"] = median(apps);
    state.counters["bare_window_ms"] = median(bares);
    state.counters["text_window_ms"] = median(texts);
    state.counters["ratio"] = median(apps) / median(bares);
    state.counters["text_window_ratio"] = median(texts) / median(bares);
    state.counters["ratio_to_text_window"] = median(apps) / median(texts);

    const QString home = root.filePath(QStringLiteral("home%1").arg(run++));
    QDir().mkpath(home);
    if (later)
        firstFrame(app, home);
    const double appInstructions = instructions(app, home);
    const double textInstructions = instructions(text, home);
    if (appInstructions > 0 && textInstructions > 0) {
        state.counters["app_instructions_M"] = appInstructions / 1e6;
        state.counters["text_window_instructions_M"] = textInstructions / 1e6;
        state.counters["instructions_ratio_to_text_window"] = appInstructions / textInstructions;
    }
}

void BM_StartToFirstFrame_FirstLaunch(benchmark::State& state)
{
    measure(state, false);
}
BENCHMARK(BM_StartToFirstFrame_FirstLaunch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame_LaterLaunch(benchmark::State& state)
{
    measure(state, true);
}
BENCHMARK(BM_StartToFirstFrame_LaterLaunch)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
