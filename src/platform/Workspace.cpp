/*
 * Forwards questions and requests about applications to the one workspace object that Sim holds,
 * keeping no state here. A RunningApp serves as a handle: its properties are looked up again at
 * each question, so answers follow the present state, and a handle without a record gets a neutral
 * answer instead of a failure. Callbacks are moved on together with their context object.
 */
#include "platform/Workspace.h"

#include "platform/Sim.h"

namespace plat {

namespace {

SimWorkspace& sim()
{
    return Sim::instance().workspace();
}

} // namespace

QString RunningApp::bundleIdentifier() const
{
    const auto* app = sim().find(*this);
    return app ? app->bundleId : QString();
}

QString RunningApp::bundlePath() const
{
    const auto* app = sim().find(*this);
    return app ? sim().installedPath(app->bundleId) : QString();
}

QString RunningApp::localizedName() const
{
    const auto* app = sim().find(*this);
    return app ? app->name : QString();
}

// A handle without a record reads as prohibited, which also keeps it out of isOtherRegularApp.
ActivationPolicy RunningApp::activationPolicy() const
{
    const auto* app = sim().find(*this);
    return app ? app->policy : ActivationPolicy::prohibited;
}

bool RunningApp::isActive() const
{
    // There may be no frontmost application at all; then nothing is active.
    const auto front = sim().frontmost();
    return front && *front == *this;
}

bool RunningApp::isHidden() const
{
    const auto* app = sim().find(*this);
    return app && app->hidden;
}

// A vanished record counts as terminated, just like one still listed with its flag set.
bool RunningApp::isTerminated() const
{
    const auto* app = sim().find(*this);
    return !app || app->terminated;
}

bool RunningApp::isCurrent() const
{
    // Validity is tested first, so an invalid handle is never current, whatever it would compare
    // equal to.
    return isValid() && sim().current() == *this;
}

// The termination test is needed besides the policy: a record that is flagged terminated can still
// carry its regular policy.
bool RunningApp::isOtherRegularApp() const
{
    return activationPolicy() == ActivationPolicy::regular && !isCurrent() && !isTerminated();
}

void RunningApp::activate() const
{
    // Passed as the user's request, whereas activateSelf names the program as requester.
    sim().requestActivate(*this, SimWorkspace::Requester::user);
}

void RunningApp::hide() const
{
    sim().requestHide(*this);
}

void RunningApp::unhide() const
{
    sim().requestUnhide(*this);
}

void RunningApp::terminate() const
{
    sim().requestTerminate(*this);
}

Workspace& Workspace::shared()
{
    static Workspace workspace;
    return workspace;
}

std::vector<RunningApp> Workspace::runningApplications() const
{
    std::vector<RunningApp> result;
    // The list can still hold terminated applications, so they are skipped here; the rest keep
    // their order.
    for (const auto& app : sim().apps())
        if (!app.terminated)
            result.push_back(sim().handle(app));
    return result;
}

std::optional<RunningApp> Workspace::frontmostApplication() const
{
    return sim().frontmost();
}

// With two running copies of one application, the first in the list wins.
std::optional<RunningApp> Workspace::running(const QString& bundleIdentifier) const
{
    for (const auto& app : sim().apps())
        if (!app.terminated && app.bundleId == bundleIdentifier)
            return sim().handle(app);
    return std::nullopt;
}

RunningApp Workspace::current() const
{
    return sim().current();
}

bool Workspace::setActivationPolicy(ActivationPolicy policy)
{
    return sim().requestPolicy(policy);
}

void Workspace::activateSelf()
{
    sim().requestActivate(current(), SimWorkspace::Requester::program);
}

void Workspace::hideSelf()
{
    sim().requestHide(current());
}

bool Workspace::openURL(const QUrl& url)
{
    // Text such as "example" parses as a valid relative URL without a scheme; it is refused here
    // before the workspace is asked.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return sim().openURL(url.toString());
}

void Workspace::openFiles(const QStringList& paths, const QString& application, QObject* context,
                          std::function<void(std::optional<RunningApp> app, QString error)> done)
{
    sim().openFiles(paths, application, context, std::move(done));
}

void Workspace::reveal(const QStringList& paths)
{
    if (!paths.isEmpty())
        sim().reveal(paths);
}

QString Workspace::urlForApplication(const QString& bundleIdentifier) const
{
    return sim().installedPath(bundleIdentifier);
}

void Workspace::openApplicationInBackground(const QString& bundleIdentifier, QObject* context,
                                            std::function<void(std::optional<RunningApp>, QString)> done)
{
    sim().launchInBackground(bundleIdentifier, context, std::move(done));
}

void Workspace::openApplication(const QString& path, QObject* context,
                                std::function<void(std::optional<RunningApp>, QString)> done)
{
    sim().openApplication(path, context, std::move(done));
}

QStringList Workspace::applicationsToOpen(const QUrl& url) const
{
    // QUrl keeps schemes in lower case, so "HTTPS" matches as well. Other schemes, such as
    // "mailto", get an empty list.
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return sim().browsers();
    return {};
}

void Workspace::setDefaultApplication(const QString& path, const QString& scheme, QObject* context,
                                      std::function<void(QString)> done)
{
    sim().setDefaultApplication(path, scheme, context, std::move(done));
}

} // namespace plat
