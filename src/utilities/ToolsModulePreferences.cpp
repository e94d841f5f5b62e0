// Another application's preferences: export to an .app-settings copy, restore from one, and the
// reset of its privacy decisions.

#include "app/FileActionError.h"
#include "app/QV.h"
#include "finder/QVFiles.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/PrefDomains.h"
#include "platform/ProcessRunner.h"
#include "platform/Workspace.h"
#include "utilities/AppSettingsCopy.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"

#include <QFileInfo>
#include <QUrl>

#include <cstring>

namespace {

const QString unavailable = QStringLiteral("Preferences unavailable");

// Applications whose preferences are never copied or replaced: this one and parts of the system.
bool isExcluded(const QString& bundle)
{
    static const QStringList excluded{QStringLiteral("com.apple.finder"), QStringLiteral("com.apple.dock"),
                                      QStringLiteral("com.apple.systempreferences"),
                                      QStringLiteral("com.apple.Safari")};
    return bundle == plat::Workspace::shared().current().bundleIdentifier() || excluded.contains(bundle);
}

void fail(const QString& message)
{
    plat::Dialogs::showMessage(unavailable, message);
}

// Removes the privacy decisions of one bundle through tccutil, after a confirmation. A tool that
// could not be launched is reported with its own error; one that ran is judged by its exit status,
// where only 0 counts as a reset.
void resetPermissions(const QString& bundle, const QString& name)
{
    if (!QV::confirm(QStringLiteral("Reset permissions for ") + name + QStringLiteral("?"),
                     QStringLiteral("All of its existing privacy decisions will be removed."), QStringLiteral("Reset")))
        return;
    const auto result = plat::ProcessRunner::run(QStringLiteral("/usr/bin/tccutil"),
                                                 {QStringLiteral("reset"), QStringLiteral("All"), bundle});
    if (!result.launched) {
        fail(result.error);
        return;
    }
    plat::Dialogs::showMessage(
        result.status == 0 ? QStringLiteral("Permissions reset") : QStringLiteral("Couldn’t reset permissions"), name);
}

// Reads the domain before asking for a destination, so an application without readable preferences
// never opens the save panel. Failures while encoding and writing end in one handler, which shows
// the message; a cancelled panel ends quietly.
void exportSettings(const QString& bundle, const QString& name)
{
    const auto domain = plat::PrefDomains::persistentDomain(bundle);
    if (!domain || domain->isEmpty()) {
        plat::Dialogs::showMessage(QStringLiteral("No accessible preferences"),
                                   QStringLiteral("Some apps use private storage or a sandbox."));
        return;
    }
    plat::SavePanel panel;
    panel.fileName = name + AppSettingsCopy::extension;
    const auto destination = plat::Dialogs::runSavePanel(panel);
    if (!destination || destination->isEmpty())
        return;
    try {
        // A destination refused here throws, so nothing is encoded or written.
        QVFiles::check(QUrl::fromLocalFile(*destination));
        const auto data = AppSettingsCopy::encode(bundle, *domain);
        if (!data)
            throw FileActionError(QStringLiteral("These preferences hold a value that can’t be saved."));
        // The same limit is passed to the read in `readBackup`: a larger copy could be written but
        // not restored.
        if (data->size() > AppSettingsCopy::limit)
            throw FileActionError(QStringLiteral("These settings exceed the 16 MB backup limit."));
        // `exists` follows links and is false for one whose target is gone. The second test counts
        // such a link as something already there, so it goes to the replacing call and not to the
        // creating one.
        if (QFileInfo::exists(*destination) || QFileInfo(*destination).isSymLink())
            plat::Files::replaceFile(*destination, *data);
        else
            plat::Files::createFile(*destination, *data);
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
    }
}

// The backup's preferences once the file is in scope, small enough and a copy for this bundle;
// none after the failure was shown.
std::optional<QVariantMap> readBackup(const QString& path, const QString& bundle, const QString& name)
{
    try {
        QVFiles::file(QUrl::fromLocalFile(path));
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    const auto read = plat::Files::readRegular(path, AppSettingsCopy::limit);
    using Status = plat::Files::ReadStatus;
    // An empty file is read without an error, so it is caught here before parsing and shares the
    // message of one over the limit.
    if (read.status == Status::tooLarge || (read.status == Status::ok && read.bytes.isEmpty())) {
        fail(QStringLiteral("Choose a backup smaller than 16 MB."));
        return std::nullopt;
    }
    if (read.status != Status::ok) {
        // An error number of 0 carries no reason from the system, so a fixed text stands in for
        // strerror's.
        fail(read.error != 0 ? QString::fromLocal8Bit(std::strerror(read.error))
                             : QStringLiteral("The file couldn’t be read."));
        return std::nullopt;
    }
    const auto root = AppSettingsCopy::parse(read.bytes);
    if (!root) {
        fail(QStringLiteral("The file isn’t in the correct format."));
        return std::nullopt;
    }
    // A well-formed copy that does not belong to this bundle gives none; the message names the
    // chosen application and the empty result stops the restore.
    auto preferences = AppSettingsCopy::preferencesFor(*root, bundle);
    if (!preferences)
        plat::Dialogs::showMessage(QStringLiteral("This backup doesn’t match ") + name, QString());
    return preferences;
}

// Nothing is changed until the last line: the backup is read and checked first, then the
// application must not be running, then the user confirms with the number of preferences and the
// file name in view.
void restoreSettings(const QString& bundle, const QString& name)
{
    plat::OpenPanel panel;
    const auto chosen = plat::Dialogs::runOpenPanel(panel);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = chosen->front();
    const auto preferences = readBackup(path, bundle, name);
    if (!preferences)
        return;
    // A running application can write its own values back over the restored ones, so it has to be
    // quit first.
    if (plat::Workspace::shared().running(bundle)) {
        plat::Dialogs::showMessage(QStringLiteral("Quit ") + name + QStringLiteral(" before restoring"), QString());
        return;
    }
    const QString text = QStringLiteral("Replace the current settings with ") + QString::number(preferences->size()) +
                         QStringLiteral(" preferences from ") + QFileInfo(path).fileName() +
                         QStringLiteral(". Back up the current settings first if you may need them. Only restore "
                                        "your own trusted backups.");
    if (!QV::confirm(QStringLiteral("Replace preferences for ") + name + QStringLiteral("?"), text,
                     QStringLiteral("Replace")))
        return;
    plat::PrefDomains::setPersistentDomain(*preferences, bundle);
}

} // namespace

// Each id starts with the choice of an application, and cancelling that ends the action.
void ToolsModule::preferences(const QString& id)
{
    const auto chosen = chooseApp();
    if (!chosen)
        return;
    const auto& [bundle, name] = *chosen;
    // The reset is handled ahead of the exclusion test, which concerns only copying and replacing
    // preferences.
    if (id == ToolsKeys::privacy) {
        resetPermissions(bundle, name);
        return;
    }
    if (isExcluded(bundle)) {
        plat::Dialogs::showMessage(QStringLiteral("This app’s preferences are excluded"), QString());
        return;
    }
    if (id == ToolsKeys::backup)
        exportSettings(bundle, name);
    else if (id == ToolsKeys::restore)
        restoreSettings(bundle, name);
}
