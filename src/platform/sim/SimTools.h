#pragma once

#include "platform/AppleScript.h"
#include "platform/ProcessRunner.h"
#include "platform/sim/SimAX.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {

// The simulated Mac's command-line tools as `ProcessRunner` meets them:
// - "/usr/bin/defaults write <domain> <key> -array-add <dictionary>" appends one old-style
//   property-list dictionary ({ "key" = "value"; … }) to the array under the key;
// - "/usr/bin/killall <name>" asks every running application of that name to quit (status 1 when
//   none runs);
// - "/usr/bin/shortcuts run <name> [--input-path <path>…]" runs a shortcut the user has (status 1
//   for a name the user has not, or a malformed call);
// - "/usr/sbin/screencapture [-i] [-x] [-t <type>] [-R<x,y,w,h>] <path>" writes the simulated
//   screen's pixels as a PNG (or another type Qt writes) at the path: "-R" the rectangle in global
//   top-left points (joined to the option or as the next argument) at the scale of the display it
//   starts on, "-i" what the person selects (a dragged region, or a clicked window's own pixels);
//   a cancelled selection, a malformed call or a missing folder leave no file and exit 1.
// - "/usr/bin/tccutil reset <service> <bundle id>" forgets the privacy decisions recorded for an
//   installed application (status 1 for an application not installed, or a malformed call);
// - "/usr/bin/pmset displaysleepnow", "-g custom" (prints `SimPower::report`) and "-b" or "-c"
//   "lowpowermode 0|1" (battery or adapter; status 1 when the Mac lacks that source);
// - "/usr/bin/open -a ScreenSaverEngine", "/usr/bin/dscacheutil -flushcache" and
//   "/usr/bin/killall -HUP <name>" (mDNSResponder always runs);
// and AppleScript's `do shell script "<tool> <arguments> && …"`, optionally `with administrator
// privileges` (the person at the prompt approves, refuses or cancels; nothing arranged cancels).
// Any other path does not launch. Every run is journaled; launches and exit statuses can fail on
// demand. Started tools end on a thread of their own.
// The host's own tools (`ProcessRunner::runHost`) run for real on the caller's thread, often a
// background one: for them the arranged launch failures and exit statuses apply as well (an
// arranged status stands for the run, which then does not happen), the journal records them, and a
// hook can act while one runs. These parts are thread-safe; read the journal once such runs ended.
class SimTools {
public:
    static inline const QString screencapturePath = QStringLiteral("/usr/sbin/screencapture");

    // What the person does with an interactive capture: drags over a region (global top-left
    // points), clicks a window, or presses Esc.
    struct Selection {
        enum class Kind { region, window, cancel };
        Kind kind = Kind::cancel;
        QRectF region;
        SimAX::NodeId window = 0;

        static Selection dragged(const QRectF& region) { return {Kind::region, region, 0}; }
        static Selection clicked(SimAX::NodeId window) { return {Kind::window, {}, window}; }
        static Selection cancelled() { return {}; }
    };

    // The next runs of the tool fail to launch with this error text (empty: launch again).
    void failLaunch(const QString& path, const QString& error);
    // The next runs of the tool exit with this status, doing nothing.
    void setExitStatus(const QString& path, int status);
    // Runs `hook` with the process id of the next host run of the tool at `path`, on the thread that
    // waits for it, once it started and before it is first waited for (to cancel it, or to stop it
    // with SIGSTOP so that it cannot end on its own).
    void whileRunning(const QString& path, std::function<void(qint64 pid)> hook);
    // While held, runs of the tool do their work but stay running until `releaseHeld` lets them end
    // (or they are terminated), so that a test can act while one runs.
    void setHeld(const QString& path, bool held);
    // Ends every held run with the outcome it had.
    void releaseHeld();
    // A shortcut the user has, by its exact name.
    void addShortcut(const QString& name) { m_shortcuts.append(name); }
    // Answers the interactive capture that waits for the person, else the next one to start.
    // Scripted, an interactive capture without an answer waits until one comes or it is
    // terminated; in the app the person selects over the simulated screen.
    void answerSelection(const Selection& selection);
    // Whether an interactive capture waits for the person.
    bool isSelecting() const;
    // The applications whose privacy decisions tccutil reset, with the service, in order.
    const std::vector<QStringList>& privacyResets() const { return m_privacyResets; }
    // Started tools that have not ended.
    int runningCount() const;
    // Each run's path followed by its arguments.
    const std::vector<QStringList>& journal() const { return m_journal; }

    // The person's next answers at the administrator prompt of a privileged shell script.
    enum class Approval { approve, refuse, cancel };
    void answerAdministrator(Approval answer) { m_approvals.push_back(answer); }
    // The shell commands an administrator was asked to approve, in order.
    const QStringList& administratorPrompts() const { return m_administratorPrompts; }
    // Used by the simulated AppleScript: the answer to `do shell script`, none for other scripts.
    // Only plain commands are run: each a tool's path and words apart by single blanks, joined by
    // " && "; anything else a shell would read differently fails.
    std::optional<AppleScript::Result> shellScript(const QString& source);
    // Drops what is arranged and running (running tools never end).
    void reset();

    // Used by the platform layer.
    ProcessRunner::Result run(const QString& path, const QStringList& arguments);
    // What is arranged for a host run about to start, which is journaled: a launch failure, a status
    // that stands for the run, or the hook to run while it runs.
    struct HostRun {
        QString launchError;
        std::optional<int> status;
        std::function<void(qint64 pid)> whileRunning;
    };
    HostRun hostRun(const QString& path, const QStringList& arguments);
    ProcessRunner::Started start(const QString& path, const QStringList& arguments,
                                 std::function<void(int status)> exited);
    // Parses the old-style text of a dictionary of strings; none when it is not one.
    static std::optional<QVariantMap> parseDictionary(const QString& text);

private:
    class Running;
    // A screen capture as its arguments ask for it.
    struct Capture {
        bool valid = false;
        bool interactive = false;
        std::optional<QRect> region;
        QByteArray format = "png";
        QString path;
    };
    // What a tool does when it ends: whether it launched at all, its status and the file it leaves
    // (a null image: none).
    struct Outcome {
        bool launched = true;
        int status = 1;
        QImage image;
        QByteArray format;
        QString path;
        QString output = {}; // what it printed
    };

    // The tool's work up to its end, done now; none for an interactive capture that waits.
    std::optional<Outcome> perform(const QString& path, const QStringList& arguments, bool waiting);
    std::optional<Outcome> screencapture(const QStringList& arguments, bool waiting);
    static Capture parseCapture(const QStringList& arguments);
    static QString notFound(const QString& path);
    static Outcome captured(const Capture& capture, const Selection& selection);
    // Writes the outcome's file (any thread); the status the tool exits with.
    static int finish(const Outcome& outcome);
    void end(std::shared_ptr<Running> running, const Outcome& outcome);
    // Shows the app's selection over the simulated screen for the waiting capture.
    void presentSelection();
    static int defaults(const QStringList& arguments);
    static int killall(const QStringList& arguments);
    int shortcuts(const QStringList& arguments) const;
    int tccutil(const QStringList& arguments);
    static int qlmanage(const QStringList& arguments);
    static int pmset(const QStringList& arguments, QString& output);
    static int open(const QStringList& arguments);
    static int dscacheutil(const QStringList& arguments);

    void record(const QString& path, const QStringList& arguments);

    // Guards what host runs on other threads read and change: the launch errors and statuses (which
    // only the main thread arranges, so it reads them without it), the hooks and the journal.
    static std::mutex& hostMutex();

    QHash<QString, QString> m_launchErrors;
    QHash<QString, int> m_statuses;
    QHash<QString, std::function<void(qint64)>> m_whileRunning;
    QStringList m_held;
    std::vector<QStringList> m_journal;
    QStringList m_shortcuts;
    std::vector<QStringList> m_privacyResets;
    std::deque<Selection> m_selections;
    std::vector<std::shared_ptr<Running>> m_running;
    // The interactive capture waiting for the person, and what it asked for.
    std::weak_ptr<Running> m_selecting;
    Capture m_selectingCapture;
    QPointer<QObject> m_overlay;
    std::deque<Approval> m_approvals;
    QStringList m_administratorPrompts;
};

} // namespace plat
