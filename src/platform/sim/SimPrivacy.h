#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class QThread;

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {

// The simulated privacy database. Screen Recording and Input Monitoring granted in the database
// take effect for this process only after a relaunch, as on the Mac; Accessibility at once.
// Automation is kept per target bundle id, with how fast (or whether) its check answers. System
// Audio Recording (process taps) applies at once.
class SimPrivacy {
public:
    enum class Service { accessibility, screenRecording, inputMonitoring, systemAudioRecording };
    // Input Monitoring and System Audio Recording states.
    static constexpr int granted = 0, denied = 1, notAsked = 2;
    enum class Automation { notDetermined, granted, denied };
    enum class PromptAnswer { ignore, allow, deny };
    // How the automation check of a target answers: at once, after some seconds, or never.
    struct Latency {
        double seconds = 0;
        bool never = false;
    };

    // Arranging.
    void grant(Service service, bool granted = true);
    void deny(Service service); // Input Monitoring refused (the others only know granted or not)
    void setAutomation(const QString& bundleId, Automation state);
    void setAutomationStatus(const QString& bundleId, int status); // an unexpected answer
    void setLatency(const QString& bundleId, Latency latency);
    // What the user answers when a prompt for this permission appears ("accessibility", "screen",
    // "input" or a bundle id). Without one the prompt is ignored.
    void setPromptAnswer(const QString& permission, PromptAnswer answer);
    // Applies database changes that wait for a new process.
    void relaunch();
    // Answers every parked "never" check with the target's current status.
    void answerParked();

    // The lists of System Settings' privacy panes. A service lists this copy of the application
    // once it asked for the service or was added, and any other copy left from earlier (an older
    // build at another path): that copy's switch grants nothing to this one.
    struct Entry {
        QString path;
        bool on = false;
        bool current = false; // this copy: its switch is the grant
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries(Service service) const;
    // Arranging: another copy listed for the service, with its switch on or off.
    void addOtherCopy(Service service, const QString& path, bool on = true);
    // The person at the pane: a switch, the minus button, the plus button (lists a copy, off).
    // For this copy they change its grant; for another copy only that copy's entry.
    void setEntry(Service service, const QString& path, bool on);
    void removeEntry(Service service, const QString& path);
    void addEntry(Service service, const QString& path);
    // The Automation pane: every target this application was allowed or refused.
    std::vector<std::pair<QString, bool>> automationTargets() const;
    // Where the panes find this copy of the application.
    static QString currentPath();

    // The app keeps the database in a file so grants survive its own relaunch; tests never do.
    void persistTo(const QString& path);

    // Journal: prompts shown, by permission name.
    QStringList prompts() const;
    // Journal: the thread that read each automation status, oldest first.
    std::vector<const QThread*> checkThreads() const;
    void reset();

    // Used by the platform layer; thread-safe.
    bool effective(Service service) const;
    int inputStatus() const;
    // Granted in the database but not yet for this process (Screen Recording, Input Monitoring).
    bool waitsForRelaunch(Service service) const;
    int audioRecordingStatus() const;
    // The status of an automation check; a prompt is needed when `ask` finds nothing decided.
    struct Answer {
        int status;
        bool needsPrompt;
    };
    Answer automationStatus(const QString& bundleId, bool running, bool ask) const;
    Latency latency(const QString& bundleId) const;
    // Whether an Apple Event to this target may be sent now: a decided target answers at once, an
    // undecided one shows the prompt first (and keeps the answer), as sending one does on the Mac.
    bool allowsEvents(const QString& bundleId);
    // Shows the prompt (main thread) and records the user's answer; true when allowed.
    bool prompt(const QString& permission, std::optional<Service> service, const QString& bundleId);
    void park(std::function<void()> answer);

private:
    void save();
    bool listedLocked(Service service) const;
    void setCurrentLocked(Service service, bool on);

    mutable std::mutex m_lock;
    QString m_store;
    bool m_trusted = false;
    bool m_screenDatabase = false, m_screenEffective = false;
    int m_inputDatabase = 2, m_inputEffective = 2;
    int m_audioRecording = notAsked;
    QHash<QString, Automation> m_automation;
    QHash<QString, int> m_automationStatus;
    QHash<QString, Latency> m_latency;
    QHash<QString, PromptAnswer> m_promptAnswers;
    QSet<int> m_listed;                      // services listing this copy though it is not granted
    QHash<int, std::vector<Entry>> m_others; // by service: other copies, in the order listed
    QStringList m_prompts;
    mutable std::vector<const QThread*> m_checkThreads;
    std::vector<std::function<void()>> m_parked;
};

} // namespace plat
