/*
 * Watches one folder and copies, renames, opens and archives the screenshots that appear in it. A
 * folder event or the hourly timer leads to `poll`, which lists the folder on a worker; `next`
 * then walks the new files, pausing while the model finds a name and resuming from `named`. Only
 * one pass runs at a time, and a poll that arrives meanwhile is remembered and run afterwards.
 * `stop` cancels the pass through a flag that its callbacks check before they touch this object. A
 * pass's state and the members are used on the main thread, so they need no lock.
 */
#include "capture/CaptureShots.h"

#include "app/Pref.h"
#include "capture/CaptureError.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureScanner.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Workspace.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QThreadPool>

namespace {

const QString copyKey = QStringLiteral("screenshots.copy");
const QString autoKey = QStringLiteral("screenshots.auto");
const QString cleanShotKey = QStringLiteral("screenshots.cleanshot");
const QString archiveKey = QStringLiteral("screenshots.archive");
const QString applicationKey = QStringLiteral("screenshots.application");
const QString cleanShotPrefix = QStringLiteral("CleanShot ");
constexpr int namingPixels = 1280;
constexpr qint64 daySeconds = 86'400;
constexpr qint64 archiveInterval = 3600;

bool on(const QString& key)
{
    return Pref::defaults().boolean(key);
}

bool cleanShot()
{
    return on(cleanShotKey);
}

// Still the file that was listed, and still a screenshot.
bool unchanged(const Shot& shot)
{
    // Time passes between listing and acting, and more while the model answers. A file that was
    // replaced under the same name has another inode and fails here, as does one that is gone.
    return CaptureShotFiles::inode(shot.path) == shot.id && CaptureShotFiles::qualifies(shot.path, cleanShot());
}

QString stemOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name with only a leading dot is returned whole, as it has no extension.
    return dot > 0 ? name.left(dot) : name;
}

void copyImage(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        return; // a file that does not load leaves the clipboard alone
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    // The image is fully encoded before the clipboard is cleared, so a failure here keeps its old
    // contents too.
    if (!image.save(&buffer, "TIFF"))
        return;
    auto& pasteboard = plat::Pasteboard::general();
    pasteboard.clearContents();
    pasteboard.writeItems({plat::Pasteboard::Item{{plat::Pasteboard::tiffType, tiff}}});
}

} // namespace

// One walk over one listing. Callbacks share ownership of it, so it outlives `m_job` when the
// watcher stops. `next` is the index at which the walk resumes after a naming, and `previous`
// holds the ids of the listing before.
struct CaptureShots::Pass {
    QString folder;
    std::vector<Shot> shots;
    std::size_t next = 0;
    QSet<quint64> previous;
    bool cancelled = false;
};

CaptureShots::CaptureShots() : m_startDate(plat::Clock::now()) {}

CaptureShots::~CaptureShots()
{
    // Cancels the running pass, which keeps answers still on their way from using the destroyed
    // object.
    stop();
}

std::optional<QString> CaptureShots::folder()
{
    const QString path = Pref::defaults().string(CaptureKeys::screenshotsPath);
    // A stored path is checked on each call, so one that has since become unacceptable counts as
    // no folder.
    if (path.isEmpty() || !CaptureShotFiles::acceptableFolder(path))
        return std::nullopt;
    return path;
}

std::optional<int> CaptureShots::archiveDays()
{
    // Takes the number before the first space: "30 days" gives 30, while "Off" is no number and
    // gives no value. Zero is valid and means that anything older than the present moment is
    // archived.
    const QString first = Pref::defaults().string(archiveKey).split(QLatin1Char(' ')).value(0);
    bool ok = false;
    const int days = first.toInt(&ok, 10);
    if (!ok || days < 0)
        return std::nullopt;
    return days;
}

void CaptureShots::choose()
{
    plat::Workspace::shared().activateSelf();
    const auto current = folder();
    if (current) {
        plat::Alert alert;
        alert.messageText = QStringLiteral("Screenshot folder");
        alert.informativeText = *current;
        alert.buttons = {{QStringLiteral("Choose Another…"), {}},
                         {QStringLiteral("Stop Watching"), {}},
                         {QStringLiteral("Cancel"), {}}};
        alert.bringAppForward = true;
        const plat::AlertResponse response = plat::Dialogs::runAlert(alert);
        // Responses follow the order of the buttons: 0 chooses another folder, 1 stops watching,
        // and anything else leaves it as it is.
        if (response == 1) {
            Pref::set(CaptureKeys::screenshotsPath, QString(""));
            reset();
            return;
        }
        if (response != 0)
            return;
    }
    plat::OpenPanel panel;
    panel.message = QStringLiteral("Choose a dedicated folder. Only top-level macOS screenshots are processed. Set "
                                   "the same location in ⇧⌘5 → Options.");
    panel.prompt = QStringLiteral("Choose Folder");
    panel.files = false;
    panel.folders = true;
    panel.startFolder = current.value_or(plat::Paths::home());
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = chosen->front();
    const QString resolved = plat::Files::resolved(path);
    if (!CaptureShotFiles::acceptable(QUrl::fromLocalFile(path)) ||
        !CaptureShotFiles::acceptable(QUrl::fromLocalFile(resolved))) {
        plat::Dialogs::showMessage(QStringLiteral("Choose a dedicated screenshot folder"), QString());
        return;
    }
    // The resolved path is stored, because `refresh` does not watch a path that goes through a
    // symbolic link.
    Pref::set(CaptureKeys::screenshotsPath, resolved);
    // Without a prompt, since the folder was just chosen; with one, `refresh` and this method
    // could call each other in turn.
    refresh(false);
}

void CaptureShots::chooseApp()
{
    plat::ApplicationPanel panel;
    panel.prompt = QStringLiteral("Use for screenshots");
    panel.startFolder = plat::Paths::applications();
    panel.bringAppForward = true;
    const plat::PanelResponse chosen = plat::Dialogs::runApplicationPanel(panel);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = chosen->front();
    // The folder rules serve for application bundles as well, so one inside "Downloads" is
    // refused. The old choice then stays.
    if (!CaptureShotFiles::acceptableFolder(path))
        return;
    const auto identifier = plat::Bundle::identifier(path);
    if (!identifier)
        return;
    // The viewer is switched only once an identifier is known, so a bundle without one changes
    // neither setting.
    Pref::set(applicationKey, *identifier);
    Pref::set(CaptureKeys::screenshotsViewer, QStringLiteral("Custom app"));
}

void CaptureShots::reset()
{
    // Turns off copying, opening, naming and archiving, so that a later `refresh` finds nothing to
    // watch for. Only settings that are on get written.
    stop();
    for (const QString& key : {copyKey, autoKey, CaptureKeys::screenshotsName})
        if (on(key))
            Pref::set(key, false);
    if (archiveDays())
        Pref::set(archiveKey, QStringLiteral("Off"));
}

void CaptureShots::stop()
{
    m_timer.stop();
    m_watcher.reset();
    m_pendingScan.cancel();
    m_scanAgain = false;
    // The flag must be set before the pointer is dropped: callbacks keep the pass alive themselves
    // and learn of the stop only through it.
    if (m_job)
        m_job->cancelled = true;
    m_job.reset();
    // Ids from the old watch must not make files look familiar in the next one.
    m_known.clear();
}

void CaptureShots::refresh(bool prompt)
{
    // Every refresh starts from nothing, so a changed folder or setting never leaves an older
    // watch running beside the new one.
    stop();
    if (!on(copyKey) && !on(autoKey) && !on(CaptureKeys::screenshotsName) && !archiveDays())
        return; // nothing needs watching
    if (!folder() && prompt)
        choose(); // a folder chosen there is watched from then on
    const auto watched = folder();
    if (!watched) {
        // Without a folder the actions cannot run, so a prompted refresh that ends without one
        // turns them off again.
        if (prompt)
            reset();
        return;
    }
    // `choose` above calls `refresh` itself and may already have set up the watch; going on would
    // set it up twice.
    if (m_watcher)
        return;
    // A folder reached through a symbolic link is not watched.
    if (*watched != plat::Files::resolved(*watched))
        return;
    const QString path = *watched;
    m_watcher = plat::FolderWatch::open(path, [this, path](const plat::FolderWatch::Events& events) {
        if (events.endsWatch()) {
            stop(); // renamed, deleted or gone: watching ends without a word
            return;
        }
        // A burst of events restarts the delay each time, so it leads to one poll after the folder
        // has gone quiet.
        m_pendingScan.cancel();
        m_pendingScan = plat::after(debounce, this, [this, path] { poll(path); });
    });
    if (!m_watcher) {
        if (prompt)
            plat::Dialogs::showMessage(QStringLiteral("Cannot watch this folder"),
                                       QStringLiteral("Check access or choose another folder."));
        return;
    }
    // A new watch may report one failure again and may archive at once.
    m_failed = false;
    m_lastArchive.reset();
    // Set before the first poll, so screenshots that were already in the folder are recorded as
    // known but not copied, named or opened.
    m_startDate = plat::Clock::now();
    poll(path);
    m_timer.setTolerance(hourlyTolerance);
    // Files grow old enough to archive without the folder changing, so events alone would not be
    // enough.
    m_timer.start(hourly, plat::Repeat::repeating, [this, path] { poll(path); });
}

void CaptureShots::poll(const QString& folder)
{
    // The running listing may have missed what caused this poll, so another pass is noted and
    // `finish` starts it. Several such polls lead to a single extra pass.
    if (m_job) {
        m_scanAgain = true;
        return;
    }
    auto pass = std::make_shared<Pass>();
    pass->folder = folder;
    m_job = pass;
    CaptureShotFiles::files(folder, this, [this, pass](std::vector<Shot> shots, std::optional<QString> error) {
        listed(pass, std::move(shots), std::move(error));
    });
}

void CaptureShots::listed(const std::shared_ptr<Pass>& pass, std::vector<Shot> shots, std::optional<QString> error)
{
    // After a failed listing `m_known` stays as it was, so the next pass still compares with the
    // last listing that worked.
    if (error) {
        if (!pass->cancelled)
            report(*error);
        finish(pass);
        return;
    }
    if (pass->cancelled)
        return;
    // The old ids are saved before they are replaced. Replacing rather than adding drops the ids
    // of files that have gone, so an inode that is used again later counts as new.
    pass->previous = m_known;
    m_known.clear();
    for (const Shot& shot : shots)
        m_known.insert(shot.id);
    pass->shots = std::move(shots);
    next(pass);
}

void CaptureShots::next(const std::shared_ptr<Pass>& pass)
{
    const qint64 startNs = m_startDate.toMSecsSinceEpoch() * 1'000'000;
    while (pass->next < pass->shots.size()) {
        // The index moves on before the work starts, so a resumed walk continues with the
        // following file and does not repeat this one.
        const Shot shot = pass->shots[pass->next++];
        // A renamed file keeps its inode and is found in `previous`, so the watcher's own renaming
        // does not make it process the file again.
        if (shot.createdNs < startNs || pass->previous.contains(shot.id))
            continue;
        if (pass->cancelled)
            return;
        if (!unchanged(shot))
            continue;
        // Copying comes before naming, while the path is still the listed one, and does not wait
        // for the model.
        if (on(copyKey))
            copyImage(shot.path);
        if (on(CaptureKeys::screenshotsName)) {
            // The model answers on a worker; the pass goes on when it has.
            // The answer comes back through the pass alone: a stopped (or destroyed) watcher has
            // cancelled it, and then nothing of the watcher is touched.
            QThreadPool::globalInstance()->start([this, pass, shot] {
                std::optional<QString> stem;
                std::optional<QString> error;
                try {
                    stem = CaptureScanner::aiTitle(CaptureScanner::read(QUrl::fromLocalFile(shot.path), namingPixels));
                } catch (const std::exception& failure) {
                    error = QString::fromUtf8(failure.what());
                }
                plat::post(nullptr, [this, pass, shot, stem, error] {
                    if (!pass->cancelled)
                        named(pass, shot, stem, error);
                });
            });
            // Leaves the loop without finishing the pass; `named` opens this file and calls `next`
            // again.
            return;
        }
        openShot(pass, shot.path);
    }
    // Reached only when the list is used up, so archiving starts after new screenshots have been
    // handled.
    archive(pass);
    finish(pass);
}

void CaptureShots::named(const std::shared_ptr<Pass>& pass, const Shot& shot, std::optional<QString> stem,
                         std::optional<QString> error)
{
    if (error) {
        if (!pass->cancelled)
            report(*error);
        // A failed naming costs only the new name: the file is still opened under its old one, and
        // the walk goes on.
        openShot(pass, shot.path);
        next(pass);
        return;
    }
    if (pass->cancelled)
        return;
    if (!on(CaptureKeys::screenshotsName) || !unchanged(shot)) {
        finish(pass); // later screenshots of this listing are left, and so is the archive
        return;
    }
    QString name = *stem;
    // The prefix is kept because `qualifies` may accept the file by it alone; without it the
    // renamed file could drop out of later listings.
    if (QFileInfo(shot.path).fileName().startsWith(cleanShotPrefix))
        name = cleanShotPrefix + name;
    // Stays the old path when the move fails, so the screenshot is opened either way.
    QString path = shot.path;
    try {
        path = CaptureShotFiles::move(shot.path, pass->folder, name);
    } catch (const std::exception& failure) {
        if (!pass->cancelled)
            report(QString::fromUtf8(failure.what()));
    }
    openShot(pass, path);
    next(pass);
}

void CaptureShots::openShot(const std::shared_ptr<Pass>& pass, const QString& path)
{
    // The setting is read at this moment, so switching it off while the model works still prevents
    // the opening.
    if (on(autoKey) && !pass->cancelled)
        CaptureShotFiles::open(path);
}

void CaptureShots::archive(const std::shared_ptr<Pass>& pass)
{
    const auto days = archiveDays();
    const QDateTime now = plat::Clock::now();
    // Polls can come in quick succession, so the archive step runs again only when more than an
    // hour has passed.
    if (!days || (m_lastArchive && m_lastArchive->secsTo(now) <= archiveInterval))
        return;
    // Noted before the work, so a step that fails also waits out the interval and is not tried
    // again at each poll.
    m_lastArchive = now;
    const QString archive = pass->folder + QStringLiteral("/Archive");
    // Works in milliseconds, then converts to nanoseconds to match `createdNs`. For 30 days, 30 *
    // 86,400 * 1000 = 2,592,000,000 milliseconds are taken off the present time.
    const qint64 limitNs = (now.toMSecsSinceEpoch() - *days * daySeconds * 1000) * 1'000'000;
    for (const Shot& shot : pass->shots) {
        if (shot.createdNs >= limitNs)
            continue;
        if (pass->cancelled || !unchanged(shot))
            return; // the rest wait for a later archive step
        try {
            if (!plat::Files::isTaken(archive))
                plat::Files::createFolder(archive);
            // A link in place of the archive folder could carry files out of the watched folder.
            if (plat::Files::resolved(archive) != archive)
                throw CaptureError(QStringLiteral("Archive cannot be a symbolic link."));
            // The file keeps its name and is numbered if the archive already has it. Listings
            // cover the top level only, so archived files do not come back in a later pass.
            CaptureShotFiles::move(shot.path, archive, stemOf(shot.path));
        } catch (const std::exception& failure) {
            if (!pass->cancelled)
                report(QString::fromUtf8(failure.what()));
            return;
        }
    }
}

void CaptureShots::finish(const std::shared_ptr<Pass>& pass)
{
    // After a stop, `m_job` may already hold a newer pass, which a cancelled one must not clear.
    if (pass->cancelled)
        return;
    m_job.reset();
    if (m_scanAgain) {
        // Both members are cleared before polling: with `m_job` still set, `poll` would only note
        // yet another pass.
        m_scanAgain = false;
        poll(pass->folder);
    }
}

void CaptureShots::report(const QString& message)
{
    // One message per watch is enough, as the same failure could otherwise return with each poll.
    // `refresh` allows the next one when it opens a new watch.
    if (m_failed)
        return;
    m_failed = true;
    plat::Dialogs::showMessage(QStringLiteral("A screenshot action failed"), message);
}

void CaptureShots::latest()
{
    if (!folder())
        choose();
    // Read again, since the choice may have been cancelled or refused.
    const auto watched = folder();
    if (!watched)
        return;
    CaptureShotFiles::files(*watched, this, [](std::vector<Shot> shots, std::optional<QString> error) {
        if (error) {
            plat::Dialogs::showMessage(QStringLiteral("Could not read the screenshot folder"), *error);
            return;
        }
        // The last entry is the newest, and it is checked again because the listing was made on a
        // worker. If it has changed since, the message below appears and no older file is opened
        // instead.
        if (!shots.empty() && unchanged(shots.back())) {
            CaptureShotFiles::open(shots.back().path);
            return;
        }
        plat::Dialogs::showMessage(QStringLiteral("No screenshots found"),
                                   QStringLiteral("Choose a folder containing screenshots made by macOS."));
    });
}
