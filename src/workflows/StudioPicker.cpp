/*
 * Runs the open and save panels and puts their answers through QVFiles::check before a caller sees
 * or writes anything. Open panel answers go through inScope, which reports a refusal itself; write
 * throws instead, leaving the caller to show the message.
 */
#include "workflows/StudioPicker.h"

#include "app/FileActionError.h"
#include "app/QV.h"
#include "finder/QVFiles.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/UTType.h"
#include "workflows/Receipt.h"

namespace StudioPicker {

void scopeAlert()
{
    plat::Dialogs::runAlert(QV::alert(scopeTitle, outsideScope));
}

std::optional<QList<QUrl>> inScope(const std::optional<QStringList>& paths)
{
    if (!paths)
        return std::nullopt;
    QList<QUrl> urls;
    // One refused place discards the whole choice, so a caller never gets part of what was picked.
    for (const QString& path : *paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        try {
            QVFiles::check(url, QVFiles::AllowLink::no);
        } catch (const FileActionError&) {
            scopeAlert();
            return std::nullopt;
        }
        urls.append(url);
    }
    return urls;
}

std::optional<QUrl> folder(const QString& message)
{
    plat::OpenPanel panel;
    panel.message = message;
    panel.files = false;
    panel.folders = true;
    panel.multiple = false;
    const std::optional<QList<QUrl>> chosen = inScope(plat::Dialogs::runOpenPanel(panel));
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen->front();
}

// Both checks come before the write, so a refused place leaves an existing file there untouched.
void write(const QByteArray& data, const QString& name, const Delivery::Receipt* lookup)
{
    plat::SavePanel panel;
    panel.fileName = name;
    if (lookup) {
        panel.message = lookupMessage;
        panel.contentTypes = {plat::UTType::json};
    }
    const std::optional<QString> path = plat::Dialogs::runSavePanel(panel);
    if (!path || path->isEmpty())
        return;
    const QUrl url = QUrl::fromLocalFile(*path);
    try {
        QVFiles::check(url, QVFiles::AllowLink::no);
    } catch (const FileActionError&) {
        // Replaces the check's own message with the one the open panels use.
        throw FileActionError(outsideScope);
    }
    if (lookup)
        lookup->checkLookupDestination(url);
    plat::Files::replaceFile(*path, data);
}

} // namespace StudioPicker
