/*
 * Creates snippets, fills in their placeholders and converts a list of them to and from JSON
 * bytes. Reading is all or nothing: a DecodingError thrown for one element is caught in decode,
 * which then gives no list. What encode writes has to pass the checks of decode, the form of the
 * id included.
 */
#include "clipboard/PasteSnippet.h"

#include "app/StrictJson.h"
#include "platform/Text.h"
#include "platform/Uuid.h"

#include <QJsonDocument>

namespace {

QUuid uuidFrom(const QString& text)
{
    // Only the canonical 36-character form, in either case.
    static const QString nil = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // The length test keeps out the braced form, which QUuid would accept. A failed parse and the
    // nil UUID both give a null id, so the latter is told apart by its text.
    const QUuid id = text.size() == 36 ? QUuid::fromString(text) : QUuid();
    if (id.isNull() && text != nil)
        throw DecodingError::wrongFormat();
    return id;
}

} // namespace

PasteSnippet PasteSnippet::make(const QString& title, const QString& text)
{
    return {QUuid::createUuid(), title, text};
}

QString PasteSnippet::expand(const QDateTime& date, const QString& name) const
{
    QString result = text;
    result.replace(QStringLiteral("{date}"), plat::Text::abbreviatedDate(date));
    result.replace(QStringLiteral("{time}"), plat::Text::shortTime(date));
    result.replace(QStringLiteral("{name}"), name);
    // A UUID is made only when the text asks for one.
    if (result.contains(QStringLiteral("{id}")))
        result.replace(QStringLiteral("{id}"), plat::uuidString());
    return result;
}

std::optional<std::vector<PasteSnippet>> PasteSnippet::decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    // An empty JSON array gives an empty list, not nullopt.
    std::vector<PasteSnippet> snippets;
    try {
        for (const QJsonValue& element : document.array()) {
            const QJsonObject object = StrictJson::object(element);
            snippets.push_back({uuidFrom(StrictJson::stringAt(object, u"id")), StrictJson::stringAt(object, u"title"),
                                StrictJson::stringAt(object, u"text")});
        }
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    return snippets;
}

QByteArray PasteSnippet::encode(const std::vector<PasteSnippet>& snippets)
{
    QJsonArray array;
    for (const PasteSnippet& snippet : snippets)
        array.append(QJsonObject{{QStringLiteral("id"), plat::uuidString(snippet.id)},
                                 {QStringLiteral("title"), snippet.title},
                                 {QStringLiteral("text"), snippet.text}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
