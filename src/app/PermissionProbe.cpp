/*
 * Turns the system's privacy answers into `PermissionState` values and carries out the requests
 * that can change them. `status` is the common first step: `refreshAutomation` asks further only
 * when it leaves an automation target unknown, and `request` uses it to choose between asking,
 * opening System Settings and doing nothing. The blocking screen and input requests run on the
 * thread pool and post their completion back.
 */
#include "app/PermissionProbe.h"

#include "platform/Privacy.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QThreadPool>
#include <QUrl>

namespace PermissionProbe {

namespace {

bool running(const QString& bundleId)
{
    return plat::Workspace::shared().running(bundleId).has_value();
}

// The permission check of an automation target, asynchronous; `then` runs on the main thread.
void automation(const QString& bundleId, bool prompt, std::function<void(PermissionState)> then)
{
    plat::Privacy::determineAutomation(bundleId, prompt, nullptr,
                                       [then = std::move(then)](int status) { then(stateForStatus(status)); });
}

// Runs a blocking system request off the main thread, then `completion` on it.
void detached(std::function<void()> work, std::function<void()> completion)
{
    QThreadPool::globalInstance()->start([work = std::move(work), completion = std::move(completion)]() mutable {
        work();
        plat::post(nullptr, std::move(completion));
    });
}

// The part `openSettings` puts after the `?` to select one privacy pane: for a screen key the
// address ends in `?Privacy_ScreenCapture`.
QString anchor(const PermissionKey& key)
{
    switch (key.kind()) {
    case PermissionKey::Case::accessibility:
        return QStringLiteral("Privacy_Accessibility");
    case PermissionKey::Case::screen:
        return QStringLiteral("Privacy_ScreenCapture");
    case PermissionKey::Case::input:
        return QStringLiteral("Privacy_ListenEvent");
    case PermissionKey::Case::automation:
        return QStringLiteral("Privacy_Automation");
    }
    return {};
}

} // namespace

PermissionState stateForStatus(int status)
{
    switch (status) {
    case plat::Privacy::noErr:
        return PermissionState::granted;
    case plat::Privacy::errAEEventWouldRequireUserConsent:
        return PermissionState::missing;
    case plat::Privacy::errAEEventNotPermitted:
        return PermissionState::denied;
    case plat::Privacy::procNotFound:
        return PermissionState::notRunning;
    default:
        return PermissionState::unknown;
    }
}

PermissionState status(const PermissionKey& key)
{
    switch (key.kind()) {
    case PermissionKey::Case::accessibility:
        // The system answers only yes or no here, as for screen capture below, so a refusal can't
        // be told from never having been asked; both read `missing`.
        return plat::Privacy::isTrusted() ? PermissionState::granted : PermissionState::missing;
    case PermissionKey::Case::screen:
        return plat::Privacy::screenCapturePreflight() ? PermissionState::granted : PermissionState::missing;
    case PermissionKey::Case::input:
        switch (plat::Privacy::inputAccess()) {
        case 0:
            return PermissionState::granted;
        case 1:
            return PermissionState::denied;
        case 2:
            return PermissionState::missing;
        default:
            return PermissionState::unknown;
        }
    case PermissionKey::Case::automation:
        // A running target's real answer needs the Apple Event check that `refreshAutomation`
        // makes; `unknown` is its cue to do so.
        if (running(key.bundleIdentifier()))
            return PermissionState::unknown;
        if (plat::Workspace::shared().urlForApplication(key.bundleIdentifier()).isEmpty())
            return PermissionState::notInstalled;
        return PermissionState::notRunning;
    }
    return PermissionState::unknown;
}

void refreshAutomation(const PermissionKey& key, std::function<void(PermissionState)> completion)
{
    const PermissionState state = status(key);
    // The kind is tested too, because an unexpected input access answer is also `unknown` but has
    // no automation target to ask.
    if (key.isAutomation() && state == PermissionState::unknown) {
        automation(key.bundleIdentifier(), false, std::move(completion));
        return;
    }
    plat::post(nullptr, [completion = std::move(completion), state] { completion(state); });
}

void request(const PermissionKey& key, std::function<void()> completion)
{
    const PermissionState state = status(key);
    // `status` reports only input keys as denied; a refused automation target reads `unknown`
    // while it runs and is asked again below.
    if (state == PermissionState::denied) {
        openSettings(key);
    } else if (state != PermissionState::granted && state != PermissionState::notInstalled) {
        switch (key.kind()) {
        case PermissionKey::Case::accessibility:
            plat::Privacy::promptForTrust();
            break;
        case PermissionKey::Case::screen:
            // The completion is moved away here, so this case must return: reaching the last line
            // would post a moved-from function.
            detached([] { plat::Privacy::requestScreenCapture(); }, std::move(completion));
            return;
        case PermissionKey::Case::input:
            detached([] { plat::Privacy::requestInputAccess(); }, std::move(completion));
            return;
        case PermissionKey::Case::automation: {
            // Copied because the callbacks below can run after the caller's `key` is gone.
            const QString bundleId = key.bundleIdentifier();
            if (running(bundleId)) {
                automation(bundleId, true, [completion](PermissionState) { completion(); });
                return;
            }
            // The application may have been removed since `status` looked; `break` leads to the
            // final post, so the caller still hears back.
            if (plat::Workspace::shared().urlForApplication(bundleId).isEmpty())
                break;
            // The system can only answer for a running target (`procNotFound` otherwise), so it is
            // launched first and asked about once it is up.
            plat::Workspace::shared().openApplicationInBackground(
                bundleId, nullptr, [bundleId, completion](std::optional<plat::RunningApp> app, QString error) {
                    // A launch that failed, ended at once or gave another application leaves
                    // nothing to ask, but the completion must still run.
                    if (!error.isEmpty() || !app || app->bundleIdentifier() != bundleId || app->isTerminated()) {
                        completion();
                        return;
                    }
                    automation(bundleId, true, [completion](PermissionState) { completion(); });
                });
            return;
        }
        }
    }
    // Shared ending of the paths that wait for no answer; completion means that asking is over,
    // not that access was given.
    plat::post(nullptr, std::move(completion));
}

void openSettings(const PermissionKey& key)
{
    const QString pane = QStringLiteral("x-apple.systempreferences:com.apple.preference.security");
    const QUrl url(pane + QLatin1Char('?') + anchor(key));
    // When the exact pane can't be opened, the general security page is tried instead.
    if (!url.isValid() || !plat::Workspace::shared().openURL(url))
        plat::Workspace::shared().openURL(QUrl(pane));
}

bool afterRelaunch(const PermissionKey& key)
{
    switch (key.kind()) {
    case PermissionKey::Case::screen:
        return plat::Privacy::screenCaptureAfterRelaunch();
    case PermissionKey::Case::input:
        return plat::Privacy::inputAccessAfterRelaunch();
    case PermissionKey::Case::accessibility:
    case PermissionKey::Case::automation:
        break;
    }
    return false;
}

} // namespace PermissionProbe

PermissionClient PermissionClient::live()
{
    return {PermissionProbe::status, PermissionProbe::refreshAutomation, PermissionProbe::request,
            PermissionProbe::openSettings, PermissionProbe::afterRelaunch};
}
