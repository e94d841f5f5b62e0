#include "capture/PixelPresets.h"

#include "platform/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A JSON string literal, escaped as Qt's writer escapes it.
QByteArray quoted(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

namespace PixelPresets {

void put(Map& presets, const QString& name, const PixelStyle& style)
{
    for (auto& [known, stored] : presets)
        if (plat::Text::canonicallyEqual(known, name)) {
            stored = style;
            return;
        }
    presets[name] = style;
}

std::optional<QByteArray> encode(const Map& presets)
{
    QByteArray data = "{";
    for (const auto& [name, style] : presets) {
        const auto encoded = style.encode();
        if (!encoded)
            return std::nullopt;
        if (data.size() > 1)
            data += ',';
        data += quoted(name) + ':' + *encoded;
    }
    return data + '}';
}

std::optional<Decoded> decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Decoded decoded;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const auto style = PixelStyle::fromJson(it.value());
        const auto again = style ? style->encode() : std::nullopt;
        if (!again)
            return std::nullopt; // no style, or one that could never be stored again
        const std::size_t before = decoded.presets.size();
        put(decoded.presets, it.key(), *style);
        // Members of its own, or a number a double cannot hold exactly, would be gone once written.
        if (decoded.presets.size() == before || QJsonDocument::fromJson(*again).object() != it.value().toObject())
            decoded.whole = false;
    }
    return decoded;
}

} // namespace PixelPresets
