#pragma once

#include "platform/Workspace.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <vector>

namespace plat {

// The simulated window server's view of applications. Tests arrange apps here and read the
// journal of what the program asked for; program requests (activate, hide) land after
// `requestDelay`, so checks made a fraction of a second later see their outcome.
class SimWorkspace {
public:
    struct Request {
        enum class Kind { activate, hide, unhide, activateSelf, hideSelf, setPolicy, terminate };
        Kind kind;
        qint64 pid;
    };

    static constexpr double requestDelay = 0.05;

    // Arranging.
    RunningApp launch(const QString& bundleId, const QString& name,
                      ActivationPolicy policy = ActivationPolicy::regular);
    void bringToFront(const RunningApp& app); // the user clicks another app: lands at once
    void terminate(const RunningApp& app);
    void setRefusesPolicyChange(bool refuses) { m_refusesPolicyChange = refuses; }
    // Installs an application (without running it); returns where it lives on the Mac. Its
    // bundle exists on disk there (see `Paths::local`), with an information property list that
    // names it, so open panels and bundle readers find it as on a Mac.
    QString install(const QString& bundleId, const QString& name);
    void setLaunchFails(const QString& bundleId, const QString& error) { m_launchErrors.insert(bundleId, error); }
    // When the program launches this application, its first window appears `delay` seconds after
    // the launch completed: `open` makes it (with `windows()`), unless the application quit meanwhile.
    void setFirstWindow(const QString& bundleId, double delay, std::function<void(const RunningApp&)> open)
    {
        m_firstWindows.insert(bundleId, {delay, std::move(open)});
    }
    // URLs whose text starts with this prefix fail to open.
    void refuseURLs(const QString& prefix) { m_refusedPrefixes.append(prefix); }
    const QStringList& openedURLs() const { return m_openedURLs; }
    // A "file:" URL opens the item (a folder in a Finder window while Finder runs); false when it is
    // missing. Every URL opened is recorded here, in order.
    // Files opened, each request with the application asked for (empty: the default one).
    struct Opened {
        QStringList paths;
        QString application;
        bool operator==(const Opened&) const = default;
    };
    const std::vector<Opened>& openedFiles() const { return m_openedFiles; }
    // Opening files fails with this error text (empty: opens again).
    void setOpenFails(const QString& error) { m_openError = error; }
    // Every Finder window opened to show a selection, in order.
    const std::vector<QStringList>& revealed() const { return m_revealed; }
    // A simulated application that opens documents: when the program opens files with the
    // application installed for `bundleId`, it is launched when it does not run, comes to the front
    // and gets the paths; its answer (an error text, empty when opened) goes to the caller. Kept
    // across `reset`.
    using DocumentHandler = std::function<QString(const QStringList& paths)>;
    void setDocumentHandler(const QString& bundleId, DocumentHandler handler);
    // Every application the program opened by its location, in order.
    const QStringList& openedApplications() const { return m_openedApplications; }

    const std::vector<Request>& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

    // Browsers: the applications (by where they lie) that open web addresses, in the system's
    // order; equal names may repeat. Making one the default for a scheme lands after
    // `requestDelay`, unless the user declines it (the error text of the refusal).
    void addBrowser(const QString& path) { m_browsers.append(path); }
    void declineDefaultChange(const QString& scheme, const QString& error) { m_declined.insert(scheme, error); }
    QString defaultHandler(const QString& scheme) const { return m_defaultHandlers.value(scheme); }
    struct DefaultChange {
        QString path;
        QString scheme;
        bool operator==(const DefaultChange&) const = default;
    };
    const std::vector<DefaultChange>& defaultChanges() const { return m_defaultChanges; }

    void reset();

    // Used by the platform layer.
    struct App {
        qint64 pid;
        quint64 serial;
        QString bundleId;
        QString name;
        ActivationPolicy policy;
        bool hidden = false;
        bool terminated = false;
    };
    const App* find(const RunningApp& app) const;
    App* find(const RunningApp& app);
    RunningApp handle(const App& app) const { return RunningApp(app.pid, app.serial); }
    RunningApp current() const;
    std::optional<RunningApp> frontmost() const;
    const std::vector<App>& apps() const { return m_apps; }

    // Who asks for an activation: this program, or the user (a click on a window).
    enum class Requester { program, user };
    void requestActivate(const RunningApp& app, Requester requester);
    void requestHide(const RunningApp& app);
    void requestUnhide(const RunningApp& app);
    // The application quits a moment later (this application only through `Application`).
    void requestTerminate(const RunningApp& app);
    bool requestPolicy(ActivationPolicy policy);
    bool openURL(const QString& url);
    // Finder shows at most this many items of one selection.
    static constexpr int revealLimit = 100;
    void reveal(const QStringList& paths);
    void openFiles(const QStringList& paths, const QString& application, QObject* context,
                   std::function<void(std::optional<RunningApp>, QString)> done);
    QString installedPath(const QString& bundleId) const;
    void launchInBackground(const QString& bundleId, QObject* context,
                            std::function<void(std::optional<RunningApp>, QString)> done);
    void openApplication(const QString& path, QObject* context,
                         std::function<void(std::optional<RunningApp>, QString)> done);
    QStringList browsers() const { return m_browsers; }
    void setDefaultApplication(const QString& path, const QString& scheme, QObject* context,
                               std::function<void(QString)> done);

private:
    static void writeBundle(const QString& folder, const QString& bundleId, const QString& name);
    void makeFrontmost(const RunningApp& app);
    // A launch the program asked for: the app starts, and its first window follows when arranged.
    RunningApp launchForProgram(const QString& bundleId);
    void frontmostLeaves(const RunningApp& app, const std::optional<RunningApp>& before);

    std::vector<App> m_apps;
    std::vector<RunningApp> m_order; // activation order, most recent last
    std::vector<Request> m_journal;
    qint64 m_nextPid = 500;
    quint64 m_nextSerial = 1;
    bool m_refusesPolicyChange = false;
    QHash<QString, std::pair<QString, QString>> m_installed; // bundle id -> (name, path)
    QHash<QString, QString> m_launchErrors;
    QStringList m_refusedPrefixes;
    QStringList m_openedURLs;
    std::vector<QStringList> m_revealed;
    std::vector<Opened> m_openedFiles;
    QString m_openError;
    QStringList m_openedApplications;
    struct FirstWindow {
        double delay;
        std::function<void(const RunningApp&)> open;
    };
    QHash<QString, FirstWindow> m_firstWindows;
    QHash<QString, DocumentHandler> m_documentHandlers; // bundle id -> handler
    QStringList m_browsers;
    QHash<QString, QString> m_declined;        // scheme -> error
    QHash<QString, QString> m_defaultHandlers; // scheme -> application path
    std::vector<DefaultChange> m_defaultChanges;
};

} // namespace plat
