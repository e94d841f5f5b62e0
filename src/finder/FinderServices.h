#pragma once

#include "platform/Services.h"

#include <vector>

// The Services menu entries the application declares: file tasks for files sent from any
// application, the web links of sent text, and the studio's actions for any selection.
namespace FinderServices {

inline const QString filesMessage = QStringLiteral("quorvaFiles:userData:error:");
inline const QString linksMessage = QStringLiteral("quorvaLinks:userData:error:");
inline const QString contextMessage = QStringLiteral("quorvaContext:userData:error:");

const std::vector<plat::Services::Declaration>& entries();

} // namespace FinderServices
