// The organizer's actions: choosing the working folder, previewing the rules, ejecting volumes and
// emptying the Trash. Every failure is shown under "Files".

#include "utilities/OrganizerModule.h"

#include "app/FileActionError.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "utilities/OrganizerKeys.h"

#include <algorithm>
#include <exception>

void OrganizerModule::run(const QString& id)
{
    try {
        if (id == OrganizerKeys::folder) {
            choose();
            reset();
        } else if (id == OrganizerKeys::review) {
            preview();
        }
    } catch (const std::exception& error) {
        plat::Dialogs::showMessage(QStringLiteral("Files"), QString::fromUtf8(error.what()));
    }
}

void OrganizerModule::preview()
{
    if (!workingFolder()) {
        choose();
        reset();
    }
    const std::optional<QUrl> folder = workingFolder();
    if (!folder)
        return;
    const QList<Organizer::Item> files = Organizer::items(*folder);
    const QDateTime cutoff = plat::Clock::now().addSecs(-qint64(std::max(days(), 1)) * 86'400);
    const auto eligible = std::count_if(files.begin(), files.end(), [&](const Organizer::Item& file) {
        return file.added < cutoff && file.modified < cutoff;
    });
    plat::Dialogs::showMessage(QStringLiteral("Working folder"),
                               folder->toLocalFile() + QStringLiteral("\n\n") + QString::number(files.size()) +
                                   QStringLiteral(" regular files. ") + QString::number(eligible) +
                                   QStringLiteral(" eligible for archiving after ") + QString::number(days()) +
                                   QStringLiteral(" days. Calendar and lowercase rules apply only to new files."));
}
