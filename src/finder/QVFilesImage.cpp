// Copies of images without location data or metadata, and the codes in an image.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/CodeReader.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"

#include <cerrno>

namespace QVFiles {

namespace {

using plat::ImageFile::Type;

// Reading is bounded: a whole image is held in memory while its copy is made.
constexpr qint64 readLimit = qint64(1) << 30;

// Returns the bytes only for a complete read of a regular file; every other status becomes a
// `plat::FileError`. A failure that carries no error number is reported as EIO, so the exception
// never holds zero.
QByteArray contentsOf(const QString& path)
{
    const plat::Files::ReadResult read = plat::Files::readRegular(path, readLimit);
    switch (read.status) {
    case plat::Files::ReadStatus::ok:
        return read.bytes;
    case plat::Files::ReadStatus::tooLarge:
        throw plat::FileError(EFBIG, path, plat::FileError::Operation::read);
    case plat::Files::ReadStatus::notRegular:
        throw plat::FileError(EINVAL, path, plat::FileError::Operation::read);
    default:
        throw plat::FileError(read.error ? read.error : EIO, path, plat::FileError::Operation::read);
    }
}

// The types `strip` takes. A type added here must also suit both ways of making the copy, and the
// refusal text in `strip` lists these formats.
bool accepted(Type type)
{
    return type == Type::jpeg || type == Type::png || type == Type::heic || type == Type::tiff;
}

// "IMG_0042.HEIC" → "IMG_0042 – no GPS.HEIC"; a name without an extension gets none.
QString copyName(const QString& name, Removal removal)
{
    const auto [base, extension] = path::baseAndExtension(name);
    QString copy = base + QStringLiteral(" – ") +
                   (removal == Removal::location ? QStringLiteral("no GPS") : QStringLiteral("clean"));
    if (!extension.isEmpty())
        copy += QLatin1Char('.') + extension;
    return copy;
}

// Turns the image library's own error into the `FileActionError` callers expect, with a general
// message when the library gives none.
QByteArray withoutLocation(const QByteArray& bytes)
{
    try {
        return plat::ImageFile::withoutLocation(bytes);
    } catch (const plat::ImageFile::Error& failure) {
        path::refuse(failure.message().isEmpty() ? QStringLiteral("Removing GPS data failed for this image format.")
                                                 : failure.message());
    }
}

// Rebuilds the image from its decoded pixels, in the type it came in. A null image or empty
// encoding is refused, so the caller never receives empty bytes.
QByteArray cleanCopy(const QByteArray& bytes, Type type)
{
    const QImage upright = plat::ImageFile::decode(bytes);
    if (upright.isNull())
        path::refuse(QStringLiteral("Could not decode the image."));
    QByteArray encoded = plat::ImageFile::encode(upright, type);
    if (encoded.isEmpty())
        path::refuse(QStringLiteral("Could not save a clean copy."));
    return encoded;
}

} // namespace

// Works in memory until the last step: read, probe, name, transform, verify, write. A refusal
// before the write therefore leaves no file behind, and the source is only read.
QUrl strip(const QUrl& url, Removal removal)
{
    file(url);
    const QString source = path::of(url);
    const QByteArray bytes = contentsOf(source);
    const std::optional<plat::ImageFile::Info> info = plat::ImageFile::probe(bytes);
    if (!info || info->frames != 1 || !accepted(info->type))
        path::refuse(QStringLiteral("Choose a single-frame JPEG, PNG, HEIC, or TIFF image."));

    // The name is chosen here but not claimed, since `newURL` creates nothing. The reserved set is
    // empty because only one copy is made.
    const QUrl target =
        newURL(QUrl::fromLocalFile(path::parent(source)), copyName(path::lastName(source), removal), {});
    // Only the full clean encodes anew, so a type that can be read but not written is refused for
    // it alone, before the costly decoding.
    if (removal == Removal::allMetadata && !plat::ImageFile::canEncode(info->type))
        path::refuse(QStringLiteral("The image type cannot be exported."));

    const QByteArray copy = removal == Removal::location ? withoutLocation(bytes) : cleanCopy(bytes, info->type);

    // The proof is taken on the very bytes that will be written.
    const std::optional<plat::ImageFile::Metadata> written = plat::ImageFile::metadata(copy);
    // Applies to both kinds of removal. The copy must still be recognised as an image and its
    // metadata must be readable: metadata that cannot be read counts as a failure, not as the
    // absence of a location.
    if (!plat::ImageFile::probe(copy) || !written || written->location)
        path::refuse(QStringLiteral("Couldn’t verify the copy’s GPS information."));

    check(target);
    plat::Files::createFile(path::of(target), copy); // never replaces what took the name meanwhile
    return target;
}

// Unlike `strip`, this sets no condition on type or frame count: whatever decodes is searched. The
// read limit of `contentsOf` still applies.
QStringList barcodes(const QUrl& url)
{
    file(url);
    const QString source = path::of(url);
    const QImage image = plat::ImageFile::decode(contentsOf(source));
    if (image.isNull())
        path::refuse(QStringLiteral("Could not read this image."));
    QStringList texts;
    // Codes without text are skipped, so an image holding only such codes is refused below just
    // like one with no codes. The texts keep the reader's order, and repeated ones stay.
    for (const plat::CodeReader::Code& code : plat::CodeReader::read(image))
        if (code.hasText)
            texts.append(code.text);
    if (texts.isEmpty())
        path::refuse(QStringLiteral("No readable QR code or barcode in %1.").arg(path::lastName(source)));
    return texts;
}

} // namespace QVFiles
