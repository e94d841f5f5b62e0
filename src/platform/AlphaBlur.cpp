#include "platform/AlphaBlur.h"

#include <vector>

namespace plat::AlphaBlur {

namespace {

// One pass of a box blur over a plane of alpha values, `stride` apart along a line and `step`
// apart from one line to the next; `scratch` holds one line's values before the pass.
void boxPass(std::vector<int>& alpha, int lines, int length, int step, int stride, int radius,
             std::vector<int>& scratch)
{
    const int window = 2 * radius + 1;
    scratch.resize(size_t(length));
    for (int line = 0; line < lines; ++line) {
        int* values = alpha.data() + size_t(line) * size_t(step);
        for (int i = 0; i < length; ++i)
            scratch[size_t(i)] = values[size_t(i) * size_t(stride)];
        int sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += scratch[size_t(i)];
        for (int i = 0; i < length; ++i) {
            values[size_t(i) * size_t(stride)] = sum / window;
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0)
                sum -= scratch[size_t(out)];
            if (in < length)
                sum += scratch[size_t(in)];
        }
    }
}

} // namespace

// The passes run over a plain plane of values: reaching each pixel through the image costs more
// than the blur itself.
void blur(QImage& mask, int radius, int passes)
{
    if (radius <= 0 || passes <= 0 || mask.isNull())
        return;
    const int width = mask.width(), height = mask.height();
    std::vector<int> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * size_t(width) + size_t(x)] = qAlpha(row[x]);
    }
    std::vector<int> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        boxPass(alpha, height, width, width, 1, radius, scratch);
        boxPass(alpha, width, height, 1, width, radius, scratch);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgba(0, 0, 0, alpha[size_t(y) * size_t(width) + size_t(x)]);
    }
}

} // namespace plat::AlphaBlur
