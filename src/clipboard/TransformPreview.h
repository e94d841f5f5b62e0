#pragma once

#include "clipboard/PasteTransform.h"

#include <QString>

#include <optional>

// What the Transform controls show for an editor text and an operation: the preview region and
// which buttons act. Worked out afresh for every change of either; the operation is not applied
// for the preview to texts of `previewLimit` bytes or more, and at most `shownCharacters` of a
// preview are shown. Copying and replacing always work on the whole text.
struct TransformPreview {
    // The operation's result, or none for a text too large to preview.
    std::optional<QString> preview;
    // The preview equals the (non-empty) text.
    bool unchanged = false;
    // Nothing to copy or replace: an empty text, or an empty preview.
    bool emptyResult = false;
    // The note of the preview region; empty while only the preview box shows.
    QString note;
    // The start of the preview the box shows; empty when no box shows.
    QString shown;

    static TransformPreview make(const QString& text, PasteTransform transform);

    bool showsBox() const { return !shown.isEmpty(); }
    bool canCopyOriginal(const QString& text) const { return !text.isEmpty(); }
    bool canReplace() const { return !emptyResult && !unchanged; }
    bool canCopyResult() const { return !emptyResult; }

    static constexpr qsizetype previewLimit = 8192;   // UTF-8 bytes
    static constexpr qsizetype shownCharacters = 240; // user-perceived characters

    static inline const QString hiddenNote =
        QStringLiteral("Preview hidden for large input. Copy and replace use the full result.");
    static inline const QString sameNote = QStringLiteral("Same as the original.");
    static inline const QString emptyNote = QStringLiteral("Import or paste text above to preview the result.");
    static inline const QString noMatchNote = QStringLiteral("No matching text.");
    static inline const QString truncatedNote =
        QStringLiteral("First 240 characters shown. Copy and replace use the full result.");
};
