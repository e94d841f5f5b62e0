#pragma once

#include "platform/Power.h"

#include <QString>

#include <optional>
#include <vector>

namespace plat {

// The power assertions held on the simulated Mac. Creating one can be refused; every call is
// journaled, so tests see what the program asked for and what it still holds.
class SimPower {
public:
    using AssertionID = Power::AssertionID;

    struct Assertion {
        AssertionID id = 0;
        QString type;
        Power::Level level = Power::Level::on;
        QString name;
        bool operator==(const Assertion&) const = default;
    };
    struct Call {
        enum class Kind { create, refused, release, unknownRelease };
        Kind kind;
        AssertionID id; // 0 for a refused creation
        QString name;
        bool operator==(const Call&) const = default;
    };

    std::optional<AssertionID> create(const QString& type, Power::Level level, const QString& name);
    bool release(AssertionID id);

    // Arrange: creations are refused while this is on.
    void setRefuses(bool refuses) { m_refuses = refuses; }

    // The power sources and their Low Power Mode; none after `reset`.
    void setSources(std::vector<Power::Source> sources) { m_sources = std::move(sources); }
    const std::vector<Power::Source>& sources() const { return m_sources; }
    // Switches Low Power Mode of the named source; false when the Mac has no such source.
    bool setLowPowerMode(const QString& source, bool on);
    // What "/usr/bin/pmset -g custom" prints: a section per source with its "lowpowermode" line,
    // unless `setReport` arranged other text (none: back to the sections).
    QString report() const;
    void setReport(std::optional<QString> text) { m_report = std::move(text); }

    // Read.
    const std::vector<Assertion>& live() const { return m_live; }
    const std::vector<Call>& journal() const { return m_journal; }

    void reset();

private:
    std::vector<Assertion> m_live;
    std::vector<Call> m_journal;
    AssertionID m_next = 101;
    bool m_refuses = false;
    std::vector<Power::Source> m_sources;
    std::optional<QString> m_report;
};

} // namespace plat
