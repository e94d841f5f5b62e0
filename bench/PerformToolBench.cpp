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
    constexpr int calls = 10;
    bench::Paired result;
    for (auto _ : state)
        result = bench::paired(
            7,
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < calls; ++i)
                        if (!call(program, arguments))
                            state.SkipWithError("a call failed");
                });
            },
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < calls; ++i)
                        call(bare, {});
                });
            });
    app.terminate();
    app.waitForFinished(10000);
    state.counters["perform_ms"] = result.subject * 1e3 / calls;
    state.counters["bare_ms"] = result.anchor * 1e3 / calls;
    state.counters["ratio"] = result.ratio();
}
BENCHMARK(BM_PerformToolBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
