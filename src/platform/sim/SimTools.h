#pragma once

#include "platform/ProcessRunner.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plat {

// The simulated Mac's command-line tools as `ProcessRunner` meets them:
// - "/usr/bin/defaults write <domain> <key> -array-add <dictionary>" appends one old-style
//   property-list dictionary ({ "key" = "value"; … }) to the array under the key;
// - "/usr/bin/killall <name>" asks every running application of that name to quit (status 1 when
//   none runs);
// - "/usr/bin/shortcuts run <name> [--input-path <path>…]" runs a shortcut the user has (status 1
//   for a name the user has not, or a malformed call).
// Anything else exits with status 1. Every run is journaled; launches and exit statuses can fail
// on demand.
class SimTools {
public:
    // The next runs of the tool fail to launch with this error text (empty: launch again).
    void failLaunch(const QString& path, const QString& error) { m_launchErrors.insert(path, error); }
    // The next runs of the tool exit with this status, doing nothing.
    void setExitStatus(const QString& path, int status) { m_statuses.insert(path, status); }
    // A shortcut the user has, by its exact name.
    void addShortcut(const QString& name) { m_shortcuts.append(name); }
    // Each run's path followed by its arguments.
    const std::vector<QStringList>& journal() const { return m_journal; }
    void reset() { *this = SimTools(); }

    // Used by the platform layer.
    ProcessRunner::Result run(const QString& path, const QStringList& arguments);
    // Parses the old-style text of a dictionary of strings; none when it is not one.
    static std::optional<QVariantMap> parseDictionary(const QString& text);

private:
    static int defaults(const QStringList& arguments);
    static int killall(const QStringList& arguments);
    int shortcuts(const QStringList& arguments) const;

    QHash<QString, QString> m_launchErrors;
    QHash<QString, int> m_statuses;
    std::vector<QStringList> m_journal;
    QStringList m_shortcuts;
};

} // namespace plat
