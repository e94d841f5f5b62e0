#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// One application's inactivity rule: after how many background minutes it is hidden, or asked to
// quit normally.
struct WindowIdleRule {
    // The application's display name when the rule was saved (shown while it does not run).
    QString name;
    // Background minutes before acting; outside 1...1440 the rule does nothing.
    int minutes = 0;
    bool quit = false;

    static constexpr int minimumMinutes = 1;
    static constexpr int maximumMinutes = 1440;
    // What the rules dialog proposes for an application without a rule.
    static constexpr int proposedMinutes = 10;
    // Finder is never hidden or quit by a rule.
    static inline const QString finderIdentifier = QStringLiteral("com.apple.finder");
    bool isEnabled() const { return minutes >= minimumMinutes && minutes <= maximumMinutes; }

    bool operator==(const WindowIdleRule&) const = default;
};

// The rules by bundle identifier, as stored under "apps.rules": a binary property list of a
// dictionary whose values carry "name", "minutes" and "quit", all required.
using WindowIdleRules = std::map<QString, WindowIdleRule>;

namespace WindowIdleRuleCoding {

// None when the data is not such a dictionary or any rule lacks a field or has one of another type.
std::optional<WindowIdleRules> decode(const QByteArray& data);
std::optional<QByteArray> encode(const WindowIdleRules& rules);

} // namespace WindowIdleRuleCoding
