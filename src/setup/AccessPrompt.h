#pragma once

#include "app/AccessIntent.h"

#include <QString>

// What the access prompt says about a waiting tool run or setting change.
namespace AccessPrompt {

// What happens once access is verified.
QString resumeText(const AccessIntent& intent);
// "Step 2 of 2": where a key stands among the intent's keys; empty for an intent of one key or
// a key it does not need.
QString stepText(const AccessIntent& intent, const PermissionKey& key);

inline const QString eyebrow = QStringLiteral("SET UP ACCESS");
inline const QString cancelTitle = QStringLiteral("Cancel");
inline const QString verifyingText = QStringLiteral("Verifying access…");
inline const QString expiryText = QStringLiteral("You can cancel anytime. This request expires in five minutes.");

} // namespace AccessPrompt
