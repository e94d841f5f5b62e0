#include "platform/Privacy.h"

#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QPointer>
#include <QThreadPool>

namespace plat::Privacy {

namespace {

SimPrivacy& sim()
{
    return Sim::instance().privacy();
}

// A survey asks about every target at once: the checks wait their turn on one worker of their own
// instead of starting a thread each. Lives as long as the process.
QThreadPool& checkWorker()
{
    static QThreadPool* pool = [] {
        auto* worker = new QThreadPool;
        worker->setMaxThreadCount(1);
        return worker;
    }();
    return *pool;
}

using Service = SimPrivacy::Service;

} // namespace

bool isTrusted()
{
    return sim().effective(Service::accessibility);
}

void promptForTrust()
{
    if (!isTrusted())
        sim().prompt(QStringLiteral("accessibility"), Service::accessibility, {});
}

bool screenCapturePreflight()
{
    return sim().effective(Service::screenRecording);
}

bool requestScreenCapture()
{
    if (!screenCapturePreflight())
        sim().prompt(QStringLiteral("screen"), Service::screenRecording, {});
    return screenCapturePreflight(); // a grant counts only after a relaunch
}

bool screenCaptureAfterRelaunch()
{
    return sim().waitsForRelaunch(Service::screenRecording);
}

int inputAccess()
{
    return sim().inputStatus();
}

bool requestInputAccess()
{
    if (inputAccess() == 2)
        sim().prompt(QStringLiteral("input"), Service::inputMonitoring, {});
    return inputAccess() == 0;
}

bool inputAccessAfterRelaunch()
{
    return sim().waitsForRelaunch(Service::inputMonitoring);
}

void determineAutomation(const QString& bundleId, bool ask, QObject* context, std::function<void(int status)> done)
{
    const bool running = Workspace::shared().running(bundleId).has_value();
    const SimPrivacy::Latency latency = sim().latency(bundleId);
    QPointer<QObject> guard = context;
    const bool hasContext = context != nullptr;

    // On the main thread: answer a prompt if one is due, then deliver as late as the target answers.
    auto finish = [=](SimPrivacy::Answer answer) {
        int status = answer.status;
        if (answer.needsPrompt) {
            const bool allowed = sim().prompt(bundleId, std::nullopt, bundleId);
            status = sim().automationStatus(bundleId, running, false).status;
            Q_UNUSED(allowed);
        }
        auto deliver = [=] {
            if (!hasContext || guard)
                done(status);
        };
        if (latency.seconds > 0)
            after(latency.seconds, guard, deliver);
        else
            deliver();
    };

    if (latency.never) {
        // Parked without a thread: an abandoned check holds nothing but this callback.
        sim().park([=] { finish(sim().automationStatus(bundleId, running, ask)); });
        return;
    }
    checkWorker().start([=] {
        const SimPrivacy::Answer answer = sim().automationStatus(bundleId, running, ask);
        post(guard, [=] { finish(answer); });
    });
}

void waitForChecks()
{
    checkWorker().waitForDone();
}

} // namespace plat::Privacy
