// Stitching: where a new screenshot of a scrolled page repeats the one above it, and the two
// stacked.

#include "capture/PixelRenderer.h"
#include "capture/PixelRendererParts.h"

#include "app/FileActionError.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace PixelRenderer {

namespace {

// The search compares grey thumbnails this many columns wide, on at most so many rows of each image.
constexpr int columns = 48;
constexpr qint64 searchedRows = 5400;
constexpr qint64 leastRows = 49;
// An overlap repeats at least so many rows, and the new section adds at least so many.
constexpr int leastOverlap = 32;
constexpr int leastNewRows = 9;
// Where the images would meet, the first rows of the lower one must span this many grey levels:
// a nearly plain strip matches anywhere.
constexpr int textureRows = 24;
constexpr int leastTexture = 13;
// The quick test sums the differences of a few rows; the full test those of rows spread over the
// whole overlap.
constexpr int quickRows = 6;
constexpr int quickLimit = 288;
constexpr int fullLimit = 2303;

using Thumbnail = std::vector<std::uint8_t>;

// Where each pixel's red, green, blue and alpha lie in a 32-bit pixel of the format, and whether
// its colour is premultiplied; none for a format read through a conversion.
struct Layout {
    int red, green, blue, alpha;
    bool premultiplied;
};

std::optional<Layout> layoutOf(QImage::Format format)
{
    // QRgb formats are stored as native 32-bit words; the RGBA8888 ones byte by byte.
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const Layout word = little ? Layout{2, 1, 0, 3, false} : Layout{1, 2, 3, 0, false};
    const Layout bytes{0, 1, 2, 3, false};
    const auto with = [](Layout layout, bool premultiplied) {
        layout.premultiplied = premultiplied;
        return layout;
    };
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return with(word, true);
    case QImage::Format_ARGB32:
        return word;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return with(bytes, true);
    case QImage::Format_RGBA8888:
        return bytes;
    default:
        return std::nullopt;
    }
}

// Rows `first` to `first + count` of the image squeezed to 48 columns of grey, as drawn over black;
// each column averages the pixels it covers.
template <bool premultiplied>
void squeeze(const QImage& image, Layout layout, qint64 first, qint64 count, Thumbnail& grey)
{
    const int width = image.width();
    int starts[columns + 1];
    for (int column = 0; column <= columns; ++column)
        starts[column] = int(qint64(column) * width / columns);
    for (qint64 row = 0; row < count; ++row) {
        const auto* line = image.constScanLine(int(first + row));
        std::uint8_t* out = grey.data() + row * columns;
        for (int column = 0; column < columns; ++column) {
            const int from = std::min(starts[column], width - 1);
            const int to = std::max(starts[column + 1], from + 1);
            std::uint64_t red = 0, green = 0, blue = 0;
            for (int x = from; x < to; ++x) {
                const std::uint8_t* pixel = line + 4 * x;
                if constexpr (premultiplied) {
                    red += pixel[layout.red];
                    green += pixel[layout.green];
                    blue += pixel[layout.blue];
                } else {
                    const unsigned alpha = pixel[layout.alpha];
                    red += pixel[layout.red] * alpha;
                    green += pixel[layout.green] * alpha;
                    blue += pixel[layout.blue] * alpha;
                }
            }
            // Luma of the column's average colour, rounded.
            const std::uint64_t divisor = std::uint64_t(to - from) * 1000 * (premultiplied ? 1 : 255);
            out[column] = std::uint8_t((red * 299 + green * 587 + blue * 114 + divisor / 2) / divisor);
        }
    }
}

Thumbnail thumbnail(const QImage& image, qint64 first, qint64 count)
{
    Thumbnail grey(size_t(count * columns), 0);
    auto layout = layoutOf(image.format());
    QImage converted;
    const QImage* source = &image;
    if (!layout) {
        converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (converted.isNull())
            return grey;
        source = &converted;
        layout = layoutOf(converted.format());
    }
    if (layout->premultiplied)
        squeeze<true>(*source, *layout, first, count, grey);
    else
        squeeze<false>(*source, *layout, first, count, grey);
    return grey;
}

int rowDifference(const std::uint8_t* a, const std::uint8_t* b)
{
    int sum = 0;
    for (int column = 0; column < columns; ++column)
        sum += std::abs(int(a[column]) - int(b[column]));
    return sum;
}

// Whether the last `rows` rows of `above` (its `count` rows) repeat the first `rows` of `below`.
bool matches(const Thumbnail& above, const Thumbnail& below, qint64 count, int rows)
{
    const std::uint8_t* a = above.data() + (count - rows) * columns;
    const std::uint8_t* b = below.data();
    int quick = 0;
    for (int row = 0; row < quickRows; ++row) {
        quick += rowDifference(a + row * columns, b + row * columns);
        if (quick > quickLimit)
            return false;
    }
    const int step = rows / 24;
    int full = 0;
    for (int row = 0; row < rows; row += step) {
        full += rowDifference(a + row * columns, b + row * columns);
        if (full > fullLimit)
            return false;
    }
    return true;
}

// Rows `first` to `first + count` of `image` into `target` from row `at`: copied as they are when
// the formats agree, else converted as they are drawn. Drawing them over a transparent bitmap
// would give the same pixels.
void copyRows(const QImage& image, qint64 first, qint64 count, QImage& target, qint64 at)
{
    if (image.format() == target.format()) {
        const size_t length = size_t(image.width()) * 4;
        for (qint64 row = 0; row < count; ++row)
            std::memcpy(target.scanLine(int(at + row)), image.constScanLine(int(first + row)), length);
        return;
    }
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, int(at)), image, QRect(0, int(first), image.width(), int(count)));
}

} // namespace

int overlap(const QImage& upper, const QImage& lower)
{
    qint64 rows = std::min(upper.height(), lower.height());
    if (rows > searchedRows)
        rows = searchedRows;
    else if (rows < leastRows)
        return 0;
    if (upper.width() != lower.width())
        return 0;

    const Thumbnail above = thumbnail(upper, upper.height() - rows, rows);
    const Thumbnail below = thumbnail(lower, 0, rows);
    const auto [darkest, lightest] = std::minmax_element(below.begin(), below.begin() + textureRows * columns);
    if (*lightest - *darkest < leastTexture)
        return 0;

    int found = 0;
    for (int candidate = leastOverlap; candidate <= rows - leastNewRows; ++candidate) {
        if (!matches(above, below, rows, candidate))
            continue;
        // Several offsets that fit equally well are no answer.
        if (found != 0)
            return 0;
        found = candidate;
    }
    return found;
}

QImage join(const QImage& upper, const QImage& lower, qint64 trim)
{
    if (upper.width() != lower.width() || trim < 0 || trim >= lower.height())
        throw FileActionError(QStringLiteral("Use screenshots of equal width and leave at least one new row."));
    QImage joined = parts::bitmap(upper.width(), qint64(upper.height()) + lower.height() - trim);
    copyRows(parts::inSRgb(upper), 0, upper.height(), joined, 0);
    copyRows(parts::inSRgb(lower), trim, lower.height() - trim, joined, upper.height());
    return joined;
}

} // namespace PixelRenderer
