#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

#include <optional>
#include <vector>

namespace plat {

enum class ActivationPolicy { regular, accessory, prohibited };

// A running application, as a live reference: its accessors read the current state, so a handle
// taken at one moment tells later whether that application is still active or has quit. Two
// handles are equal when they name the same launch of the same process.
class RunningApp {
public:
    RunningApp() = default;

    qint64 pid() const { return m_pid; }
    QString bundleIdentifier() const;
    QString localizedName() const;
    // Where its bundle lies on the Mac ("/Applications/Safari.app"); empty when unknown.
    QString bundlePath() const;
    ActivationPolicy activationPolicy() const;
    bool isActive() const;
    bool isHidden() const;
    bool isTerminated() const;
    bool isCurrent() const; // this application
    // An application the tools act on: regular (it has a Dock icon), not this one, still running.
    bool isOtherRegularApp() const;

    // Requests; the simulated window server carries them out a moment later, as the real one does.
    void activate() const;
    void hide() const;
    void unhide() const;
    // Asks the application to quit, as the Quit menu item would (never a forced quit).
    void terminate() const;

    bool isValid() const { return m_pid != 0; }
    bool operator==(const RunningApp& other) const { return m_pid == other.m_pid && m_serial == other.m_serial; }

private:
    friend class SimWorkspace;
    RunningApp(qint64 pid, quint64 serial) : m_pid(pid), m_serial(serial) {}
    qint64 m_pid = 0;
    quint64 m_serial = 0;
};

// The shared workspace: running applications, the frontmost one, this application's own state,
// and notices of launches, activations and terminations (delivered on the main thread).
class Workspace : public QObject {
    Q_OBJECT

public:
    static Workspace& shared();

    std::vector<RunningApp> runningApplications() const;
    std::optional<RunningApp> frontmostApplication() const;
    std::optional<RunningApp> running(const QString& bundleIdentifier) const;

    // This application.
    RunningApp current() const;
    bool isActive() const { return current().isActive(); }
    ActivationPolicy activationPolicy() const { return current().activationPolicy(); }
    // False when the system refuses the change.
    bool setActivationPolicy(ActivationPolicy policy);
    // Brings this application to the front, taking the focus from the active one (the only way
    // this app asks to come forward).
    void activateSelf();
    // Hides this application's windows; the application that was active before it comes forward.
    void hideSelf();

    // Opens a URL with its handler ("x-apple.systempreferences:…" opens a System Settings pane);
    // false when nothing could open it.
    bool openURL(const QUrl& url);
    // Opens files with the application bundle at `application`, or each with its default
    // application when that is empty; `done` gets, on the main thread, the application that opened
    // them (when the system names it) and the error text (empty: opened).
    void openFiles(const QStringList& paths, const QString& application, QObject* context,
                   std::function<void(std::optional<RunningApp> app, QString error)> done = {});
    // Shows these files or folders selected in a Finder window.
    void reveal(const QStringList& paths);
    // Where the application with this bundle id is installed; empty when it is not.
    QString urlForApplication(const QString& bundleIdentifier) const;
    // Launches an installed application without bringing it forward; `done` gets the running
    // application, or an error text, on the main thread.
    void openApplicationInBackground(const QString& bundleIdentifier, QObject* context,
                                     std::function<void(std::optional<RunningApp> app, QString error)> done);
    // Opens the application installed at `path` (see `urlForApplication`) and brings it forward,
    // launching it when it does not run; `done` (optional) gets the application or an error text.
    void openApplication(const QString& path, QObject* context,
                         std::function<void(std::optional<RunningApp> app, QString error)> done = {});

    // Where the applications that can open this URL lie, in the system's order.
    QStringList applicationsToOpen(const QUrl& url) const;
    // Asks the system (and through it the user) to make the application at `path` the default for
    // URLs with this scheme; `done` gets an error text (empty: changed) on the main thread.
    void setDefaultApplication(const QString& path, const QString& scheme, QObject* context,
                               std::function<void(QString error)> done);
Q_SIGNALS:
    void didLaunch(const plat::RunningApp& app);
    void didActivate(const plat::RunningApp& app);
    void didTerminate(const plat::RunningApp& app);

private:
    Workspace() = default;
};

} // namespace plat
