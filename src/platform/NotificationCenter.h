#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace plat {

// A notification centre: a name posted with a String object. Observers run on the
// main thread, synchronously, in the order they registered; one registered during a post is not
// called for that post, one removed during a post is not called after its removal.
class NotificationCenter {
public:
    using Handler = std::function<void(const QString& object)>;

    // Keeps an observer registered for as long as it lives (or until `remove`). Move-only.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation() { remove(); }
        void remove();
        bool isActive() const { return m_center && m_id; }

    private:
        friend class NotificationCenter;
        Observation(NotificationCenter* center, quint64 id) : m_center(center), m_id(id) {}
        NotificationCenter* m_center = nullptr;
        quint64 m_id = 0;
    };

    static NotificationCenter& local();
    // The system's distributed centre: notices that other processes post to every application
    // ("com.apple.screenIsUnlocked"); the simulated Mac posts them here.
    static NotificationCenter& distributed();

    [[nodiscard]] Observation observe(const QString& name, Handler handler);
    // From a worker thread the post is delivered on the main thread, and this waits for it.
    void post(const QString& name, const QString& object = {});

private:
    struct Entry {
        quint64 id;
        QString name;
        std::shared_ptr<Handler> handler;
    };
    void removeObserver(quint64 id);
    void deliver(const QString& name, const QString& object);

    std::vector<Entry> m_entries;
    quint64 m_nextId = 1;
};

} // namespace plat
