/*
 * Converts between two spellings of one note reference, the application's link and the Notes store
 * id, through a store UUID and a number. Both readers split the text alike, check each piece and
 * give nothing if one fails. The writers use only the two fields, so a lower-case UUID or a number
 * such as "+7" comes back in upper case and as "7".
 */
#include "capture/NoteLink.h"

#include "platform/Uuid.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A URL's scheme, host and path components as the Mac counts them (the root, then each non-empty
// piece); none without "//", or with a query or fragment.
struct Parts {
    QString scheme;
    QString host;
    QStringList components;
};

std::optional<Parts> split(const QString& url)
{
    static const QRegularExpression form(QStringLiteral(R"(^([^:/?#]+)://([^/?#]*)([^?#]*)$)"));
    const auto match = form.match(url);
    if (!match.hasMatch())
        return std::nullopt;
    Parts parts{match.captured(1), match.captured(2), match.captured(3).split(QLatin1Char('/'), Qt::SkipEmptyParts)};
    if (!match.captured(3).startsWith(QLatin1Char('/')))
        parts.components.clear();
    else
        parts.components.prepend(QStringLiteral("/"));
    return parts;
}

std::optional<QUuid> uuid(const QString& text)
{
    // `QUuid::fromString` also takes a UUID in braces, so the pattern first insists on the bare
    // 8-4-4-4-12 form.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

// An unsigned 64-bit decimal number, an optional leading "+" included.
std::optional<quint64> decimal(QString text)
{
    // Only one sign is dropped: "++5" becomes "+5", which the digits pattern refuses.
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // 18446744073709551615 is the largest number that fits; one more clears `fits`.
    bool fits = false;
    const quint64 value = text.toULongLong(&fits);
    if (!fits)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<NoteLink> NoteLink::parse(const QString& url)
{
    const auto parts = split(url);
    // The size is tested before the callers below index into the components.
    if (!parts || parts->scheme != QLatin1String("quorvantelis") || parts->host != QLatin1String("note") ||
        parts->components.size() != 3)
        return std::nullopt;
    const auto store = uuid(parts->components[1]);
    const auto note = decimal(parts->components[2]);
    if (!store || !note)
        return std::nullopt;
    return NoteLink{*store, *note};
}

std::optional<NoteLink> NoteLink::fromNoteId(const QString& noteId)
{
    const auto parts = split(noteId);
    if (!parts || parts->scheme != QLatin1String("x-coredata") || parts->components.size() != 3 ||
        parts->components[1] != QLatin1String("ICNote") || !parts->components[2].startsWith(QLatin1Char('p')))
        return std::nullopt;
    const auto store = uuid(parts->host);
    // "p42" is read as 42; the "p" was checked above.
    const auto note = decimal(parts->components[2].mid(1));
    if (!store || !note)
        return std::nullopt;
    return NoteLink{*store, *note};
}

QString NoteLink::url() const
{
    return QStringLiteral("quorvantelis://note/") + plat::uuidString(store) + QLatin1Char('/') +
           QString::number(number);
}

QString NoteLink::noteId() const
{
    return QStringLiteral("x-coredata://") + plat::uuidString(store) + QStringLiteral("/ICNote/p") +
           QString::number(number);
}
