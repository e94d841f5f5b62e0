#include "platform/Bundle.h"

#include "platform/Plist.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

namespace plat::Bundle {

std::optional<QString> identifier(const QString& path)
{
    QFile file(QDir(path).filePath(QStringLiteral("Contents/Info.plist")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto info = Plist::fromData(file.readAll());
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant value = info->toMap().value(QStringLiteral("CFBundleIdentifier"));
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace plat::Bundle
