#pragma once

#include "capture/CaptureShotFiles.h"
#include "platform/FolderWatch.h"
#include "platform/Timer.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

// The screenshot folder watcher the capture module owns: it copies, names, opens and archives new
// screenshots in the chosen folder, opens the newest on request and hosts the folder and viewer
// choices. Main thread only; at most one pass runs at a time and one more may be asked for meanwhile.
class CaptureShots : public QObject {
    Q_OBJECT

public:
    // Folder events are gathered this long before a pass; a pass also runs hourly.
    static constexpr double debounce = 0.8;
    static constexpr double hourly = 3600;
    static constexpr double hourlyTolerance = 60;

    CaptureShots();
    ~CaptureShots() override;

    // Watches the folder the settings name now (asking for it again with `prompt` when needed),
    // or stops watching.
    void refresh(bool prompt);
    // Ends watching and cancels all pending work.
    void stop();
    // Chooses the watched folder ("screenshots.folder").
    void choose();
    // Opens the newest screenshot in the chosen viewer ("screenshots.open").
    void latest();
    // Chooses the custom viewer application ("screenshots.app").
    static void chooseApp();

    // The watched folder as stored, when it is set and acceptable.
    static std::optional<QString> folder();
    // The archive period in days; none when archiving is off.
    static std::optional<int> archiveDays();

    bool isWatching() const { return bool(m_watcher); }
    bool isPassRunning() const { return bool(m_job); }
    const QSet<quint64>& known() const { return m_known; }

private:
    struct Pass;

    // Switches off the actions that need a folder.
    void reset();
    // Asks for a pass over `folder`: now, or after the running one.
    void poll(const QString& folder);
    void listed(const std::shared_ptr<Pass>& pass, std::vector<Shot> shots, std::optional<QString> error);
    // Handles the next new screenshot of the pass, or archives and ends once there is none.
    void next(const std::shared_ptr<Pass>& pass);
    void named(const std::shared_ptr<Pass>& pass, const Shot& shot, std::optional<QString> stem,
               std::optional<QString> error);
    void openShot(const std::shared_ptr<Pass>& pass, const QString& path);
    void archive(const std::shared_ptr<Pass>& pass);
    void finish(const std::shared_ptr<Pass>& pass);
    // Shows the first error of a watch; later ones are passed over.
    void report(const QString& message);

    plat::Timer m_timer;
    std::unique_ptr<plat::FolderWatch> m_watcher;
    plat::Job m_pendingScan;
    bool m_scanAgain = false;
    std::shared_ptr<Pass> m_job;
    QSet<quint64> m_known;
    QDateTime m_startDate;
    std::optional<QDateTime> m_lastArchive; // none: the distant past
    bool m_failed = false;
};
