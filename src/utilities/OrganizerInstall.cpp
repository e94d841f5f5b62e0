// Applications on a newly mounted disk image: offered one at a time for copying into Applications,
// never opened, never replacing an installed one.

#include "utilities/OrganizerModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Bundle.h"
#include "platform/Dialogs.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Volumes.h"
#include "utilities/OrganizerKeys.h"

#include <exception>

namespace {

// At most this many applications of one disk image are offered.
constexpr int offerLimit = 6;

bool isDiskImage(const QString& volume)
{
    const std::optional<QString> model = plat::Volumes::shared().deviceModel(volume);
    return model && model->contains(QStringLiteral("Disk Image"), Qt::CaseInsensitive);
}

// A runnable application bundle that is neither a link (nor an entry whose kind cannot be read)
// nor sealed by a signature that no longer holds.
bool isApplication(const QUrl& entry)
{
    const QString path = QVFiles::path::of(entry);
    if (QVFiles::path::baseAndExtension(QVFiles::path::lastName(path)).second.toLower() != QLatin1String("app"))
        return false;
    try {
        if (plat::FileMeta::read(path).type == plat::FileMeta::Type::symbolicLink)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return plat::Bundle::executable(path).has_value();
}

} // namespace

void OrganizerModule::observeMounts()
{
    QObject::disconnect(m_observed);
    m_observed = connect(&plat::Volumes::shared(), &plat::Volumes::didMount, this, [this](const QString& volume) {
        if (!Pref::defaults().boolean(OrganizerKeys::mount) || volume.isEmpty())
            return;
        plat::post(this, [volume] { offerInstall(volume); });
    });
}

void OrganizerModule::offerInstall(const QString& volume)
{
    if (!Pref::defaults().boolean(OrganizerKeys::mount) || !volume.startsWith(QLatin1String("/Volumes/")))
        return;
    if (!isDiskImage(volume))
        return;
    QList<QUrl> entries;
    try {
        entries = QVFiles::children(QUrl::fromLocalFile(plat::Paths::local(volume)), QVFiles::Hidden::skip);
    } catch (const std::exception&) {
        return;
    }
    int offered = 0;
    for (const QUrl& entry : std::as_const(entries)) {
        if (offered == offerLimit)
            break;
        if (!isApplication(entry))
            continue;
        ++offered;
        const QString source = QVFiles::path::of(entry);
        const QString name = QVFiles::path::lastName(source);
        const QString target = QVFiles::path::child(plat::Paths::applications(), name);
        if (plat::Files::isTaken(target))
            continue;
        // A bundle whose seal was broken after signing is not offered at all.
        if (plat::Bundle::signature(source) == plat::Bundle::Signature::invalid)
            continue;
        if (!QV::confirm(QStringLiteral("Install ") + name + QStringLiteral("?"),
                         QStringLiteral("Copy from ") + volume +
                             QStringLiteral(" to Applications? Continue only if you trust this disk image. The app "
                                            "will not be opened."),
                         QStringLiteral("Copy to Applications")))
            continue;
        try {
            // The copy keeps the bundle's extended attributes, its quarantine mark among them.
            plat::Files::copy(source, target);
        } catch (const std::exception& error) {
            plat::Dialogs::showMessage(QStringLiteral("Couldn’t copy the app"), QString::fromUtf8(error.what()));
        }
    }
}
