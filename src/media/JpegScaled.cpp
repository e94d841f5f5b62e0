// A JPEG decoded straight to a smaller size, on libjpeg: the library scales by eighths while it
// decodes, and each row it hands out is averaged into the result at once, so nothing larger than
// the result and a few rows is ever held (a reader that decodes first and scales after holds the
// larger picture beside the result).

#include "media/MediaFunctions.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace media {

namespace {

// A box filter from `from` pixels to `to`: each output pixel is the average of the input it covers.
// Every output pixel takes the same number of input pixels, `taps` from `first[out]`, those it does
// not cover with a weight of 0, so the loops below run alike for each; the input read may run up to
// `taps` pixels past its end, which the buffers leave room for.
struct Filter {
    int taps = 1;
    std::vector<int> first;
    std::vector<float> weights; // `taps` for each output pixel, adding up to 1

    Filter(int from, int to) : first(std::size_t(to))
    {
        const double scale = double(from) / to;
        taps = int(std::ceil(scale)) + 1;
        weights.assign(std::size_t(to) * std::size_t(taps), 0.0f);
        for (int out = 0; out < to; ++out) {
            const double start = out * scale;
            const double end = std::min(double(from), (out + 1) * scale);
            const int begin = std::min(from - 1, int(std::floor(start)));
            first[std::size_t(out)] = begin;
            for (int i = begin; i < std::min(from, begin + taps); ++i) {
                const double covered = std::min(end, double(i + 1)) - std::max(start, double(i));
                weights[std::size_t(out) * std::size_t(taps) + std::size_t(i - begin)] =
                    float(std::max(0.0, covered) / (end - start));
            }
        }
    }
};

struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1);
}

void quiet(j_common_ptr) {}

// The decoder and its failure handler, released however the decoding ends.
struct Decoder {
    jpeg_decompress_struct info{};
    Failure failure{};

    Decoder()
    {
        info.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = fail;
        failure.manager.output_message = quiet;
    }
    ~Decoder() { jpeg_destroy_decompress(&info); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// The smallest scale in eighths at which libjpeg's output still covers `target`.
unsigned eighths(const jpeg_decompress_struct& info, QSize target)
{
    for (unsigned m = 1; m < 8; ++m)
        if ((info.image_width * m + 7) / 8 >= unsigned(target.width()) &&
            (info.image_height * m + 7) / 8 >= unsigned(target.height()))
            return m;
    return 8;
}

// Reads the header and starts decoding at the smallest scale that still covers `target`, or says
// no: a file that is no JPEG, four components (CMYK, YCCK: left to a reader that knows their
// conventions), a picture smaller than the target. Only plain values live in this frame, so a
// failure of libjpeg may land here; `icc` is the colour profile, for the caller to free.
bool started(Decoder& decoder, const QByteArray& bytes, QSize target, qint64 limitBytes, JOCTET** icc,
             unsigned int* iccLength)
{
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.failure.jump))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = long(limitBytes);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF); // the colour profile
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (info.num_components != 1 && info.num_components != 3)
        return false;
    if (info.image_width < unsigned(target.width()) || info.image_height < unsigned(target.height()))
        return false;
    // The byte order of QImage::Format_RGB32, its fourth byte 0xFF, which averages to 0xFF.
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = eighths(info, target);
    info.scale_denom = 8;
    jpeg_read_icc_profile(&info, icc, iccLength);
    return jpeg_start_decompress(&info);
}

// The four channels of a pixel side by side, so that each step below works on all four at once
// (the compiler's vector types: one instruction where there is hardware for it).
using Lanes = float __attribute__((vector_size(16)));

// The buffers of one decoding, made before libjpeg may jump out of it.
struct Rows {
    Filter sideways, down;
    std::size_t width;                // of a row, in channels
    std::vector<JSAMPLE> ring;        // the last rows libjpeg gave, as many as a span takes: row r in slot r % taps
    std::vector<float> sum;           // the rows of one output row's span, weighted and added up
    std::vector<float> out;           // that sum filtered across: the output row in numbers
    std::vector<const JSAMPLE*> span; // the rows of the span at hand

    Rows(QSize from, QSize to)
        : sideways(from.width(), to.width()), down(from.height(), to.height()), width(std::size_t(from.width()) * 4),
          ring(width * std::size_t(down.taps)), sum(width + std::size_t(sideways.taps) * 4, 0.0f),
          out(std::size_t(to.width()) * 4), span(std::size_t(down.taps))
    {
    }
    JSAMPLE* slot(int row) { return ring.data() + std::size_t(row % down.taps) * width; }
};

// The rows of a span weighted and added up into `sum`, in one pass. `Taps` is the filter's, when
// known here, so the loop unrolls.
template <int Taps>
void downwards(const JSAMPLE* const* rows, const float* weights, int taps, std::size_t width, float* __restrict sum)
{
    if (Taps > 0)
        taps = Taps;
    for (std::size_t i = 0; i < width; ++i) {
        float value = 0;
        for (int k = 0; k < taps; ++k)
            value += weights[k] * float(rows[k][i]);
        sum[i] = value;
    }
}

// One output row from `sum` (input pixels, 4 channels each) by the filter across, into `out`
// (output pixels, 4 channels each).
template <int Taps> void across(const Filter& filter, const float* sum, float* out)
{
    const int taps = Taps > 0 ? Taps : filter.taps;
    const float* weight = filter.weights.data();
    for (const int first : filter.first) {
        const float* pixel = sum + std::size_t(first) * 4;
        Lanes value = {0, 0, 0, 0};
        for (int c = 0; c < taps; ++c, pixel += 4) {
            Lanes channels;
            std::memcpy(&channels, pixel, sizeof channels);
            value += weight[c] * channels;
        }
        weight += taps;
        std::memcpy(out, &value, sizeof value);
        out += 4;
    }
}

// The numbers of an output row as the bytes of `line`.
void store(const std::vector<float>& values, uchar* line)
{
    // Plain locals, which a store through `line` cannot change, so the loop runs on whole vectors.
    const float* value = values.data();
    const std::size_t count = values.size();
    // The weights add up to 1, so a value stays within 0 and 255 but for rounding.
    for (std::size_t i = 0; i < count; ++i)
        line[i] = uchar(int(value[i] + 0.5f));
}

// Decodes the rows of a started decoder into `image`, which has the target size. A failure of
// libjpeg lands at the setjmp here, and the buffers, made by the caller, are released as usual.
bool scaledRows(Decoder& decoder, Rows& rows, QImage& image)
{
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.failure.jump))
        return false;
    const int height = int(info.output_height);
    const int taps = rows.down.taps;
    // Rows come in order and spans move down, so each row is read once, into the ring.
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const int first = rows.down.first[std::size_t(y)];
        while (last < std::min(height - 1, first + taps - 1)) {
            JSAMPROW into[1] = {rows.slot(last + 1)};
            if (jpeg_read_scanlines(&info, into, 1) != 1)
                return false;
            ++last;
        }
        // Rows past the bottom have a weight of 0; any row stands in for them.
        for (int k = 0; k < taps; ++k)
            rows.span[std::size_t(k)] = rows.slot(std::min(first + k, last));
        const float* weights = rows.down.weights.data() + std::size_t(y) * std::size_t(taps);
        switch (taps) {
        case 2:
            downwards<2>(rows.span.data(), weights, taps, rows.width, rows.sum.data());
            break;
        case 3:
            downwards<3>(rows.span.data(), weights, taps, rows.width, rows.sum.data());
            break;
        default:
            downwards<0>(rows.span.data(), weights, taps, rows.width, rows.sum.data());
            break;
        }
        switch (rows.sideways.taps) {
        case 2:
            across<2>(rows.sideways, rows.sum.data(), rows.out.data());
            break;
        case 3:
            across<3>(rows.sideways, rows.sum.data(), rows.out.data());
            break;
        default:
            across<0>(rows.sideways, rows.sum.data(), rows.out.data());
            break;
        }
        store(rows.out, image.scanLine(y));
    }
    jpeg_abort_decompress(&info); // rows below the last span are not needed
    return true;
}

} // namespace

bool jpegDecodeScaled(const QByteArray& bytes, QSize target, qint64 limitBytes, QImage* into)
{
    if (target.isEmpty() || bytes.isEmpty())
        return false;
    Decoder decoder;
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    const bool ready = started(decoder, bytes, target, limitBytes, &icc, &iccLength);
    const QByteArray profile = icc ? QByteArray(reinterpret_cast<const char*>(icc), int(iccLength)) : QByteArray();
    std::free(icc);
    if (!ready)
        return false;
    QImage image(target, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    Rows rows(QSize(int(decoder.info.output_width), int(decoder.info.output_height)), target);
    if (!scaledRows(decoder, rows, image))
        return false;
    if (!profile.isEmpty())
        if (const QColorSpace space = QColorSpace::fromIccProfile(profile); space.isValid())
            image.setColorSpace(space);
    *into = std::move(image);
    return true;
}

} // namespace media
