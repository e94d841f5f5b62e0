/*
 * Makes items in one given folder, brings them into it, or opens that folder in another window or
 * application. Settings are read at each call, so a changed preference counts from the next task.
 * `bringIn` passes its `done` on to the transfer, while the other tasks have none and report
 * trouble by throwing. A bad extension, an unsuitable clipboard or a missing terminal is thrown
 * before anything is written or launched.
 */
#include "finder/FinderFolderTasks.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "clipboard/ClipboardScope.h"
#include "finder/FinderBridge.h"
#include "finder/FinderKeys.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderResults.h"
#include "finder/FinderTransfer.h"
#include "finder/QVFiles.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

namespace {

const QString terminalBundle = QStringLiteral("com.apple.Terminal");
const QString markdownFormat = QStringLiteral("Markdown");

bool trimmedAway(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(' ');
}

// The extension of new text files from "finder.ext": one word of letters (with their combining
// marks), digits and hyphens, without the dots and spaces around it; "txt" when empty.
QString newFileExtension()
{
    QString extension = Pref::defaults().string(FinderKeys::ext);
    // Only the ends are trimmed: " .md. " becomes "md", while "tar.gz" keeps its inner dot and is
    // refused below.
    qsizetype start = 0, end = extension.size();
    while (start < end && trimmedAway(extension[start]))
        ++start;
    while (end > start && trimmedAway(extension[end - 1]))
        --end;
    extension = extension.mid(start, end - start);
    // Whole code points are tested, since a letter outside the basic plane is two surrogates in a
    // QString and neither half counts as a letter.
    for (const char32_t c : extension.toUcs4())
        if (!(QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c) || c == U'-'))
            throw FileActionError(QStringLiteral("Use a single file extension, such as txt or md."));
    // A setting of "..." trims to nothing, skips the loop and ends here as "txt".
    return extension.isEmpty() ? QStringLiteral("txt") : extension;
}

} // namespace

void FinderFolderTasks::createItem(FinderTask task, const QUrl& folder)
{
    const bool isFolder = task == FinderTask::newFolder;
    // The extension is worked out before the prompt, so a bad setting throws before a name is
    // asked for; a new folder doesn't read it.
    const QString proposed =
        isFolder ? QStringLiteral("Untitled Folder") : QStringLiteral("Untitled.") + newFileExtension();
    const auto entered =
        m_context.prompts.input(FinderTasks::title(task), folder.toLocalFile(), proposed, QStringLiteral("Create"));
    if (!entered)
        return;
    const QUrl target = QVFiles::newURL(folder, *entered, {});
    if (isFolder) {
        plat::Files::createFolder(target.toLocalFile());
        m_context.results.created(target, FinderResults::MayOpen::no);
    } else {
        plat::Files::createFile(target.toLocalFile(), {});
        m_context.results.created(target, FinderResults::MayOpen::yes);
    }
}

void FinderFolderTasks::bringIn(FinderTask task, const QUrl& folder, const finder::Done& done)
{
    // Stays empty unless a template is asked for and the setting holds an absolute path.
    QString startFolder;
    if (task == FinderTask::fromTemplate) {
        const QString stored = Pref::defaults().string(FinderKeys::templates);
        if (stored.startsWith(QLatin1Char('/'))) {
            QVFiles::check(QUrl::fromLocalFile(stored), QVFiles::AllowLink::no);
            startFolder = stored;
        }
    }
    const QString message = FinderTasks::title(task) + QStringLiteral(" → ") + folder.toLocalFile();
    // Cancelling chooses nothing, and a transfer of nothing ends at once.
    using Choose = FinderPrompts::Choose;
    const QList<QUrl> chosen =
        m_context.prompts.choose(message, Choose::yes, Choose::yes, Choose::yes, std::nullopt, startFolder);
    // Only `moveHere` takes the originals away; a template is copied, so it stays for the next
    // use.
    const auto operation = task == FinderTask::moveHere ? QVFiles::Operation::move : QVFiles::Operation::copy;
    const auto naming = task == FinderTask::fromTemplate ? QVFiles::Naming::expandTokens : QVFiles::Naming::asIs;
    m_context.transfers.transfer(chosen, folder, operation, naming, FinderTransfer::ending(done));
}

void FinderFolderTasks::pasteClipboard(const QUrl& folder)
{
    const auto& pasteboard = plat::Pasteboard::general();
    // Noted before anything is read and compared again just before the write: if it goes from 41
    // to 42 in between, no file is made.
    const qint64 noted = pasteboard.changeCount();
    // Decided from the types alone, before any content is read.
    if (!ClipboardScope::mayRead(pasteboard.types()))
        throw FileActionError(QStringLiteral("Private, transient and link items are skipped."));

    QByteArray data;
    QString name;
    // An image wins over text. `data` stays empty without an image, or if encoding yields nothing,
    // and then the text is tried.
    if (const QImage image = pasteboard.image(); !image.isNull())
        data = plat::ImageFile::encode(image, plat::ImageFile::Type::png);
    if (!data.isEmpty()) {
        name = QStringLiteral("Pasted image.png");
    } else {
        const QString text = pasteboard.string();
        if (text.isEmpty())
            throw FileActionError(QStringLiteral("Copy text or an image first."));
        data = text.toUtf8();
        // The setting changes only the file's ending; the bytes are the same UTF-8 text.
        const bool markdown = Pref::defaults().string(FinderKeys::pasteFormat) == markdownFormat;
        name = QStringLiteral("Pasted text.") + (markdown ? QStringLiteral("md") : QStringLiteral("txt"));
    }
    const QUrl target = QVFiles::newURL(folder, name, {});
    // What was read must still be what the user sees on the clipboard.
    if (pasteboard.changeCount() != noted)
        throw FileActionError(QStringLiteral("The clipboard changed. Try again."));
    plat::Files::createFile(target.toLocalFile(), data);
    FinderResults::reveal({target});
}

void FinderFolderTasks::openInNewWindow(const QUrl& folder)
{
    // The path is quoted for AppleScript, so that a quotation mark in a folder's name doesn't end
    // the string early.
    m_context.bridge.script(QStringLiteral("make new Finder window to (POSIX file ") +
                            plat::AppleScript::quoted(folder.toLocalFile()) + QStringLiteral(" as alias)\nactivate"));
}

void FinderFolderTasks::openInTerminal(const QUrl& folder)
{
    QString application = Pref::defaults().string(FinderKeys::terminal);
    // Anything but an absolute path, an empty setting included, falls back to Terminal.
    if (!application.startsWith(QLatin1Char('/'))) {
        application = plat::Workspace::shared().urlForApplication(terminalBundle);
        if (application.isEmpty())
            throw FileActionError(QStringLiteral("Choose a terminal app in the Finder settings."));
    }
    m_context.results.launch({folder}, QUrl::fromLocalFile(application));
}
