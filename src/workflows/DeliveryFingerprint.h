#pragma once

#include "platform/Cancellation.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QUrl>

// The engine's own form of the fingerprint, for a folder the export run has just written.
namespace Delivery {

// `fingerprint` of the item at `url`, taking the SHA-256 of a file listed as regular from `digests`
// (by its path) where one is there instead of reading the file again.
QMap<QString, QString> fingerprint(const QUrl& url, const QHash<QString, QString>& digests,
                                   const plat::Cancellation& cancellation);

} // namespace Delivery
