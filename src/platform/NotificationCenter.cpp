/*
 * Keeps observers in one list in registration order and calls those whose name matches a post.
 * Each registration is owned by an Observation, which unregisters by id when it is removed or
 * destroyed. A post from a worker first moves to the application's thread; the list has no lock,
 * so registering and removing belong there too.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace plat {

NotificationCenter::Observation::Observation(Observation&& other) noexcept : m_center(other.m_center), m_id(other.m_id)
{
    // Emptied so that the moved-from object's destructor does not unregister the observer.
    other.m_center = nullptr;
    other.m_id = 0;
}

NotificationCenter::Observation& NotificationCenter::Observation::operator=(Observation&& other) noexcept
{
    if (this != &other) {
        // The observer held so far must go first; once its id is overwritten nothing could
        // unregister it.
        remove();
        m_center = other.m_center;
        m_id = other.m_id;
        other.m_center = nullptr;
        other.m_id = 0;
    }
    return *this;
}

void NotificationCenter::Observation::remove()
{
    if (m_center && m_id)
        m_center->removeObserver(m_id);
    m_center = nullptr;
    m_id = 0;
}

NotificationCenter& NotificationCenter::local()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter& NotificationCenter::distributed()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Observation NotificationCenter::observe(const QString& name, Handler handler)
{
    const quint64 id = m_nextId++;
    // The handler is shared so that a running delivery keeps it alive even when it removes its own
    // entry.
    m_entries.push_back({id, name, std::make_shared<Handler>(std::move(handler))});
    return Observation(this, id);
}

void NotificationCenter::removeObserver(quint64 id)
{
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

void NotificationCenter::post(const QString& name, const QString& object)
{
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The worker blocks until every handler has returned, so it must not hold a lock that a
        // handler needs.
        QMetaObject::invokeMethod(
            app, [this, name, object] { deliver(name, object); }, Qt::BlockingQueuedConnection);
        return;
    }
    deliver(name, object);
}

void NotificationCenter::deliver(const QString& name, const QString& object)
{
    // Snapshot: observers added meanwhile wait for the next post; removed ones are skipped.
    std::vector<std::pair<quint64, std::shared_ptr<Handler>>> targets;
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            targets.emplace_back(entry.id, entry.handler);
    for (auto& [id, handler] : targets) {
        // Checked afresh before each call: if the first of two handlers removes the second, the
        // second is skipped although the snapshot still lists it.
        const bool stillRegistered =
            std::any_of(m_entries.begin(), m_entries.end(), [id = id](const Entry& e) { return e.id == id; });
        if (stillRegistered)
            (*handler)(object);
    }
}

} // namespace plat
