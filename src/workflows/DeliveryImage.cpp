// The image half of the workflow engine: measuring, bounded upright decoding and rendering.

#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"

#include <QFileInfo>

namespace Delivery {

namespace {

using plat::ImageFile::Type;

// A whole source is held in memory while it is decoded; larger files are not images we render.
constexpr qint64 readLimit = qint64(1) << 30;
// 64 KiB, or 65,536 bytes.
constexpr qint64 headerRead = qint64(64) << 10;
// These two qualities bound the search for a size limit. The upper one is also used when the
// recipe has no limit.
constexpr double firstQuality = 0.94;
constexpr double lowestQuality = 0.04;
// Eight halvings narrow the range of 0.90 to about 0.0035, at the cost of up to eight further
// encodings.
constexpr int searchSteps = 8;

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

QString nameOf(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).fileName();
}

std::optional<QByteArray> contentsOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    plat::Files::ReadResult read = plat::Files::readRegular(url.toLocalFile(), readLimit);
    if (read.status != plat::Files::ReadStatus::ok)
        return std::nullopt;
    // The explicit move is needed because a member of a local is not moved implicitly on return;
    // without it the bytes object would be copied.
    return std::move(read.bytes);
}

// What a measurement reads of a file: a JPEG's header alone when it ends within the first read
// (a photo's tags rarely take more), else the whole file.
std::optional<QByteArray> measuredPart(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    plat::Files::ReadResult start = plat::Files::readStart(url.toLocalFile(), headerRead);
    if (start.status != plat::Files::ReadStatus::ok)
        return std::nullopt;
    if (const std::optional<qsizetype> length = plat::ImageFile::headerLength(start.bytes)) {
        start.bytes.truncate(*length);
        return std::move(start.bytes);
    }
    if (start.bytes.size() < headerRead)
        return std::move(start.bytes); // the whole file
    // A file of exactly 65,536 bytes comes here too, since a full buffer does not show whether
    // more follows.
    return contentsOf(url);
}

// The size as displayed: orientations 5 to 8 turn the picture by a quarter.
std::optional<QSize> displayed(const plat::ImageFile::Info& info)
{
    if (!info.size.isValid() || info.size.isEmpty())
        return std::nullopt;
    // For example, a stored 4000 × 3000 picture with orientation 6 measures 3000 × 4000.
    return info.orientation > 4 ? info.size.transposed() : info.size;
}

qint64 area(const QSize& size)
{
    // Widened before multiplying: 50,000 × 50,000 is 2.5 billion, which overflows a 32-bit int.
    return qint64(size.width()) * qint64(size.height());
}

Type outputType(const Recipe& recipe)
{
    // The limit step overrides the chosen format, so a recipe with both HEIC conversion and a
    // limit delivers JPEG.
    if (recipe.steps.contains(Recipe::Operation::limit))
        return Type::jpeg;
    if (!recipe.steps.contains(Recipe::Operation::convert))
        return Type::png;
    switch (recipe.format) {
    case Recipe::Format::jpg:
        return Type::jpeg;
    case Recipe::Format::heic:
        return Type::heic;
    case Recipe::Format::tiff:
        return Type::tiff;
    case Recipe::Format::png:
        break;
    }
    return Type::png;
}

// The rendered bytes must open as an image and carry no location, IPTC or XMP data.
void verifyClean(const QByteArray& bytes)
{
    const std::optional<plat::ImageFile::Metadata> found = plat::ImageFile::metadata(bytes);
    // Metadata that cannot be read counts as a failure, not as proof that there is none.
    if (!plat::ImageFile::probe(bytes) || !found || found->location || found->iptc || found->xmp)
        refuse(QStringLiteral("Couldn’t verify the clean image."));
}

} // namespace

bool hasImageStep(const Recipe& recipe)
{
    using O = Recipe::Operation;
    return recipe.steps.contains(O::resize) || recipe.steps.contains(O::clean) || recipe.steps.contains(O::convert) ||
           recipe.steps.contains(O::limit);
}

std::optional<QSize> size(const QUrl& url, bool still)
{
    const std::optional<QByteArray> bytes = measuredPart(url);
    if (!bytes)
        return std::nullopt;
    const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(*bytes);
    if (!info || (still && info->frames != 1))
        return std::nullopt;
    return displayed(*info);
}

QImage pixels(const QUrl& url, std::optional<int> maxEdge, bool forProof)
{
    QVFiles::file(url);
    const QString name = nameOf(url);
    std::optional<QByteArray> bytes = contentsOf(url);
    const std::optional<plat::ImageFile::Info> info =
        bytes ? plat::ImageFile::probe(*bytes) : std::optional<plat::ImageFile::Info>();
    // A proof accepts a file with several frames, because only its first image is drawn.
    if (!info || (!forProof && info->frames != 1))
        refuse(QStringLiteral("Choose a single-frame still image for ") + name + QLatin1Char('.'));
    if (const std::optional<QSize> measured = displayed(*info)) {
        // A picture of 12,000 × 10,000, or 120 million pixels, is refused here without a maximum
        // edge but accepted with one. At 20,000 × 15,000, or 300 million, the next check refuses
        // it even then.
        if (!maxEdge && area(*measured) > stillPixelLimit)
            refuse(QStringLiteral("Add a resize step to process very large originals."));
        if (area(*measured) > absolutePixelLimit)
            refuse(QStringLiteral("Can’t decode ") + name + QLatin1Char('.'));
    }
    QImage image = plat::ImageFile::decode(*bytes, maxEdge.value_or(0));
    bytes.reset(); // the compressed file is not needed beside the pixels
    if (image.isNull())
        refuse(QStringLiteral("Can’t decode ") + name + QLatin1Char('.'));
    return image;
}

QByteArray render(const Recipe& recipe, const QUrl& source, const plat::Cancellation& cancellation)
{
    using O = Recipe::Operation;
    const QString name = nameOf(source);
    // Without a resize step no edge is passed, which makes the stricter pixel limit apply.
    const QImage image =
        pixels(source, recipe.steps.contains(O::resize) ? std::optional<int>(int(recipe.edge)) : std::nullopt, false);
    const Type type = outputType(recipe);
    // Each attempt encodes the same decoded image, so losses do not add up between qualities. It
    // returns bytes or throws, so the search needs no check for an empty result.
    const auto encode = [&](double quality) {
        if (!plat::ImageFile::canEncode(type))
            refuse(QStringLiteral("Image encoder is unavailable."));
        QByteArray bytes = plat::ImageFile::encode(image, type, quality);
        if (bytes.isEmpty())
            refuse(QStringLiteral("Unable to convert ") + name + QLatin1Char('.'));
        return bytes;
    };

    QByteArray best = encode(firstQuality);
    if (recipe.steps.contains(O::limit)) {
        // A KB is 1000 bytes here: a limit of 500 allows 500,000 bytes.
        const qint64 target = recipe.targetKB * 1000;
        if (best.size() > target) {
            // A bisection of the quality: the highest quality tried whose encoding fits wins.
            double low = lowestQuality;
            double high = firstQuality;
            for (int step = 0; step < searchSteps; ++step) {
                cancellation.check();
                // The first try is 0.49. If that fits, 0.715 follows; if not, 0.265.
                const double quality = (low + high) / 2;
                QByteArray candidate = encode(quality);
                if (candidate.size() <= target) {
                    best = std::move(candidate);
                    // Raising the lower bound means that every later try has a higher quality, so
                    // a later fit may replace this one.
                    low = quality;
                } else {
                    high = quality;
                }
            }
            // Still too large means that no attempt fitted, as best is replaced only by a fitting
            // candidate. The lowest quality reached is about 0.0435, just above the lower bound.
            if (best.size() > target)
                refuse(QStringLiteral("Can’t fit ") + name + QStringLiteral(" within ") +
                       QString::number(recipe.targetKB) +
                       QStringLiteral(" KB. Reduce the long edge or increase the limit."));
        }
    }
    // Checked last, on the exact bytes returned, after any search has replaced the first encoding.
    if (recipe.steps.contains(O::clean))
        verifyClean(best);
    return best;
}

} // namespace Delivery
