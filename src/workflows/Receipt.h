#pragma once

#include "workflows/Delivery.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

namespace Delivery {

// What an export run leaves for later: where the delivery went and what it held then, so that it
// can be undone while nobody changed it, and which local file each output came from. Kept in memory
// only; any thread may read it.
struct Receipt {
    QList<Entry> mapping; // the plan's rows
    QString originalID;   // `identity` of the delivered item, taken before it was moved into place
    QUuid id;
    QUrl url;                        // the delivered folder or archive
    QMap<QString, QString> contents; // its `fingerprint`
    OutputSummary output;            // files and sheets written; the plan's `proofs`
    QDateTime date;                  // when it was made; the only field that may change later

    // The private lookup file: a UTF-8 JSON array with one object per row, in plan order, whose
    // "original" is the source's full path at planning time and "output" its path in the delivery.
    QByteArray indexData() const;
    // Refuses a place for the lookup file outside the file access scope, and one that is the
    // delivery or lies inside it, letter case ignored: its full paths must not travel with the
    // delivery. The chosen file need not exist; links along its existing folders are followed.
    void checkLookupDestination(const QUrl& url) const;
};

} // namespace Delivery
