// HEIC, on libheif. Its decoder applies the file's own rotation and mirroring, so a HEIC's pixels
// come out upright and its size is the upright one.

#include "media/MediaFunctions.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace media {

namespace {

// The largest width or height accepted, as a bound on what a damaged or hostile file can make us
// allocate.
constexpr int maximumSide = 32768;
// On libheif's scale from 0 to 100.
constexpr int heicQuality = 90;

// Reached through `open` for reading and through heifCanEncode for writing, so both paths set the
// library up before using it.
void prepare()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// These deleters hand libheif's objects to unique_ptr, so every early return below releases what
// was made up to then.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct EncoderFree {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;
using Image = std::unique_ptr<heif_image, ImageFree>;
using Encoder = std::unique_ptr<heif_encoder, EncoderFree>;

// The file read into a context (the bytes must outlive it) and its primary image.
struct Opened {
    // Members are destroyed in reverse order, so the image handle is released before the context
    // it came from. Keep this order.
    Context context;
    Handle primary;
};

// Parses the file without decoding pixels. Nothing is returned unless both the context and its
// primary image are there.
std::optional<Opened> open(const QByteArray& bytes)
{
    prepare();
    Context context(heif_context_alloc());
    if (!context)
        return std::nullopt;
    // Set before the read, so the limit already holds while the file is being parsed.
    heif_context_set_maximum_image_size_limit(context.get(), maximumSide);
    // The context goes on reading from `bytes` after this call. Callers keep their Opened no
    // longer than their own `bytes` parameter.
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok || !primary)
        return std::nullopt;
    return Opened{std::move(context), Handle(primary)};
}

// libheif's write callback: `userData` is the QByteArray given to heif_context_write. Appending
// keeps the output whole even if it comes in several pieces.
heif_error appendTo(heif_context*, const void* data, size_t size, void* userData)
{
    static_cast<QByteArray*>(userData)->append(static_cast<const char*>(data), qsizetype(size));
    return {heif_error_Ok, heif_suberror_Unspecified, ""};
}

} // namespace

// Judges by the brands at the start of the file alone, so a true answer does not promise that the
// file can be decoded.
bool heifIsHeic(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    // The brands stand in the first box of the file, so its start is enough: a file of 3 MB is
    // passed as 4096 bytes, one of 20 bytes as 20.
    const int size = int(std::min<qsizetype>(bytes.size(), 4096));
    switch (heif_main_brand(data, size)) {
    case heif_heic:
    case heif_heix:
    case heif_hevc:
    case heif_hevx:
    case heif_heim:
    case heif_heis:
    case heif_hevm:
    case heif_hevs:
        return true;
    // These general HEIF brands do not tell the codec, so the compatible brands decide. Comparing
    // with 1 makes libheif's negative error results count as no.
    case heif_mif1:
    case heif_msf1:
        return heif_has_compatible_brand(data, size, "heic") == 1 || heif_has_compatible_brand(data, size, "heix") == 1;
    default:
        return false;
    }
}

// Takes size and image count from the file's structure without decoding. Both outputs are written
// before the emptiness check, so they count only when the result is true.
bool heifProbe(const QByteArray& bytes, int* images, QSize* size)
{
    const std::optional<Opened> opened = open(bytes);
    if (!opened)
        return false;
    *size =
        QSize(heif_image_handle_get_width(opened->primary.get()), heif_image_handle_get_height(opened->primary.get()));
    *images = heif_context_get_number_of_top_level_images(opened->context.get());
    return !size->isEmpty();
}

// Decodes the primary image to 8 bits per channel, with alpha only if the file has it.
// `limitBytes` bounds the decoded pixels, not the file.
bool heifDecode(const QByteArray& bytes, qint64 limitBytes, QImage* into)
{
    const std::optional<Opened> opened = open(bytes);
    if (!opened)
        return false;
    const bool alpha = heif_image_handle_has_alpha_channel(opened->primary.get());
    // A grid of repeated tiles makes a vast picture from a small file.
    const qint64 pixels = qint64(heif_image_handle_get_width(opened->primary.get())) *
                          heif_image_handle_get_height(opened->primary.get());
    // Checked before decoding, which is what allocates the memory. A picture of 4000 by 3000 needs
    // 36,000,000 bytes as RGB and 48,000,000 with alpha. The product is 64-bit, since two sides of
    // 32768 with 4 bytes each would overflow an int.
    if (pixels * (alpha ? 4 : 3) > limitBytes)
        return false;
    heif_image* decoded = nullptr;
    if (heif_decode_image(opened->primary.get(), &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
                .code != heif_error_Ok ||
        !decoded)
        return false;
    const Image image(decoded);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return false;
    // The view borrows libheif's memory, which `image` releases on return, so the caller must get
    // a deep copy.
    const QImage view(plane, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    *into = view.copy();
    return !into->isNull();
}

bool heifCanEncode()
{
    prepare();
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

// Copies the pixels into a libheif image, encodes that into a fresh context and writes the context
// out to bytes. `into` is untouched unless every step succeeds.
bool heifEncode(const QImage& image, QByteArray* into)
{
    if (!heifCanEncode() || image.isNull())
        return false;
    const bool alpha = image.hasAlphaChannel();
    // Both formats store bytes in the order R, G, B and then A, as the interleaved plane below
    // expects, so rows can be copied as they are.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* created = nullptr;
    if (heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &created)
                .code != heif_error_Ok ||
        !created)
        return false;
    const Image target(created);
    if (heif_image_add_plane(target.get(), heif_channel_interleaved, pixels.width(), pixels.height(), 8).code !=
        heif_error_Ok)
        return false;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(target.get(), heif_channel_interleaved, &stride);
    if (!plane)
        return false;
    // The two strides may differ, so only the pixel bytes of each row are copied: 101 RGB pixels
    // are 303 bytes, while QImage's line takes 304.
    const size_t rowBytes = size_t(pixels.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, pixels.constScanLine(y), rowBytes);

    Context context(heif_context_alloc());
    heif_encoder* made = nullptr;
    if (!context ||
        heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &made).code != heif_error_Ok)
        return false;
    // Declared after the context and therefore released before it.
    const Encoder encoder(made);
    heif_encoder_set_lossy_quality(encoder.get(), heicQuality);
    if (heif_context_encode_image(context.get(), target.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok)
        return false;
    QByteArray written;
    // The 1 is the version of the heif_writer struct, which has the callback as its only other
    // member.
    heif_writer writer{1, appendTo};
    if (heif_context_write(context.get(), &writer, &written).code != heif_error_Ok)
        return false;
    *into = written;
    return true;
}

} // namespace media
