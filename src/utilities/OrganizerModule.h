#pragma once

#include "app/Module.h"
#include "platform/Timer.h"
#include "utilities/Organizer.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>
#include <utility>

// The folder organizer: rules over one working folder on a 20 s timer (archiving old files,
// lower-casing new extensions, opening new calendar files), the chooser of that folder, ejecting
// volumes, emptying the Trash and offering to install applications from newly mounted disk images.
// Everything runs on the main thread but the reading of the folder: its listing, and reading again
// the files that stayed unchanged.
class OrganizerModule : public QObject, public Module {
    Q_OBJECT

public:
    // How often the folder rules look at the working folder.
    static constexpr double interval = 20.0;
    // A file must have been left alone this long before a rule touches it.
    static constexpr double settleSeconds = 10.0;

    OrganizerModule();
    ~OrganizerModule() override;

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // The working folder as stored; none unless it is an absolute path.
    static std::optional<QUrl> workingFolder();
    // Whether any folder rule (archive, lower case, calendar) is on.
    static bool rules();
    // The archive age as stored: the first word of "organizer.age", 30 when it is no whole number.
    static int days();

    // Restarts the watching: a new generation, no snapshot, nothing known, no reported failure;
    // then, with a rule on and a folder set, the timer and a first pass.
    void reset();
    // Lets the user pick and confirm a working folder, and stores it. Throws the folder's refusal.
    void choose();
    // Starts a pass unless one is running.
    void poll();

    // Opens a calendar file of the working folder in Calendar (through a copy without alarms when
    // that setting is on) and afterwards asks whether to move the original to the Trash. Throws
    // before the opening.
    void openCalendar(const Organizer::Item& item);
    // Offers to copy the applications on a newly mounted disk image (a Mac path under "/Volumes/")
    // into Applications, asking for each.
    static void offerInstall(const QString& volume);
    // Ejects the external volumes the user does not keep, after confirming. Throws the message to show.
    void eject();

    // State the pass keeps, readable for tests.
    bool isChecking() const { return m_checking; }
    bool isWatching() const { return m_timer != nullptr; }
    bool hasSnapshot() const { return m_previous.has_value(); }
    const std::optional<QString>& lastError() const { return m_lastError; }

Q_SIGNALS:
    // A pass ended, with or without effect.
    void passEnded();

private:
    using Key = std::pair<quint64, qint64>; // inode and birth time
    struct Listing;
    struct Pass;

    // The worker's part of a pass: lists the folder, reads the stable files again and hands each
    // result to the main thread in the folder's order.
    static void read(const std::shared_ptr<Pass>& pass, const QPointer<OrganizerModule>& self,
                     std::optional<QSet<Organizer::Item>> previous, QSet<Key> known, const QDateTime& now);
    // The main thread's turns of a pass: the listing, each unchanged file a rule may act on, the
    // first file that could not be read again, and the end.
    void listed(const std::shared_ptr<Pass>& pass, Listing listing);
    void reached(const std::shared_ptr<Pass>& pass, const Organizer::Item& file);
    void failed(const std::shared_ptr<Pass>& pass, const QString& message);
    void finished(const std::shared_ptr<Pass>& pass);
    // Ends the pass when a reset or a stop has made it stale since it began.
    bool endIfStale(const std::shared_ptr<Pass>& pass);
    void apply(const Organizer::Item& item, bool isNew, const QUrl& folder);
    void endPass(const std::shared_ptr<Pass>& pass);
    // Tells the pass under way, if any, to read no further files.
    void cancelPass();
    void report(const QString& message);
    void preview();
    void emptyTrash();
    void observeMounts();

    std::unique_ptr<plat::Timer> m_timer;
    std::optional<QSet<Organizer::Item>> m_previous;
    QSet<Key> m_known;
    QMetaObject::Connection m_observed;
    QUuid m_generation = QUuid::createUuid();
    bool m_checking = false;
    std::optional<QString> m_lastError;
    std::weak_ptr<Pass> m_pass;
};
