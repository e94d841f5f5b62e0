#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace plat::Bundle {

// The identifier in the information property list (XML or binary) of the bundle at `path`
// ("…/Name.app"); none when the folder is no bundle or names no usable identifier (empty, or with
// control characters).
std::optional<QString> identifier(const QString& path);
// The bundle's information property list (a dictionary); none when there is none or it is unreadable.
std::optional<QVariantMap> info(const QString& path);

// The bundle's executable ("Contents/MacOS/<CFBundleExecutable>", a regular file); none when the
// folder is no bundle that can be run.
std::optional<QString> executable(const QString& path);

// The state of a bundle's code seal ("Contents/_CodeSignature/CodeResources": the SHA-256 digest of
// each sealed file under "files2", the executable among them). A bundle with a seal that does not
// hold (a file changed, missing or not sealed) is invalid.
enum class Signature { none, valid, invalid };
Signature signature(const QString& path);

// Writes a runnable bundle at `path` (which must not exist): its information property list, an
// executable and, unless `sealed` is false, a seal over the executable.
void writeApplication(const QString& path, const QString& identifier, bool sealed = true);

} // namespace plat::Bundle
