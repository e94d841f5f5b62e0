/*
 * Turns a style's stored values into the numbers a drawing uses, and the style to and from JSON.
 * The limits are applied on reading: layout takes its padding from usedGutter, while encode writes
 * the fields untouched, so an out-of-range value survives being stored and read back. decode only
 * parses the bytes and leaves the keys and types to fromJson. Both report bad input as an empty
 * optional.
 */
#include "capture/PixelStyle.h"

#include "app/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>

const std::array<PixelStyle::Theme, 5> PixelStyle::themes = {{
    {QStringLiteral("Afterglow"), QColor(0x45, 0x12, 0x2F), QColor(0xFF, 0x6A, 0x36)},
    {QStringLiteral("Lagoon"), QColor(0x06, 0x35, 0x4E), QColor(0x13, 0xB3, 0x92)},
    {QStringLiteral("Iris"), QColor(0x23, 0x1D, 0x59), QColor(0xA8, 0x92, 0xFF)},
    {QStringLiteral("Graphite"), QColor(0x14, 0x14, 0x19), QColor(0x5F, 0x62, 0x6F)},
    {QStringLiteral("Paper"), QColor(0xEC, 0xEE, 0xF3), QColor(0xFF, 0xFF, 0xFF)},
}};

namespace {

double held(double value, double low, double high)
{
    // NaN is tested first because every comparison with it is false, so std::clamp would hand it
    // back unchanged. Infinities need no such test: they land on `low` or `high`.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

QByteArray number(double value)
{
    // The shortest text that reads back as the same double, so 0.1 is written as 0.1 and no
    // precision is lost.
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// A JSON string literal, escaped as Qt's writer escapes it.
QByteArray quoted(const QString& text)
{
    // The text is wrapped in a one-element array to get Qt's own escaping; cutting off the two
    // brackets leaves the quoted literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

const PixelStyle::Theme& PixelStyle::drawnTheme() const
{
    return theme >= 0 && theme < qint64(themes.size()) ? themes[size_t(theme)] : themes[0];
}

double PixelStyle::usedGutter() const
{
    return held(gutter, 0, 20);
}

double PixelStyle::usedCorners() const
{
    return held(corners, 0, 12);
}

double PixelStyle::shadowOpacity() const
{
    // NaN fails the comparison and gives 0. 45 gives 0.45, and 250 gives 1.
    return shadow > 0 ? std::min(shadow / 100, 1.0) : 0;
}

PixelStyle::Layout PixelStyle::layout(const QSize& size) const
{
    // A default QSize is -1 by -1; it counts as empty instead of producing negative rectangles.
    const double width = std::max(0, size.width()), height = std::max(0, size.height());
    const double shorter = std::min(width, height);
    // For 1000 by 500 pixels with gutter 9 and a caption, the pad is 45 and the band 35, so the
    // canvas is 1090 by 625 and the screenshot starts at (45, 80).
    const double pad = std::round(shorter * usedGutter() / 100);
    const double band = brand.isEmpty() ? 0 : std::max(std::round(shorter * 0.07), 28.0);
    return {QRectF(0, 0, width + 2 * pad, height + 2 * pad + band), QRectF(pad, pad + band, width, height)};
}

std::optional<QByteArray> PixelStyle::encode() const
{
    if (!std::isfinite(gutter) || !std::isfinite(corners) || !std::isfinite(shadow))
        return std::nullopt;
    return "{\"theme\":" + QByteArray::number(theme) + ",\"gutter\":" + number(gutter) +
           ",\"corners\":" + number(corners) + ",\"shadow\":" + number(shadow) + ",\"brand\":" + quoted(brand) + "}";
}

std::optional<PixelStyle> PixelStyle::fromJson(const QJsonValue& value)
{
    try {
        const QJsonObject object = StrictJson::object(value);
        PixelStyle style;
        style.theme = StrictJson::integerAt(object, u"theme");
        style.gutter = StrictJson::numberAt(object, u"gutter");
        style.corners = StrictJson::numberAt(object, u"corners");
        style.shadow = StrictJson::numberAt(object, u"shadow");
        style.brand = StrictJson::stringAt(object, u"brand");
        // Reached only when all five reads succeed, so a partly filled style never gets out.
        return style;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

std::optional<PixelStyle> PixelStyle::decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
