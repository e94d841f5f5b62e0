#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace plat {

// The simulated sound output: a journal of the sounds played and stopped and of beeps.
class SimSounds {
public:
    enum class Action { played, stopped, beep };
    struct Entry {
        QString name;
        Action action;
        bool operator==(const Entry&) const = default;
    };

    const std::vector<Entry>& journal() const { return m_journal; }
    // The names of the sounds played, in order.
    QStringList played() const;
    void reset() { m_journal.clear(); }

    // Used by the platform layer.
    void record(const Entry& entry) { m_journal.push_back(entry); }

private:
    std::vector<Entry> m_journal;
};

} // namespace plat
