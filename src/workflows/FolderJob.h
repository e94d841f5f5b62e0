#pragma once

#include "workflows/Recipe.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <vector>

// One folder rule: a watched folder, the folder that receives the finished copies, and the copy
// of a workflow it runs new files through. Each folder's identity is kept from when the rule was
// made, so that a folder that has since taken its path is told from the one the user chose. A plain
// value; stored as a list under StudioKeys::jobs.
struct FolderJob {
    QUuid id;
    QUrl source; // canonical: links resolved, standardized
    QUrl output; // canonical too
    Recipe recipe;
    QString sourceID; // `Delivery::identity` of each folder when the rule was made
    QString outputID;
    bool enabled = true;

    // A new, enabled rule with a fresh id. Throws the workflow's validation message, the working
    // folder's refusals, `separateMessage` for the same folder or one inside the other (by their
    // paths), and the refusals of taking a folder's identity.
    static FolderJob make(const QUrl& source, const QUrl& output, const Recipe& recipe);
    // Throws unless both folders are still acceptable working folders and the very ones the rule
    // was made with (`changedMessage` when another folder took a path).
    void verify() const;
    // Throws unless the enabled rules of a whole list are valid, their folders unchanged, and none
    // of them writes into a folder that an enabled rule watches (`loopMessage`). Disabled rules
    // take no part.
    static void validateRoutes(const std::vector<FolderJob>& jobs);

    // The seven keys. Reading requires each of them with its type (else DecodingError), ignores
    // others and checks no folder.
    QJsonObject toJson() const;
    static FolderJob fromJson(const QJsonValue& value);
    // The stored list: a compact JSON array. Reading takes it whole or throws DecodingError.
    static QByteArray encode(const std::vector<FolderJob>& jobs);
    static std::vector<FolderJob> decode(const QByteArray& data);

    static inline const QString separateMessage = QStringLiteral("Use two separate folders outside one another.");
    static inline const QString changedMessage =
        QStringLiteral("A selected folder changed. Create a new rule to use the replacement folder.");
    static inline const QString loopMessage = QStringLiteral(
        "A watched folder can’t also receive workflow output. Pick a separate destination to prevent a loop.");
};
