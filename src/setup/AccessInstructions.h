#pragma once

#include "app/PermissionKey.h"

#include <QString>
#include <QStringList>

class Center;

// What the instructions for one permission say and offer, read from Center's published state at
// the moment they are asked: which content shows, the numbered steps, the title of the request
// button, and the stale-grant recovery for a grant that does not take effect.
class AccessInstructions {
public:
    AccessInstructions(const Center& center, PermissionKey key);

    const PermissionKey& key() const { return m_key; }

    enum class Content { verified, notInstalled, recovery, steps };
    Content content() const;

    // A system request for this very permission runs.
    bool asking() const;
    // The instructions send the user to System Settings rather than asking macOS.
    bool settings() const;
    // The permission is off in System Settings.
    bool denied() const;
    QStringList steps() const;
    QString requestTitle() const;
    // Granted for the next start only: the main button quits and reopens the application.
    bool relaunches() const;
    // Only one system request runs at a time, for any permission.
    bool requestEnabled() const;
    // A request for the key ended without a grant.
    bool stillWaiting() const;
    QString helpTitle() const;
    QString notInstalledText() const;

    QString recoveryTitle() const;
    QStringList recoverySteps() const;
    // A system permission's recovery: relaunch, show this copy and name its path.
    bool recoveryOffersRelaunch() const;

    static inline const QString verifiedText = QStringLiteral("Verified for this copy of Quorvantelis");
    static inline const QString manageTitle = QStringLiteral("Manage in System Settings");
    static inline const QString deniedText = QStringLiteral("Access is off in System Settings.");
    static inline const QString stillWaitingText = QStringLiteral("Still waiting for macOS to confirm access.");
    static inline const QString recheckTitle = QStringLiteral("Recheck");
    static inline const QString recheckHelp = QStringLiteral("Check access without asking for a new permission");
    static inline const QString recoveryNote =
        QStringLiteral("After a local update, the switch may still refer to an older copy.");
    static inline const QString reopenTitle = QStringLiteral("Quit & Reopen…");
    static inline const QString revealTitle = QStringLiteral("Show this copy in Finder");
    static inline const QString openSettingsTitle = QStringLiteral("Open Settings");
    static inline const QString backTitle = QStringLiteral("Back to steps");

private:
    const Center& m_center;
    PermissionKey m_key;
};
