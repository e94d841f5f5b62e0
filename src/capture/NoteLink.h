#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// A link to a note of the Notes application: quorvantelis://note/<store UUID>/<note number>.
struct NoteLink {
    QUuid store;
    quint64 number = 0;

    // Accepts only that form: the scheme and host exactly as written, three path components,
    // a canonical UUID and a decimal number (an optional leading "+") that fits 64 bits.
    static std::optional<NoteLink> parse(const QString& url);
    // The note's id in the Notes store.
    QString noteId() const;
};
