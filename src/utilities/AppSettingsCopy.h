#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// The application-preferences copy: another application's preferences domain as a binary property
// list {"bundle": its identifier, "preferences": the domain}, of at most `limit` bytes.
namespace AppSettingsCopy {

inline constexpr qint64 limit = 16777216;
inline const QString extension = QStringLiteral(".app-settings");

// The encoded copy; none when the domain holds something no property list can.
std::optional<QByteArray> encode(const QString& bundle, const QVariantMap& preferences);

// Whether the bytes parse as a property list (binary or XML) at all.
std::optional<QVariant> parse(const QByteArray& bytes);

// The preferences of a parsed copy made for this bundle identifier: a dictionary root holding
// "bundle" equal to it and a non-empty "preferences" dictionary; none otherwise. Other top-level
// keys are ignored.
std::optional<QVariantMap> preferencesFor(const QVariant& root, const QString& bundle);

} // namespace AppSettingsCopy
