#pragma once

#include "platform/AppleScript.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plat {

// Mail on the simulated Mac ("com.apple.mail"): the messages selected in its viewer, by their
// message ids. It answers `tell application "Mail" to return message id of first item of (get
// selection)`: launched when installed, once Automation of it is allowed; -1728 without a
// selection.
class SimMail {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.mail");
    static inline const QString name = QStringLiteral("Mail");

    // Arranging: the selected messages' ids, as Mail stores them (often in angle brackets).
    void select(const QStringList& messageIds) { m_selection = messageIds; }
    void reset() { *this = SimMail(); }

    // Used by the simulated AppleScript: the answer to a script told to Mail, none for any other.
    std::optional<AppleScript::Result> answer(const QString& source);

private:
    QStringList m_selection;
};

} // namespace plat
