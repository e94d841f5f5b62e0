/*
 * Simulates the running applications, which of them is in front, and the system's answers to
 * requests to open, launch, hide or quit something. `m_apps` holds a record for each launch, and
 * `m_order` holds handles from back to front. The request methods note the request in a journal at
 * once and carry it out after a delay, so each delayed step looks at the state again before it
 * acts. Changes are announced through the shared `Workspace` and `Application` objects, and
 * `reset` sets the starting state.
 */
#include "platform/sim/SimWorkspace.h"

#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/Sim.h"
#include "platform/Timer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace plat {

namespace {

// Sends the notices below and also serves as the context object of the delayed steps.
Workspace& notices()
{
    return Workspace::shared();
}

} // namespace

void SimWorkspace::reset()
{
    m_apps.clear();
    m_order.clear();
    m_journal.clear();
    m_nextPid = 500;
    m_nextSerial = 1;
    m_refusesPolicyChange = false;
    m_installed.clear();
    m_launchErrors.clear();
    m_refusedPrefixes.clear();
    m_openedURLs.clear();
    m_revealed.clear();
    m_openedFiles.clear();
    m_openError.clear();
    m_openedApplications.clear();
    m_firstWindows.clear();
    m_browsers.clear();
    m_declined.clear();
    m_defaultHandlers.clear();
    m_defaultChanges.clear();
    // A bare Mac: only this application runs, and it is in front.
    App self{qint64(::getpid()), m_nextSerial++, QStringLiteral("local.quorva.Quorvantelis"),
             QStringLiteral("Quorvantelis"), ActivationPolicy::regular};
    // Must be the first record: `current` and `requestPolicy` take the front of `m_apps` for this
    // application.
    m_apps.push_back(self);
    m_order.push_back(handle(self));
}

RunningApp SimWorkspace::launch(const QString& bundleId, const QString& name, ActivationPolicy policy)
{
    App app{m_nextPid++, m_nextSerial++, bundleId, name, policy};
    // The new application is not entered in `m_order`, so it stays behind until `makeFrontmost` is
    // called for it.
    m_apps.push_back(app);
    const RunningApp launched = handle(app);
    // Posted, so that the caller has the handle before anyone hears of the launch.
    post(&notices(), [launched] { Q_EMIT notices().didLaunch(launched); });
    return launched;
}

RunningApp SimWorkspace::launchForProgram(const QString& bundleId)
{
    const RunningApp launched = launch(bundleId, m_installed.value(bundleId).first);
    if (const auto first = m_firstWindows.constFind(bundleId); first != m_firstWindows.constEnd()) {
        // Copied, because the entry in `m_firstWindows` may be replaced or cleared before the
        // delay is over.
        const auto open = first->open;
        after(first->delay, &notices(), [this, launched, open] {
            // The application may have quit during the delay, and then no window may open for it.
            const App* app = find(launched);
            if (app && !app->terminated)
                open(launched);
        });
    }
    return launched;
}

const SimWorkspace::App* SimWorkspace::find(const RunningApp& app) const
{
    // Finds terminated applications too, as their records stay; callers that need a running one
    // check `terminated` themselves.
    auto it = std::find_if(m_apps.begin(), m_apps.end(),
                           [&](const App& a) { return a.pid == app.pid() && handle(a) == app; });
    return it == m_apps.end() ? nullptr : &*it;
}

SimWorkspace::App* SimWorkspace::find(const RunningApp& app)
{
    // Casting const away is fine here, since this overload runs only on an object that is not
    // const.
    return const_cast<App*>(std::as_const(*this).find(app));
}

RunningApp SimWorkspace::current() const
{
    return m_apps.empty() ? RunningApp() : handle(m_apps.front());
}

std::optional<RunningApp> SimWorkspace::frontmost() const
{
    // Starts at the end, where the front application is. With this application, A and B in that
    // order and B hidden, the answer is A.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const App* app = find(*it);
        if (app && !app->terminated && !app->hidden && app->policy == ActivationPolicy::regular)
            return *it;
        if (app && !app->terminated && !app->hidden && app->pid == current().pid())
            return *it; // this app is frontmost while active, whatever its policy
    }
    return std::nullopt;
}

void SimWorkspace::makeFrontmost(const RunningApp& app)
{
    App* record = find(app);
    if (!record || record->terminated)
        return;
    // Read before `hidden` and the order change; afterwards the answer could already be `app`, and
    // the activation would go unannounced.
    const auto before = frontmost();
    record->hidden = false;
    // Removed before it is added again, so that an application stands in the order only once.
    std::erase(m_order, app);
    m_order.push_back(app);
    if (!before || !(*before == app))
        Q_EMIT notices().didActivate(app);
}

void SimWorkspace::frontmostLeaves(const RunningApp& app, const std::optional<RunningApp>& before)
{
    // Moves to the back and is not dropped, so the application can be found in front again once it
    // is unhidden and nothing else qualifies.
    std::erase(m_order, app);
    m_order.insert(m_order.begin(), app);
    const auto after = frontmost();
    // `before` must come from the caller, read before it hid the application. If a background
    // application leaves, the front one is unchanged and nothing is announced.
    if (after && (!before || !(*before == *after)))
        Q_EMIT notices().didActivate(*after);
}

void SimWorkspace::bringToFront(const RunningApp& app)
{
    makeFrontmost(app);
}

void SimWorkspace::terminate(const RunningApp& app)
{
    App* record = find(app);
    if (!record || record->terminated)
        return;
    // Has to be read before the record is marked, because `frontmost` skips terminated
    // applications.
    const bool wasFront = frontmost() && *frontmost() == app;
    // The record is kept and only marked, so old handles still resolve and a second call returns
    // early.
    record->terminated = true;
    std::erase(m_order, app);
    Sim::instance().audio().appTerminated(app.pid()); // its audio processes end with it
    post(&notices(), [app] { Q_EMIT notices().didTerminate(app); });
    if (wasFront) {
        // Sent directly, so the next application's activation is heard before the posted notice of
        // the termination.
        if (auto next = frontmost())
            Q_EMIT notices().didActivate(*next);
    }
}

void SimWorkspace::requestActivate(const RunningApp& app, Requester requester)
{
    const bool self = app == current();
    // Only the program's own request to activate itself is noted as `activateSelf`; the same
    // target asked for by another requester counts as a plain `activate`.
    m_journal.push_back(
        {self && requester == Requester::program ? Request::Kind::activateSelf : Request::Kind::activate, app.pid()});
    after(requestDelay, &notices(), [this, app] { makeFrontmost(app); });
}

void SimWorkspace::requestHide(const RunningApp& app)
{
    const bool self = app == current();
    m_journal.push_back({self ? Request::Kind::hideSelf : Request::Kind::hide, app.pid()});
    after(requestDelay, &notices(), [this, app] {
        App* record = find(app);
        // Checked when the delay ends, not when the request is made: of two quick requests to
        // hide, the second finds the application hidden and does nothing.
        if (!record || record->terminated || record->hidden)
            return;
        const auto before = frontmost();
        record->hidden = true;
        frontmostLeaves(app, before);
        if (app == current())
            Q_EMIT Application::shared().didHide();
    });
}

void SimWorkspace::requestTerminate(const RunningApp& app)
{
    m_journal.push_back({Request::Kind::terminate, app.pid()});
    // For this application the request is only noted, as the simulation does not end the process
    // it runs in.
    if (app == current())
        return;
    after(requestDelay, &notices(), [this, app] { terminate(app); });
}

void SimWorkspace::requestUnhide(const RunningApp& app)
{
    m_journal.push_back({Request::Kind::unhide, app.pid()});
    after(requestDelay, &notices(), [this, app] {
        App* record = find(app);
        if (!record || !record->hidden)
            return;
        // The order stays as it is. Hiding put the application at the back, so unhiding shows it
        // again behind the others instead of bringing it forward.
        record->hidden = false;
        if (app == current())
            Q_EMIT Application::shared().didUnhide();
    });
}

bool SimWorkspace::requestPolicy(ActivationPolicy policy)
{
    // Noted before the refusal is decided, so the journal shows refused attempts as well.
    m_journal.push_back({Request::Kind::setPolicy, current().pid()});
    if (m_refusesPolicyChange || m_apps.empty())
        return false;
    m_apps.front().policy = policy;
    return true;
}

QString SimWorkspace::install(const QString& bundleId, const QString& name)
{
    const QString path = QStringLiteral("/Applications/%1.app").arg(name);
    // Installing the same identifier again replaces the earlier name and path.
    m_installed.insert(bundleId, {name, path});
    writeBundle(Paths::local(path), bundleId, name);
    return path;
}

void SimWorkspace::writeBundle(const QString& folder, const QString& bundleId, const QString& name)
{
    QDir bundle(folder);
    const QString info = bundle.filePath(QStringLiteral("Contents/Info.plist"));
    if (QFileInfo::exists(info)) // an earlier run's bundle stays as it is
        return;
    if (!bundle.mkpath(QStringLiteral("Contents/MacOS")))
        return;
    const auto plist = Plist::toBinary(QVariantMap{{QStringLiteral("CFBundleIdentifier"), bundleId},
                                                   {QStringLiteral("CFBundleName"), name},
                                                   {QStringLiteral("CFBundleExecutable"), name},
                                                   {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}});
    // The simulated Mac's own file, made once: written directly, without the flush to disk that a
    // user's file gets (it would hold up the first launch for nothing).
    QFile file(info);
    // `NewOnly` refuses to open a file that exists, so nothing already there is overwritten.
    if (plist && file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.write(*plist);
    // An empty file is enough: it gives the bundle the executable that its property list names,
    // with the right to run set below.
    QFile executable(bundle.filePath(QStringLiteral("Contents/MacOS/") + name));
    if (executable.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        executable.setPermissions(executable.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

QString SimWorkspace::installedPath(const QString& bundleId) const
{
    return m_installed.value(bundleId).second;
}

bool SimWorkspace::openURL(const QString& url)
{
    // Refused prefixes are tried first, so a refused address opens no pane and no window.
    for (const QString& prefix : m_refusedPrefixes)
        if (url.startsWith(prefix))
            return false;
    // System Settings opens the panes it has and refuses the others.
    if (url.startsWith(SimSystemSettings::scheme) && !Sim::instance().systemSettings().open(url))
        return false;
    // A folder opens a Finder window while Finder runs.
    if (const QUrl address(url); address.isLocalFile()) {
        const QFileInfo item(address.toLocalFile());
        SimFinder& finder = Sim::instance().finder();
        if (item.isDir() && finder.isStarted())
            finder.openWindow(item.absoluteFilePath(), SimFinder::View::icon);
    }
    // Reached only by accepted addresses; a refused one leaves no trace in this list.
    m_openedURLs.append(url);
    return true;
}

void SimWorkspace::reveal(const QStringList& paths)
{
    m_revealed.push_back(paths.mid(0, revealLimit));
}

void SimWorkspace::setDocumentHandler(const QString& bundleId, DocumentHandler handler)
{
    m_documentHandlers.insert(bundleId, std::move(handler));
}

void SimWorkspace::openFiles(const QStringList& paths, const QString& application, QObject* context,
                             std::function<void(std::optional<RunningApp>, QString)> done)
{
    // Taken at the time of the call, so a later change of `m_openError` affects later calls only.
    const QString error = m_openError;
    if (error.isEmpty())
        m_openedFiles.push_back({paths, application});
    QString bundleId;
    // The table is keyed by identifier, so the path is searched for backwards. An empty or unknown
    // path leaves `bundleId` empty.
    for (auto it = m_installed.cbegin(); it != m_installed.cend() && !application.isEmpty(); ++it)
        if (it->second == application)
            bundleId = it.key();
    // The answer comes later, as the system's completion does.
    post(context, [this, done, error, paths, bundleId] {
        QString answer = error;
        std::optional<RunningApp> opener;
        // Without a handler for the application nothing is launched, and `done` gets no
        // application and an empty error.
        if (answer.isEmpty() && m_documentHandlers.contains(bundleId)) {
            RunningApp app;
            if (const auto running = Workspace::shared().running(bundleId))
                app = *running;
            else
                app = launch(bundleId, m_installed.value(bundleId).first);
            // In front before the handler runs, so whatever the handler does happens in the front
            // application. A text it returns is passed on as the error, together with the
            // application.
            makeFrontmost(app);
            answer = m_documentHandlers.value(bundleId)(paths);
            opener = app;
        }
        if (done)
            done(opener, answer);
    });
}

void SimWorkspace::launchInBackground(const QString& bundleId, QObject* context,
                                      std::function<void(std::optional<RunningApp>, QString)> done)
{
    after(requestDelay, context, [this, bundleId, done] {
        // A set launch error wins over everything else, even for an application that is already
        // running.
        if (m_launchErrors.contains(bundleId)) {
            done(std::nullopt, m_launchErrors.value(bundleId));
            return;
        }
        if (!m_installed.contains(bundleId)) {
            done(std::nullopt, QStringLiteral("The application can’t be found."));
            return;
        }
        for (const App& app : m_apps)
            if (app.bundleId == bundleId && !app.terminated) {
                // A running application is handed back as it is and not brought forward, unlike in
                // `openApplication`.
                done(handle(app), {});
                return;
            }
        done(launchForProgram(bundleId), {});
    });
}

void SimWorkspace::openApplication(const QString& path, QObject* context,
                                   std::function<void(std::optional<RunningApp>, QString)> done)
{
    // Noted before the path is looked up, so paths that lead to no application are listed too.
    m_openedApplications.append(path);
    QString bundleId;
    for (auto it = m_installed.cbegin(); it != m_installed.cend(); ++it)
        if (it->second == path)
            bundleId = it.key();
    after(requestDelay, context, [this, bundleId, done] {
        auto finish = [&](std::optional<RunningApp> app, QString error) {
            if (done)
                done(app, std::move(error));
        };
        if (bundleId.isEmpty()) {
            finish(std::nullopt, QStringLiteral("The application can’t be found."));
            return;
        }
        if (m_launchErrors.contains(bundleId)) {
            finish(std::nullopt, m_launchErrors.value(bundleId));
            return;
        }
        for (const App& app : m_apps)
            if (app.bundleId == bundleId && !app.terminated) {
                makeFrontmost(handle(app));
                finish(handle(app), {});
                return;
            }
        const RunningApp launched = launchForProgram(bundleId);
        // `launch` alone would leave the application out of the order and so behind the others.
        makeFrontmost(launched);
        finish(launched, {});
    });
}

void SimWorkspace::setDefaultApplication(const QString& path, const QString& scheme, QObject* context,
                                         std::function<void(QString)> done)
{
    // Notes each attempt, whether or not it is accepted later.
    m_defaultChanges.push_back({path, scheme});
    after(requestDelay, context, [this, path, scheme, done] {
        // A text set for the scheme is the user's refusal as far as the caller can tell, and it is
        // reported even if the path is no known browser.
        QString error = m_declined.value(scheme);
        if (error.isEmpty() && !m_browsers.contains(path))
            error = QStringLiteral("The application can’t open this kind of address.");
        // The handler changes only on success, and before `done` runs, so the callback already
        // finds the new one.
        if (error.isEmpty())
            m_defaultHandlers.insert(scheme, path);
        if (done)
            done(error);
    });
}

} // namespace plat
