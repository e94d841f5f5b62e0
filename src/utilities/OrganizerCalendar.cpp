// New calendar files of the working folder: opened in Calendar, through a copy without alarms when
// asked, then the user decides whether the original goes to the Trash.

#include "utilities/OrganizerModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Trash.h"
#include "platform/Uuid.h"
#include "platform/Workspace.h"
#include "utilities/OrganizerKeys.h"

#include <exception>

namespace {

const QString calendarId = QStringLiteral("com.apple.iCal");

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Where copies without alarms wait for the user's answer: a folder only this user can enter.
QString copiesFolder()
{
    // Calendar texts can be personal, so no copy is written unless the folder could be made
    // private.
    const QString folder = QVFiles::path::child(plat::Paths::temp(), QStringLiteral("Calendar"));
    if (!plat::Files::makePrivateFolder(folder))
        throw FileActionError(QStringLiteral("The temporary folder for calendar files couldn’t be made private."));
    return folder;
}

} // namespace

// Problems before the hand-over to Calendar are thrown to the caller; once the callback runs, the
// caller has returned, so failures are shown in dialogs instead.
void OrganizerModule::openCalendar(const Organizer::Item& item)
{
    const QString calendar = plat::Workspace::shared().urlForApplication(calendarId);
    if (calendar.isEmpty())
        throw FileActionError(QStringLiteral("Calendar isn't available."));
    const QString original = QVFiles::path::of(item.url);
    QString opened = original;
    QString copy;
    if (Pref::defaults().boolean(OrganizerKeys::alarms)) {
        // The cleaning comes before any file is made: a calendar that cannot be read throws here
        // and leaves no copy behind.
        const QString cleaned = Organizer::removingAlarms(QVFiles::contents({item.url}));
        // A fresh UUID in each name keeps copies apart while several wait for an answer.
        copy =
            QVFiles::path::child(copiesFolder(), QStringLiteral("qv-") + plat::uuidString() + QStringLiteral(".ics"));
        plat::Files::createFile(copy, cleaned.toUtf8());
        opened = copy;
    }
    // The item and the copy's path are captured by value, because the caller's reference may be
    // gone when the callback runs. An empty `copy` means that the original itself was opened.
    plat::Workspace::shared().openFiles({opened}, calendar, this, [this, item, copy](auto, const QString& error) {
        plat::post(this, [item, copy, error] {
            if (!error.isEmpty()) {
                plat::Dialogs::showMessage(QStringLiteral("Calendar"), error);
            } else {
                plat::Alert question;
                question.messageText = QStringLiteral("Did you finish importing ") +
                                       QVFiles::path::lastName(QVFiles::path::of(item.url)) + QStringLiteral("?");
                question.informativeText = QStringLiteral(
                    "Finish in Calendar first. Only move the original to Trash if the event was imported.");
                question.buttons = {{QStringLiteral("Keep original"), {}},
                                    {QStringLiteral("Imported • Move to Trash"), {}}};
                // Buttons count from 0, so 1 is the move to the Trash; every other result keeps
                // the original.
                if (plat::Dialogs::runAlert(question) == 1) {
                    try {
                        // The question may have stood open for long, so the file is read again and
                        // must equal the snapshot in dates, size and file number. A file saved
                        // anew in the meantime stays where it is.
                        const std::optional<Organizer::Item> now = Organizer::entry(item.url);
                        if (!now || *now != item)
                            throw FileActionError(QStringLiteral("The original changed and was left in place."));
                        plat::Trash::moveToTrash(QVFiles::path::of(item.url));
                    } catch (const std::exception& failure) {
                        plat::Dialogs::showMessage(QStringLiteral("Calendar"), messageOf(failure));
                    }
                }
            }
            // Reached after an error as well as after either answer. The copy has to outlive the
            // question, since Calendar may still need it until the user has replied.
            if (!copy.isEmpty()) {
                try {
                    plat::Files::removeFile(copy);
                } catch (const std::exception&) {
                    // A copy that cannot be removed is only a leftover in the app's own temporary folder.
                }
            }
        });
    });
}
