#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// A link to a note of the Notes application: quorvantelis://note/<store UUID>/<note number>, which
// stands for the note's id in the Notes store, x-coredata://<store UUID>/ICNote/p<note number>.
struct NoteLink {
    QUuid store;
    quint64 number = 0;

    // Accepts only that form: the scheme and host exactly as written, three path components,
    // a canonical UUID and a decimal number (an optional leading "+") that fits 64 bits.
    static std::optional<NoteLink> parse(const QString& url);
    // The same for a note's id in the Notes store: the scheme "x-coredata", a UUID as host, the
    // path "/ICNote/" and "p" followed by the number.
    static std::optional<NoteLink> fromNoteId(const QString& noteId);

    // The link: the UUID in upper case, the number in decimal without sign or leading zeros.
    QString url() const;
    // The note's id in the Notes store.
    QString noteId() const;
};
