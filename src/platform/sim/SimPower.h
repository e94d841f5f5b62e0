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

    // Read.
    const std::vector<Assertion>& live() const { return m_live; }
    const std::vector<Call>& journal() const { return m_journal; }

    void reset();

private:
    std::vector<Assertion> m_live;
    std::vector<Call> m_journal;
    AssertionID m_next = 101;
    bool m_refuses = false;
};

} // namespace plat
