#pragma once

#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "windows/WorkspacePreset.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class WorkspaceKit;
struct WorkspaceSession;

// The start run of a workspace session: keep awake, output and volume, the start Shortcut, the
// folders, then the applications strictly one after another, each front window moved into its
// zone. It waits on the scheduler only for a launch and between placement attempts; a cancelled
// run stops at its next check and reports nothing.
class WorkspaceStart : public QObject {
    Q_OBJECT

public:
    // Placement is tried this many times, each after this pause, from the launch on.
    static constexpr int attempts = 16;
    static constexpr double pause = 0.16;
    // Each Accessibility request of the run waits at most this long.
    static constexpr double axTimeout = 0.04;

    // Why an application's window was not placed.
    enum class Unplaced { sessionEnded, quit, noAccess, noWindow, fullScreen, minimized, fixed, ownSize };
    // The sentence the report gives: that the application could not use its frame, and why.
    static QString issue(const QString& name, Unplaced cause);

    WorkspaceStart(WorkspaceKit& kit, std::shared_ptr<WorkspaceSession> session);

    // Starts on the next turn of the main thread.
    void begin();
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }

private:
    // The kit still exists and its session is still this one.
    bool current() const;
    void run();
    void keepAwake();
    void sound();
    void openFolders();
    void nextApp();
    void launched(std::optional<plat::RunningApp> app, const QString& error);
    void attempt(int number);
    void failedPlacement(Unplaced cause);
    void end();

    QPointer<WorkspaceKit> m_kit;
    std::shared_ptr<WorkspaceSession> m_session;
    const WorkspacePreset m_preset;
    QStringList m_issues;
    size_t m_next = 0; // the application handled next
    std::optional<plat::RunningApp> m_app;
    QRectF m_target;
    bool m_cancelled = false;
    bool m_finished = false;
};
