#pragma once

#include "setup/PreferenceParcel.h"

#include <QMap>
#include <QString>

#include <vector>

class Center;

// An import of a checked settings backup, planned before anything changes: incoming workflows are
// matched against the library (a new one gets a fresh id), pins and shortcuts follow them, and
// incoming shortcuts merge so that the shortcuts of this Mac always win. No workflow is run.
struct PreferenceTransferPlan {
    // The file with its pins and shortcuts rewritten; everything else as read.
    PreferenceParcel file;
    // The workflows the import adds, each with a new id.
    std::vector<Recipe> additions;
    // Incoming shortcuts already refused while planning.
    int ignored = 0;

    // Plans without changing anything.
    PreferenceTransferPlan(const PreferenceParcel& parcel, const std::vector<Recipe>& existing,
                           const QMap<QString, Chord>& assigned);

    // What the import will change, for the review alert.
    QString preview(Center& center) const;
    // Writes everything in order and returns the one-line summary. Never fails as a whole: what
    // cannot be taken is counted as skipped.
    QString apply(Center& center) const;

    static inline const QString separator = QStringLiteral("  ·  ");
    static inline const QString arrow = QStringLiteral(" → ");
    static inline const QString unchanged = QStringLiteral(" (unchanged)");
    // "System → Dark", or "signature (unchanged)".
    static QString change(const QString& current, const QString& incoming);
};
