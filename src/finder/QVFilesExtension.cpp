// Putting a file's extension in lower case.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Uuid.h"

#include <exception>

namespace QVFiles {

void lowercaseExtension(const QUrl& url)
{
    file(url);
    const QString source = path::of(url);
    const QString folder = path::parent(source);
    const auto [base, extension] = path::baseAndExtension(path::lastName(source));
    const QString lower = extension.toLower();
    if (extension.isEmpty() || extension == lower)
        return;
    const QString target = path::child(folder, base + QLatin1Char('.') + lower);
    check(QUrl::fromLocalFile(target));

    if (!plat::Files::isTaken(target)) {
        plat::Files::move(source, target);
        return;
    }
    // On a volume that ignores case the new spelling names the file itself, and a rename onto it is
    // refused as onto any taken name: the file goes through a hidden name of its own first.
    if (plat::FileMeta::read(source).identity != plat::FileMeta::read(target).identity)
        path::refuse(QStringLiteral("A different file already has the lowercase name."));
    const QString detour = path::child(folder, QStringLiteral(".quorvantelis-") + plat::uuidString());
    plat::Files::move(source, detour);
    try {
        plat::Files::move(detour, target);
    } catch (const std::exception&) {
        try {
            plat::Files::move(detour, source);
        } catch (const std::exception&) {
            path::refuse(QStringLiteral("Could not restore the file. Its contents are at %1.").arg(detour));
        }
        throw;
    }
}

} // namespace QVFiles
