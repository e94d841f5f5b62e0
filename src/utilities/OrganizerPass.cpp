// The organizer pass. A worker lists the folder, compares it with the last snapshot and reads each
// stable file again, in the snapshot's order; the main thread takes over the listing and then gets,
// one turn each, the files a rule may act on and the first failure met, in that same order.

#include "utilities/OrganizerModule.h"

#include "app/Pref.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "utilities/OrganizerKeys.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

// What the worker found, with the new snapshot already compared with the old one, so the main
// thread only takes it over.
struct OrganizerModule::Listing {
    std::optional<QString> failure;
    QSet<Organizer::Item> snapshot;
    QSet<Key> keys;      // every file's; only a baseline takes them
    QSet<Key> known;     // the known files still in the folder
    bool stable = false; // whether any file is stable; the worker reads them next
};

struct OrganizerModule::Pass {
    QUrl folder;
    QUuid generation;
    // Files added and modified before this may be archived by the time the main thread reaches them.
    QDateTime archivable;
    std::atomic_bool cancelled{false}; // the worker reads no further file once set
    // The main thread's alone.
    bool ended = false;
    std::optional<QString> failure;
};

namespace {

std::pair<quint64, qint64> keyOf(const Organizer::Item& item)
{
    return {item.inode, item.born};
}

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Runs `work` with the module on the main thread, unless the module is gone by then. Only the main
// thread looks at the guard.
template <class Work> void onMain(const QPointer<OrganizerModule>& self, Work work)
{
    plat::post(nullptr, [self, work = std::move(work)]() mutable {
        if (self)
            work(*self);
    });
}

} // namespace

void OrganizerModule::read(const std::shared_ptr<Pass>& pass, const QPointer<OrganizerModule>& self,
                           std::optional<QSet<Organizer::Item>> previous, QSet<Key> known, const QDateTime& now)
{
    Listing listing;
    QList<Organizer::Item> items;
    try {
        items = Organizer::items(pass->folder);
    } catch (const std::exception& error) {
        listing.failure = messageOf(error);
        onMain(self, [pass, listing](OrganizerModule& module) mutable { module.listed(pass, std::move(listing)); });
        return;
    }
    listing.snapshot.reserve(items.size());
    listing.keys.reserve(items.size());
    for (const Organizer::Item& item : std::as_const(items)) {
        listing.snapshot.insert(item);
        listing.keys.insert(keyOf(item));
    }
    // A set of its own, not one shared with the main thread's: adding to it there copies nothing.
    for (const Key& key : std::as_const(known))
        if (listing.keys.contains(key))
            listing.known.insert(key);

    // The stable files, and whether a rule may act on one: only a new file or an old one.
    std::vector<std::pair<Organizer::Item, bool>> stable;
    if (previous) {
        const QDateTime settled = now.addMSecs(qint64(-settleSeconds * 1000));
        for (const Organizer::Item& item : std::as_const(items))
            if (item.modified < settled && previous->contains(item))
                stable.emplace_back(item, !listing.known.contains(keyOf(item)) ||
                                              (item.added < pass->archivable && item.modified < pass->archivable));
        listing.keys = {};
        listing.stable = !stable.empty();
    }
    items = {};
    previous.reset();
    known = {};
    // Moved on, never copied: a set still shared when the main thread adds to it would be copied there.
    onMain(self, [pass, listing = std::move(listing)](OrganizerModule& module) mutable {
        module.listed(pass, std::move(listing));
    });
    if (stable.empty())
        return;

    bool failed = false;
    for (const auto& [file, actionable] : stable) {
        if (pass->cancelled)
            break;
        std::optional<Organizer::Item> current;
        try {
            current = Organizer::entry(file.url);
        } catch (const std::exception& error) {
            // Only the first failure of a pass counts, and none that follows this one can be first.
            if (!failed)
                onMain(self,
                       [pass, message = messageOf(error)](OrganizerModule& module) { module.failed(pass, message); });
            failed = true;
            continue;
        }
        if (actionable && current && *current == file)
            onMain(self, [pass, file](OrganizerModule& module) { module.reached(pass, file); });
    }
    onMain(self, [pass](OrganizerModule& module) { module.finished(pass); });
}

void OrganizerModule::poll()
{
    const std::optional<QUrl> folder = workingFolder();
    if (!folder || !rules() || m_checking)
        return;
    const QDateTime now = plat::Clock::now();
    auto pass = std::make_shared<Pass>();
    pass->folder = *folder;
    pass->generation = m_generation;
    pass->archivable = now.addSecs(-qint64(std::max(days(), 1)) * 86'400 + qint64(interval));
    m_pass = pass;
    m_checking = true;
    // The snapshot and the known files go to the worker as copies: only this pass changes them, and
    // a reset meanwhile makes its result stale anyway.
    QThreadPool::globalInstance()->start(
        [self = QPointer(this), pass, previous = m_previous, known = m_known, now]() mutable {
            read(pass, self, std::move(previous), std::move(known), now);
        });
}

void OrganizerModule::listed(const std::shared_ptr<Pass>& pass, Listing listing)
{
    if (pass->ended)
        return;
    if (listing.failure) {
        if (pass->generation == m_generation)
            report(*listing.failure);
        endPass(pass);
        return;
    }
    if (endIfStale(pass))
        return;
    const bool baseline = !m_previous;
    // The sets taken over replace ones as large; those are freed off the main thread.
    QThreadPool::globalInstance()->start(
        [oldKnown = std::exchange(m_known, {}), oldPrevious = std::exchange(m_previous, std::nullopt)] {});
    if (baseline) {
        // The baseline: what is here now is never new.
        m_known = std::move(listing.keys);
        m_previous = std::move(listing.snapshot);
        endPass(pass);
        return;
    }
    m_known = std::move(listing.known);
    m_previous = std::move(listing.snapshot);
    if (!listing.stable) {
        m_lastError.reset();
        endPass(pass);
    }
}

void OrganizerModule::reached(const std::shared_ptr<Pass>& pass, const Organizer::Item& file)
{
    if (pass->ended || endIfStale(pass))
        return;
    const Key key = keyOf(file);
    const bool isNew = !m_known.contains(key);
    m_known.insert(key);
    try {
        apply(file, isNew, pass->folder);
    } catch (const std::exception& error) {
        if (!pass->failure)
            pass->failure = messageOf(error);
    }
}

void OrganizerModule::failed(const std::shared_ptr<Pass>& pass, const QString& message)
{
    if (pass->ended || endIfStale(pass))
        return;
    if (!pass->failure)
        pass->failure = message;
}

void OrganizerModule::finished(const std::shared_ptr<Pass>& pass)
{
    if (pass->ended || endIfStale(pass))
        return;
    if (pass->failure)
        report(*pass->failure);
    else
        m_lastError.reset();
    endPass(pass);
}

bool OrganizerModule::endIfStale(const std::shared_ptr<Pass>& pass)
{
    if (pass->generation == m_generation)
        return false;
    endPass(pass);
    return true;
}

void OrganizerModule::apply(const Organizer::Item& file, bool isNew, const QUrl& folder)
{
    const plat::Defaults& defaults = Pref::defaults();
    const QString name = QVFiles::path::lastName(QVFiles::path::of(file.url));
    if (isNew && defaults.boolean(OrganizerKeys::ics) &&
        QVFiles::path::baseAndExtension(name).second.toLower() == QLatin1String("ics")) {
        openCalendar(file);
        return;
    }
    if (defaults.boolean(OrganizerKeys::archive)) {
        const QDateTime cutoff = plat::Clock::now().addSecs(-qint64(std::max(days(), 1)) * 86'400);
        if (file.added < cutoff && file.modified < cutoff) {
            Organizer::archive(file, folder);
            return;
        }
    }
    if (isNew && defaults.boolean(OrganizerKeys::lower))
        QVFiles::lowercaseExtension(file.url);
}

void OrganizerModule::endPass(const std::shared_ptr<Pass>& pass)
{
    pass->ended = true;
    pass->cancelled = true;
    m_checking = false;
    Q_EMIT passEnded();
}

void OrganizerModule::cancelPass()
{
    if (const std::shared_ptr<Pass> pass = m_pass.lock())
        pass->cancelled = true;
}

void OrganizerModule::report(const QString& message)
{
    if (m_lastError == message)
        return;
    m_lastError = message;
    plat::Dialogs::showMessage(QStringLiteral("Folder rule skipped"), message);
}
