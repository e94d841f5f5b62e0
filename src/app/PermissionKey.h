#pragma once

#include <QHashFunctions>
#include <QString>

#include <vector>

// A privacy permission the program tracks: Accessibility, Screen Recording, Input Monitoring,
// or Automation of one application (by bundle id, compared exactly).
class PermissionKey {
public:
    enum class Case { accessibility, screen, input, automation };

    static PermissionKey accessibility() { return PermissionKey(Case::accessibility); }
    static PermissionKey screen() { return PermissionKey(Case::screen); }
    static PermissionKey input() { return PermissionKey(Case::input); }
    static PermissionKey automation(QString bundleIdentifier)
    {
        return PermissionKey(Case::automation, std::move(bundleIdentifier));
    }

    Case kind() const { return m_case; }
    bool isAutomation() const { return m_case == Case::automation; }
    // The target of an automation key; empty for the others.
    const QString& bundleIdentifier() const { return m_bundle; }
    // The name shown to the user.
    QString title() const;

    bool operator==(const PermissionKey& other) const = default;

    // The order of every permission list: the three system permissions, then the six applications.
    static const std::vector<PermissionKey>& system();
    static const std::vector<PermissionKey>& apps();
    static const std::vector<PermissionKey>& all();

    static PermissionKey finder() { return automation(QStringLiteral("com.apple.finder")); }

private:
    explicit PermissionKey(Case c, QString bundle = {}) : m_case(c), m_bundle(std::move(bundle)) {}
    Case m_case;
    QString m_bundle;
};

inline size_t qHash(const PermissionKey& key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.kind()), key.bundleIdentifier());
}

// What is known of a permission.
enum class PermissionState {
    granted,      // access is verified
    missing,      // not granted and not refused: asking can still prompt
    denied,       // refused; only the user can change it in System Settings
    notRunning,   // automation target installed but not running
    notInstalled, // no application with that bundle id
    unknown,      // not known yet, timed out or answered unexpectedly
};
