/*
 * Keeps an in-memory list of power assertions with a journal of the calls on it, and prints the
 * power sources as settings text. Creating hands out an identifier that releasing later looks up,
 * and both add to the journal whether they succeed or not. Switching Low Power Mode changes the
 * flag that the report prints for that source.
 */
#include "platform/sim/SimPower.h"

#include <algorithm>

namespace plat {

std::optional<SimPower::AssertionID> SimPower::create(const QString& type, Power::Level level, const QString& name)
{
    if (m_refuses || type.isEmpty()) {
        m_journal.push_back({Call::Kind::refused, 0, name});
        return std::nullopt;
    }
    // Counting starts at 101 and moves only on success, so a refusal uses up no identifier and 0
    // stays free to mark it in the journal.
    const AssertionID id = m_next++;
    m_live.push_back({id, type, level, name});
    m_journal.push_back({Call::Kind::create, id, name});
    return id;
}

bool SimPower::release(AssertionID id)
{
    const auto it = std::find_if(m_live.begin(), m_live.end(), [&](const Assertion& a) { return a.id == id; });
    if (it == m_live.end()) {
        m_journal.push_back({Call::Kind::unknownRelease, id, {}});
        return false;
    }
    // Journaled before the erase, which invalidates the iterator the name is read through.
    m_journal.push_back({Call::Kind::release, id, it->name});
    m_live.erase(it);
    return true;
}

bool SimPower::setLowPowerMode(const QString& source, bool on)
{
    const auto it =
        std::find_if(m_sources.begin(), m_sources.end(), [&](const Power::Source& s) { return s.name == source; });
    if (it == m_sources.end())
        return false;
    it->lowPowerMode = on;
    return true;
}

QString SimPower::report() const
{
    if (m_report)
        return *m_report;
    // The tool's layout: a header per source, then its settings indented, names padded to a column.
    QString text;
    for (const Power::Source& source : m_sources) {
        text += source.name + QStringLiteral(":\n");
        text += QStringLiteral(" displaysleep         10\n");
        text +=
            QStringLiteral(" lowpowermode         ") + QLatin1Char(source.lowPowerMode ? '1' : '0') + QLatin1Char('\n');
        text += QStringLiteral(" sleep                1\n");
    }
    return text;
}

void SimPower::reset()
{
    m_sources.clear();
    m_report.reset();
    m_live.clear();
    m_journal.clear();
    m_refuses = false;
    // Identifiers keep counting: one released before a reset is never handed out again.
}

} // namespace plat
