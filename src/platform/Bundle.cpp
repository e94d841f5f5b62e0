#include "platform/Bundle.h"

#include "platform/Files.h"
#include "platform/Plist.h"

#include <QDir>
#include <QVariantMap>

namespace plat::Bundle {

namespace {

// Information property lists are a few kilobytes; anything this large is not one.
constexpr qint64 maxInfoSize = 4 * 1024 * 1024;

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
    if (value.typeId() != QMetaType::QString || !isIdentifier(value.toString()))
        return std::nullopt;
    return value.toString();
}

} // namespace plat::Bundle
