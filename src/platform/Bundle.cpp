/*
 * Reads application bundles and writes small ones, treating what is on disk as untrusted input.
 * The parsed property list is the base: `identifier` and `executable` both go through `info`, and
 * `signature` needs `executable` to know which file the seal must cover. Each call reads the disk
 * afresh and nothing is cached, so two calls can see different states of the same bundle.
 * `writeApplication` produces the layout and seal keys that the readers look up.
 */
#include "platform/Bundle.h"

#include "platform/Digest.h"
#include "platform/Files.h"
#include "platform/Plist.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace plat::Bundle {

namespace {

// Information property lists are a few kilobytes; anything this large is not one.
constexpr qint64 maxInfoSize = 4 * 1024 * 1024;

// Rejects control characters anywhere in the text, not just at the ends: "com.a\n" fails, while
// spaces and non-ASCII letters pass.
bool isIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

std::optional<QVariantMap> info(const QString& path)
{
    const Files::ReadResult file =
        Files::readRegular(QDir(path).filePath(QStringLiteral("Contents/Info.plist")), maxInfoSize);
    if (file.status != Files::ReadStatus::ok)
        return std::nullopt;
    const auto value = Plist::fromData(file.bytes);
    // A property list may have another root, such as an array or a string, and `toMap` would turn
    // that into an empty dictionary instead of a failure.
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value->toMap();
}

std::optional<QString> identifier(const QString& path)
{
    const auto values = info(path);
    if (!values)
        return std::nullopt;
    const QVariant value = values->value(QStringLiteral("CFBundleIdentifier"));
    // The type is checked first because `toString` would also convert a number: an identifier
    // stored as 42 is refused, not read as "42".
    if (value.typeId() != QMetaType::QString || !isIdentifier(value.toString()))
        return std::nullopt;
    return value.toString();
}

namespace {

// Limits on what `signature` reads into memory, 16 MiB for the seal and 512 MiB for one sealed
// file; a sealed file past its limit makes the bundle invalid.
constexpr qint64 maxSealSize = 16 * 1024 * 1024;
constexpr qint64 maxSealedFile = 512 * 1024 * 1024;
const QString sealPath = QStringLiteral("Contents/_CodeSignature/CodeResources");

} // namespace

std::optional<QString> executable(const QString& path)
{
    const auto values = info(path);
    if (!values)
        return std::nullopt;
    const QString name = values->value(QStringLiteral("CFBundleExecutable")).toString();
    // The name must be a single path component, so that joining it below cannot lead out of
    // Contents/MacOS.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return std::nullopt;
    const QString file = QDir(path).filePath(QStringLiteral("Contents/MacOS/") + name);
    const QFileInfo entry(file);
    // `isFile` follows links, so a link to a regular file would pass without the separate test.
    if (entry.isSymLink() || !entry.isFile())
        return std::nullopt;
    return file;
}

Signature signature(const QString& path)
{
    const Files::ReadResult seal = Files::readRegular(QDir(path).filePath(sealPath), maxSealSize);
    // Only an absent seal counts as unsigned. One that exists but cannot be read is invalid, so
    // damaging the seal does not turn a bundle into an unsigned one.
    if (seal.status == Files::ReadStatus::missing)
        return Signature::none;
    if (seal.status != Files::ReadStatus::ok)
        return Signature::invalid;
    const auto value = Plist::fromData(seal.bytes);
    const std::optional<QString> program = executable(path);
    if (!value || value->typeId() != QMetaType::QVariantMap || !program)
        return Signature::invalid;
    const QVariantMap files = value->toMap().value(QStringLiteral("files2")).toMap();
    const QString contents = QDir(path).filePath(QStringLiteral("Contents"));
    // Seal keys are relative to Contents: for "/A/X.app" with executable "X" the key sought is
    // "MacOS/X". Without this test, a seal that leaves out the executable would pass.
    if (!files.contains(QDir(contents).relativeFilePath(*program)))
        return Signature::invalid;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString relative = it.key();
        // Compares whole components: "MacOS/../x" is refused, but "a..b" is an ordinary name.
        if (relative.startsWith(QLatin1Char('/')) || relative.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return Signature::invalid;
        const Files::ReadResult file = Files::readRegular(QDir(contents).filePath(relative), maxSealedFile);
        const QByteArray sealed = it.value().toMap().value(QStringLiteral("hash2")).toByteArray();
        // An entry without "hash2" yields an empty array, which equals no SHA-256 digest, so it
        // fails too.
        if (file.status != Files::ReadStatus::ok || Digest::of(Digest::Algorithm::sha256, file.bytes) != sealed)
            return Signature::invalid;
    }
    return Signature::valid;
}

void writeApplication(const QString& path, const QString& identifier, bool sealed)
{
    // Drops only the last suffix: "My.Tool.app" gives "My.Tool".
    const QString name = QFileInfo(path).completeBaseName();
    Files::createFolder(path);
    Files::createFolder(path + QStringLiteral("/Contents"));
    Files::createFolder(path + QStringLiteral("/Contents/MacOS"));
    const QVariantMap information{{QStringLiteral("CFBundleIdentifier"), identifier},
                                  {QStringLiteral("CFBundleName"), name},
                                  {QStringLiteral("CFBundleExecutable"), name},
                                  {QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL")}};
    Files::createFile(path + QStringLiteral("/Contents/Info.plist"),
                      Plist::toBinary(information).value_or(QByteArray()));
    // The shell exits before it reaches the name, which is there only as data and makes the bytes,
    // and so the digest, differ between differently named bundles.
    const QByteArray program = QByteArrayLiteral("#!/bin/sh\nexit 0\n") + name.toUtf8();
    Files::createFile(path + QStringLiteral("/Contents/MacOS/") + name, program);
    if (!sealed)
        return;
    Files::createFolder(path + QStringLiteral("/Contents/_CodeSignature"));
    // Covers the executable alone, under the key that `signature` derives; the property list can
    // change without breaking this seal.
    const QVariantMap seal{
        {QStringLiteral("files2"),
         QVariantMap{{QStringLiteral("MacOS/") + name,
                      QVariantMap{{QStringLiteral("hash2"), Digest::of(Digest::Algorithm::sha256, program)}}}}}};
    Files::createFile(path + QStringLiteral("/") + sealPath, Plist::toBinary(seal).value_or(QByteArray()));
}

} // namespace plat::Bundle
