// The organizer's actions: choosing the working folder, previewing the rules, ejecting volumes and
// emptying the Trash. Every failure is shown under "Files".

#include "utilities/OrganizerModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "app/QV.h"
#include "finder/QVFilesPath.h"
#include "platform/AppleScript.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Volumes.h"
#include "utilities/OrganizerKeys.h"

#include <algorithm>
#include <exception>

// Ids other than these four do nothing here. An exception from an action ends in the one dialog
// below, so the actions throw their messages instead of showing them.
void OrganizerModule::run(const QString& id)
{
    try {
        if (id == OrganizerKeys::folder) {
            choose();
            // Runs after a cancelled choice too, which makes the next pass a baseline again; a
            // refused folder skips it.
            reset();
        } else if (id == OrganizerKeys::review) {
            preview();
        } else if (id == OrganizerKeys::eject) {
            eject();
        } else if (id == OrganizerKeys::trash) {
            emptyTrash();
        }
    } catch (const std::exception& error) {
        plat::Dialogs::showMessage(QStringLiteral("Files"), QString::fromUtf8(error.what()));
    }
}

// Counts only and moves nothing. The count uses the same age test as apply, whether or not the
// archive switch is on.
void OrganizerModule::preview()
{
    if (!workingFolder()) {
        choose();
        reset();
    }
    // Read again because the choice above may have been cancelled.
    const std::optional<QUrl> folder = workingFolder();
    if (!folder)
        return;
    const QList<Organizer::Item> files = Organizer::items(*folder);
    // The age is widened to 64 bits before multiplying: a stored 30000 gives 2,592,000,000
    // seconds, more than a 32-bit int holds. At least one day is used, so zero or a negative age
    // cannot put the cutoff at or after the present.
    const QDateTime cutoff = plat::Clock::now().addSecs(-qint64(std::max(days(), 1)) * 86'400);
    // Both dates must lie before the cutoff: at 30 days, a file modified 40 days ago but added
    // yesterday is not counted.
    const auto eligible = std::count_if(files.begin(), files.end(), [&](const Organizer::Item& file) {
        return file.added < cutoff && file.modified < cutoff;
    });
    plat::Dialogs::showMessage(QStringLiteral("Working folder"),
                               folder->toLocalFile() + QStringLiteral("\n\n") + QString::number(files.size()) +
                                   QStringLiteral(" regular files. ") + QString::number(eligible) +
                                   QStringLiteral(" eligible for archiving after ") + QString::number(days()) +
                                   QStringLiteral(" days. Calendar and lowercase rules apply only to new files."));
}

void OrganizerModule::eject()
{
    // Names are trimmed and lower-cased to match the comparison below, so "Backups, Media" becomes
    // "backups" and "media".
    QStringList kept;
    for (const QString& piece :
         Pref::defaults().string(OrganizerKeys::exclusions).split(QLatin1Char(','), Qt::SkipEmptyParts))
        kept.append(piece.trimmed().toLower());
    plat::Volumes& volumes = plat::Volumes::shared();
    QStringList candidates;
    for (const QString& path : volumes.mounted()) {
        // Leaves out the startup volume at "/" and anything else mounted outside this directory.
        if (!path.startsWith(QLatin1String("/Volumes/")))
            continue;
        const std::optional<plat::VolumeValues> values = volumes.values(path);
        // Unknown values count against ejecting: a volume must be reported as ejectable and as not
        // internal.
        if (!values || !values->ejectable.value_or(false) || values->internal.value_or(true))
            continue;
        // A volume without a reported name is matched by the last part of its path, so it can
        // still be kept.
        const QString name = values->name.value_or(QVFiles::path::lastName(path));
        if (kept.contains(name.toLower()))
            continue;
        candidates.append(path);
    }
    // Having nothing to eject is thrown like a failure, so run shows it.
    if (candidates.isEmpty())
        throw FileActionError(QStringLiteral("No eligible volumes found."));
    if (!QV::confirm(QStringLiteral("Eject these volumes?"), candidates.join(QLatin1Char('\n')),
                     QStringLiteral("Eject")))
        return;
    QStringList failures;
    // One failure does not stop the rest; each is collected with the volume's name and all are
    // thrown together, after the other volumes have been ejected.
    for (const QString& path : std::as_const(candidates)) {
        const QString error = volumes.unmountAndEject(path);
        if (!error.isEmpty())
            failures.append(QVFiles::path::lastName(path) + QStringLiteral(" · ") + error);
    }
    if (!failures.isEmpty())
        throw FileActionError(failures.join(QLatin1Char('\n')));
}

// Declining returns before any script is built. Finder does the deleting, and a failed script is
// thrown for run to show.
void OrganizerModule::emptyTrash()
{
    if (!QV::confirm(QStringLiteral("Empty Trash?"),
                     QStringLiteral("This permanently deletes everything in your Mac’s Trash, including items on "
                                    "connected volumes. This cannot be undone."),
                     QStringLiteral("Empty Trash")))
        return;
    const QString source = QStringLiteral("tell application id ") +
                           plat::AppleScript::quoted(QStringLiteral("com.apple.finder")) +
                           QStringLiteral(" to empty trash");
    const plat::AppleScript::Result result = plat::AppleScript::run(source);
    // A failure without a message gets a general one, so the dialog is never blank.
    if (!result.ok())
        throw FileActionError(result.errorMessage.isEmpty() ? QStringLiteral("Finder could not empty Trash.")
                                                            : result.errorMessage);
}
