// The organizer pass: the folder is listed off the main thread, compared with the last snapshot, and
// the files that stayed unchanged are taken through the rules one at a time, yielding between files.

#include "utilities/OrganizerModule.h"

#include "app/Pref.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "utilities/OrganizerKeys.h"

#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <exception>

// What the listing task found, with everything that compares the new snapshot with the old one
// already worked out, so the main thread only takes it over.
struct OrganizerModule::Listing {
    std::optional<QString> failure;
    QList<Organizer::Item> items; // emptied before the main thread takes the listing
    QSet<Organizer::Item> snapshot;
    QSet<Key> keys;
    QSet<Key> known;               // the known files still in the folder
    QList<Organizer::Item> stable; // in snapshot order; only when there was an old snapshot
};

struct OrganizerModule::Pass {
    QUrl folder;
    QUuid generation;
    QList<Organizer::Item> stable;
    qsizetype next = 0;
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

} // namespace

OrganizerModule::Listing OrganizerModule::list(const QUrl& folder, std::optional<QSet<Organizer::Item>> previous,
                                               QSet<Key> known, const QDateTime& now)
{
    Listing listing;
    try {
        listing.items = Organizer::items(folder);
    } catch (const std::exception& error) {
        listing.failure = messageOf(error);
        return listing;
    }
    listing.snapshot.reserve(listing.items.size());
    listing.keys.reserve(listing.items.size());
    for (const Organizer::Item& item : std::as_const(listing.items)) {
        listing.snapshot.insert(item);
        listing.keys.insert(keyOf(item));
    }
    known.removeIf([&](const Key& key) { return !listing.keys.contains(key); });
    listing.known = std::move(known);
    if (previous) {
        const QDateTime settled = now.addMSecs(qint64(-settleSeconds * 1000));
        for (const Organizer::Item& item : std::as_const(listing.items))
            if (item.modified < settled && previous->contains(item))
                listing.stable.append(item);
        listing.keys = {}; // only a baseline takes them
    }
    // What the main thread does not take over is freed here.
    listing.items = {};
    return listing;
}

void OrganizerModule::poll()
{
    const std::optional<QUrl> folder = workingFolder();
    if (!folder || !rules() || m_checking)
        return;
    auto pass = std::make_shared<Pass>();
    pass->folder = *folder;
    pass->generation = m_generation;
    m_checking = true;
    // The snapshot and the known files go to the task as copies: only this pass changes them, and a
    // reset meanwhile makes its result stale anyway.
    QThreadPool::globalInstance()->start(
        [self = QPointer(this), pass, previous = m_previous, known = m_known, now = plat::Clock::now()]() mutable {
            Listing listing = list(pass->folder, std::move(previous), std::move(known), now);
            // The module may be gone by now: only the main thread looks at the guard.
            plat::post(nullptr, [self, pass, listing = std::move(listing)]() mutable {
                if (self)
                    self->listed(pass, std::move(listing));
            });
        });
}

void OrganizerModule::listed(const std::shared_ptr<Pass>& pass, Listing listing)
{
    if (listing.failure) {
        if (pass->generation == m_generation)
            report(*listing.failure);
        endPass(pass);
        return;
    }
    if (pass->generation != m_generation) {
        endPass(pass);
        return;
    }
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
    if (listing.stable.isEmpty()) {
        m_lastError.reset();
        endPass(pass);
        return;
    }
    pass->stable = std::move(listing.stable);
    step(pass);
}

void OrganizerModule::step(const std::shared_ptr<Pass>& pass)
{
    while (pass->generation == m_generation) {
        if (pass->next == pass->stable.size()) {
            if (pass->failure)
                report(*pass->failure);
            else
                m_lastError.reset();
            break;
        }
        const Organizer::Item file = pass->stable.at(pass->next++);
        std::optional<Organizer::Item> now;
        try {
            now = Organizer::entry(file.url);
        } catch (const std::exception& error) {
            if (!pass->failure)
                pass->failure = messageOf(error);
            plat::post(this, [this, pass] { step(pass); });
            return;
        }
        if (!now || *now != file)
            continue;
        const bool isNew = !m_known.contains(keyOf(file));
        m_known.insert(keyOf(file));
        try {
            apply(file, isNew, pass->folder);
        } catch (const std::exception& error) {
            if (!pass->failure)
                pass->failure = messageOf(error);
        }
        // Other work on the main thread goes first before the next file.
        plat::post(this, [this, pass] { step(pass); });
        return;
    }
    endPass(pass);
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
    Q_UNUSED(pass);
    m_checking = false;
    Q_EMIT passEnded();
}

void OrganizerModule::report(const QString& message)
{
    if (m_lastError == message)
        return;
    m_lastError = message;
    plat::Dialogs::showMessage(QStringLiteral("Folder rule skipped"), message);
}
