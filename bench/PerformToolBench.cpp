// `quorvantelis --perform-tool <id>` as a script runs it: a new process that hands one line to the
// running instance and prints its answer. Measured from spawning the program to its exit, against
// spawning a program that only starts and ends Qt; the bar is a ratio of 2.

#include "Paired.h"
#include "app/Center.h"
#include "app/PerformCommand.h"
#include "platform/Instance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Seconds from start to exit of `program`; the event loop runs meanwhile, so the instance answers.
double spawn(const QString& program, const QStringList& arguments, QByteArray* output, benchmark::State& state)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    const double seconds = bench::seconds([&] {
        process.start(program, arguments);
        loop.exec();
    });
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        state.SkipWithError(
            qPrintable(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError())));
    if (output)
        *output = process.readAllStandardOutput();
    return seconds;
}

void BM_PerformToolRoundTrip(benchmark::State& state)
{
    // The running instance of this home (the process's own, under QUORVANTELIS_HOME), as the app runs it.
    Center center;
    plat::Instance instance;
    if (!instance.acquire() || !instance.listen()) {
        state.SkipWithError("the instance could not listen");
        return;
    }
    instance.performTool = [&center](const QJsonValue& parameter) {
        return PerformCommand::perform(center, parameter);
    };

    const QString program = QStringLiteral(QUORVA_APP_PROGRAM);
    const QStringList arguments{QStringLiteral("--perform-tool"), QStringLiteral("window.fill")};
    const QString bare = QStringLiteral(QUORVA_BARE_CORE_APP_PROGRAM);
    QByteArray answer;
    bench::Paired result;
    for (auto _ : state)
        result = bench::paired(
            15, [&] { return spawn(program, arguments, &answer, state); },
            [&] { return spawn(bare, {}, nullptr, state); });
    if (answer != "true\n")
        state.SkipWithError(qPrintable(QStringLiteral("unexpected answer: ") + QString::fromLocal8Bit(answer)));
    state.counters["perform_ms"] = result.subject * 1e3;
    state.counters["bare_ms"] = result.anchor * 1e3;
    state.counters["ratio"] = result.ratio();
}
BENCHMARK(BM_PerformToolRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten calls as a script makes them, each started as soon as the last one ended, against ten bare
// programs started the same way; the bar is a ratio of 2 for each call. The instance is the app
// itself, started in a home of its own, showing its window: what a tool run costs its main thread
// is part of what the calls wait for.
void BM_PerformToolBackToBack(benchmark::State& state)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVANTELIS_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(QUORVA_APP_PROGRAM), {});
    const QString program = QStringLiteral(QUORVA_APP_PROGRAM);
    const QStringList arguments{QStringLiteral("--perform-tool"), QStringLiteral("window.fill")};
    const QString bare = QStringLiteral(QUORVA_BARE_CORE_APP_PROGRAM);
    auto call = [&](const QString& which, const QStringList& with) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(which, with);
        process.waitForFinished(10000);
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    // Until the app answers: it has started and listens.
    bool listening = false;
    for (int attempt = 0; attempt < 100 && !listening; ++attempt)
        listening = call(program, arguments);
    if (!listening) {
        state.SkipWithError("the app did not answer");
        return;
    }
    // Each call is timed on its own, for the bar holds for every call of the ten: the slowest
    // place in the row (its median over the rows) against the median bare call, and the slowest
    // call of each row against the slowest bare call of the row that follows it.
    constexpr int calls = 10;
    constexpr int rows = 15;
    std::vector<std::vector<double>> byPlace(calls);
    std::vector<double> bareCalls, slowestRatios;
    for (auto _ : state)
        for (int row = 0; row < rows; ++row) {
            double slowest = 0;
            for (int i = 0; i < calls; ++i) {
                bool answered = true;
                const double seconds = bench::seconds([&] { answered = call(program, arguments); });
                if (!answered)
                    state.SkipWithError("a call failed");
                byPlace[i].push_back(seconds);
                slowest = std::max(slowest, seconds);
            }
            double slowestBare = 0;
            for (int i = 0; i < calls; ++i) {
                const double seconds = bench::seconds([&] { call(bare, {}); });
                bareCalls.push_back(seconds);
                slowestBare = std::max(slowestBare, seconds);
            }
            slowestRatios.push_back(slowest / slowestBare);
        }
    app.terminate();
    app.waitForFinished(10000);
    std::vector<double> allCalls;
    double slowestPlace = 0;
    for (const std::vector<double>& place : byPlace) {
        allCalls.insert(allCalls.end(), place.begin(), place.end());
        slowestPlace = std::max(slowestPlace, bench::median(place));
    }
    const double bareCall = bench::median(bareCalls);
    state.counters["perform_ms"] = bench::median(allCalls) * 1e3;
    state.counters["bare_ms"] = bareCall * 1e3;
    state.counters["ratio"] = bench::median(allCalls) / bareCall;
    state.counters["slowest_place_ratio"] = slowestPlace / bareCall;
    state.counters["slowest_call_ratio"] = bench::median(slowestRatios);
}
BENCHMARK(BM_PerformToolBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
