#pragma once

#include "platform/Workspace.h"

#include <QString>

#include <vector>

namespace plat {

// The simulated window server's view of applications. Tests arrange apps here and read the
// journal of what the program asked for; program requests (activate, hide) land after
// `requestDelay`, so checks made a fraction of a second later see their outcome.
class SimWorkspace {
public:
    struct Request {
        enum class Kind { activate, hide, unhide, activateSelf, hideSelf, setPolicy };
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
    void sleep();
    void wake();

    const std::vector<Request>& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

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

    void requestActivate(const RunningApp& app, bool fromProgram);
    void requestHide(const RunningApp& app);
    void requestUnhide(const RunningApp& app);
    bool requestPolicy(ActivationPolicy policy);

private:
    void makeFrontmost(const RunningApp& app);
    void frontmostLeaves(const RunningApp& app, const std::optional<RunningApp>& before);

    std::vector<App> m_apps;
    std::vector<RunningApp> m_order; // activation order, most recent last
    std::vector<Request> m_journal;
    qint64 m_nextPid = 500;
    quint64 m_nextSerial = 1;
    bool m_refusesPolicyChange = false;
};

} // namespace plat
