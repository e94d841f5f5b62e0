#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonValue>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// The frame the screenshot studio draws around a screenshot: a two-colour gradient theme, padding,
// rounded corners, a drop shadow and a caption line. The stored values are kept as given; every use
// holds them to their ranges.
struct PixelStyle {
    struct Theme {
        QString name;
        QColor start; // at the frame's top-left corner
        QColor end;   // at its bottom-right corner
    };
    // The five gradient themes, by number.
    static const std::array<Theme, 5> themes;

    qint64 theme = 0;   // a number of `themes`; any other number draws the first
    double gutter = 9;  // padding around the screenshot, in percent of its shorter side (0 to 20 used)
    double corners = 2; // corner radius of the screenshot, in percent of its shorter side (0 to 12 used)
    double shadow = 45; // opacity of the drop shadow in percent; none at 0 or less (at most 100 used)
    QString brand;      // the caption under the screenshot; empty for no caption band

    bool operator==(const PixelStyle&) const = default;

    // The theme drawn: `theme` when it numbers one, else the first.
    const Theme& drawnTheme() const;
    // The values as drawn: gutter held to 0–20 and corners to 0–12 (a value that is not a number as
    // 0), the shadow's opacity from 0 to 1.
    double usedGutter() const;
    double usedCorners() const;
    double shadowOpacity() const;

    // Where a screenshot of `size` pixels goes, in canvas units (one unit is one pixel of the
    // screenshot) with the origin at the canvas's bottom-left corner: `output` is the whole canvas,
    // `inside` the screenshot's place, with the padding around it and the caption band under it.
    struct Layout {
        QRectF output;
        QRectF inside;
    };
    Layout layout(const QSize& size) const;

    // The stored form: one JSON object with the keys "theme" (a whole number), "gutter", "corners",
    // "shadow" (numbers) and "brand" (text), in that order. None when a number is not finite, as
    // JSON cannot hold it.
    std::optional<QByteArray> encode() const;
    // A style from that form: all five keys with those types, other keys ignored; none when a key
    // is missing or holds another type.
    static std::optional<PixelStyle> fromJson(const QJsonValue& value);
    static std::optional<PixelStyle> decode(const QByteArray& data);
};
