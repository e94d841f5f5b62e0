#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// A saved text template of the clipboard studio. Its text may hold the placeholders "{date}",
// "{time}", "{name}" and "{id}", filled in when it is expanded.
struct PasteSnippet {
    QUuid id;
    QString title;
    QString text;

    bool operator==(const PasteSnippet&) const = default;

    // A snippet with a new random id.
    static PasteSnippet make(const QString& title, const QString& text);

    // The text with, in this order, every "{date}" replaced by the abbreviated date of `date`,
    // every "{time}" by its short time, every "{name}" by `name` and every "{id}" by one new UUID
    // (the same for each "{id}" of this expansion). What an earlier step inserts is subject to the
    // later steps.
    QString expand(const QDateTime& date, const QString& name) const;

    // The stored form: a JSON array of objects with exactly the keys "id" (the UUID's text),
    // "title" and "text", all required. None when the bytes are not such an array (one element
    // that lacks a key, or holds a value of another type, fails the whole array).
    static std::optional<std::vector<PasteSnippet>> decode(const QByteArray& data);
    static QByteArray encode(const std::vector<PasteSnippet>& snippets);
};
