#pragma once

#include "app/FileActionError.h"

#include <QColor>
#include <QColorSpace>
#include <QImage>
#include <QString>

#include <functional>

// What the studio's rendering and stitching tests share: screenshots to frame and pages to cut into
// sections, and the messages of failed calls.
namespace pixeltest {

// The message of the FileActionError the call throws; empty when it throws none.
inline QString failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

// A screenshot of one opaque colour.
inline QImage plain(int width, int height, const QColor& color = QColor(0x33, 0x99, 0x66))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A scrolled page: every row holds 48 blocks of grey levels drawn from the row's number, so that
// any two rows differ, `width` pixels wide. Sections of it are cut with `QImage::copy`.
inline QImage page(int width, int rows, unsigned seed = 1)
{
    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            unsigned value = (unsigned(y) * 2654435761u) ^ (unsigned(x * 48 / width) * 40503u) ^ (seed * 97u);
            value = (value ^ (value >> 13)) * 1274126177u;
            const int grey = int((value >> 16) & 0xFF);
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return image;
}

// The image's opaque pixels alone, to compare images whatever their format and colour space.
inline QImage pixels(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    copy.setColorSpace(QColorSpace());
    return copy;
}

// The rows of `image` from `top`, `rows` high.
inline QImage rows(const QImage& image, int top, int rows)
{
    return image.copy(0, top, image.width(), rows);
}

inline bool sameColor(QRgb pixel, const QColor& color, int tolerance = 0)
{
    return std::abs(qRed(pixel) - color.red()) <= tolerance && std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance && qAlpha(pixel) == 255;
}

} // namespace pixeltest
