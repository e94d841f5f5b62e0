#pragma once

#include "app/StoredRecord.h"
#include "platform/Cancellation.h"
#include "platform/Timer.h"
#include "utilities/Organizer.h"
#include "workflows/FolderJob.h"
#include "workflows/FolderScan.h"
#include "workflows/Receipt.h"
#include "workflows/WorkshopWork.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <future>
#include <optional>
#include <vector>

class Workshop;

// The folder rules of the workflow tool and their watcher. While a rule is on, its watched folder
// is listed every 15 s; a file that is new since the rule began watching and that two listings in a
// row saw unchanged goes through the rule's copy of its workflow into its output folder. Files
// there when a rule begins watching, or when the app starts, are never run.
//
// Main thread only. Listings and runs go to workers with copies of the rule; each result is taken
// only while the rule is still the one that was looked at (same version, still on, same workflow),
// since the user may pause, resume, update or remove it meanwhile. One poll at a time, its rules one
// after another, so at most one run at a time.
class FolderRules {
public:
    // Reads the stored rules; none when nothing is stored or the list does not read whole (then
    // kept aside unchanged at the first write).
    explicit FolderRules(Workshop& workshop);
    ~FolderRules();
    FolderRules(const FolderRules&) = delete;
    FolderRules& operator=(const FolderRules&) = delete;

    const std::vector<FolderJob>& jobs() const { return m_jobs; }
    // Each rule's status line, by rule id; a rule without one shows the page's own text.
    const QHash<QUuid, QString>& status() const { return m_status; }

    // Adds a rule for the workflow in the editor, after two folder panels and a confirmation.
    void addJob();
    // Replaces the rule's workflow copy by the library's version of that workflow, after a
    // confirmation. `job` is the copy the page shows.
    void updateJob(const FolderJob& job);
    // Pauses an enabled rule or resumes a paused one; with `remove`, removes it.
    void toggle(const FolderJob& job, bool remove);

    // Switches off, in memory, each enabled rule whose routes conflict with an earlier one or whose
    // folders changed, then starts watching.
    void start();
    // Cancels the poll and the run, and stops the timer.
    void stop();
    // The end of the run in flight, if any (to wait for it at quit).
    std::optional<std::shared_future<void>> runningEnd() const;

    // Stores the list (no notification), then restarts the timer.
    void saveJobs();
    // Restarts the 15 s timer with a poll at once while a rule is on; stops it otherwise.
    void reschedule();
    // Looks at every enabled rule's folder once, unless a poll is under way.
    void poll();

    bool isPolling() const { return m_sweep.has_value(); }
    bool isWatching() const { return m_timer.isActive(); }
    bool keepsUnreadable() const { return m_store.keepsUnreadable(); }

    static constexpr double interval = 15.0;

    static inline const QString keptAside =
        QStringLiteral("Saved folder rules that couldn’t be read are kept aside unchanged.");
    static inline const QString watching = QStringLiteral("Watching for new files");
    static inline const QString paused = QStringLiteral("Paused · ");
    static inline const QString exists = QStringLiteral("This rule already exists.");
    static inline const QString busyOrChanged =
        QStringLiteral("This rule is busy or changed. Review the saved steps and retry.");
    static inline const QString sourceMessage = QStringLiteral("Choose a dedicated folder for incoming files.");
    static inline const QString outputMessage = QStringLiteral("Choose a separate folder for finished copies.");

private:
    // One poll: a copy of the rules as it began, and the next to look at.
    struct Sweep {
        quint64 serial = 0;
        std::vector<FolderJob> jobs;
        std::size_t next = 0;
        plat::Cancellation cancellation;
    };
    // The rule whose run is in flight.
    struct Running {
        QUuid id;
        plat::Cancellation cancellation;
        std::shared_future<void> finished;
    };
    // What a run yields: its receipt (none when the plan had no rows) and how many files it left out.
    struct BatchResult {
        std::optional<Delivery::Receipt> receipt;
        qsizetype omitted = 0;
    };

    // Takes the rule's listing as its baseline: every file there counts as handled. Throws.
    void setBaseline(const FolderJob& job);
    FolderJob* find(const QUuid& id);
    // Whether a result for `job`, looked at under `version`, may still be taken.
    bool isActive(const FolderJob& job, const QUuid& version, quint64 serial) const;
    // Pauses a rule after a failure: its status says why, and the list is stored (the timer keeps
    // running).
    void pauseForFailure(const QUuid& id, const QString& message);
    void store();
    void setStatus(const QUuid& id, const QString& text);
    void dropStatus(const QUuid& id);

    // The poll's steps, one rule at a time.
    void pollNext();
    void listed(quint64 serial, const FolderJob& job, const QUuid& version,
                workshopwork::Outcome<FolderScan::Result> outcome);
    void batchEnded(quint64 serial, const FolderJob& job, const QUuid& version, const QList<FolderScan::Key>& sent,
                    workshopwork::Outcome<BatchResult> outcome);

    Workshop& m_workshop;
    StoredRecord m_store;
    std::vector<FolderJob> m_jobs;
    QHash<QUuid, QString> m_status;
    plat::Timer m_timer;
    std::optional<Sweep> m_sweep;
    quint64 m_serial = 0;
    std::optional<Running> m_running;
    QHash<QUuid, QUuid> m_versions;
    QHash<QUuid, QSet<Organizer::Item>> m_last;
    QHash<QUuid, QSet<FolderScan::Key>> m_done;
};
