// The folder tasks: new text files and folders, templates, moving or copying chosen items here,
// the clipboard saved as a file, the folder in a new Finder window or a terminal, and pasting the
// files held by "Cut files".

#include "finder/FinderModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "clipboard/ClipboardScope.h"
#include "finder/FinderKeys.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/Pasteboard.h"

namespace {

const QString terminalBundle = QStringLiteral("com.apple.Terminal");
// Compared as text with the stored choice, so it must equal the catalogue's wording.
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
    qsizetype start = 0, end = extension.size();
    // " .md. " becomes "md". For ".." the start reaches the end, the second loop does not run, and
    // the empty rest turns into "txt" below.
    while (start < end && trimmedAway(extension[start]))
        ++start;
    while (end > start && trimmedAway(extension[end - 1]))
        --end;
    extension = extension.mid(start, end - start);
    // Whole code points are tested, because a letter outside the basic plane takes two QChars,
    // neither of which is a letter alone. An inner dot is refused: "tar.gz" throws.
    for (const char32_t c : extension.toUcs4())
        if (!(QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c) || c == U'-'))
            throw FileActionError(QStringLiteral("Use a single file extension, such as txt or md."));
    return extension.isEmpty() ? QStringLiteral("txt") : extension;
}

} // namespace

// Tasks that leave the switch by break are finished, so done is called for them at the end; those
// that return have handed done on and must not reach that call. A cancelled name counts as
// finished without a failure.
void FinderModule::perform(FinderTask task, const QUrl& folder, Done done)
{
    try {
        switch (task) {
        case FinderTask::newFile:
        case FinderTask::newFolder:
            createItem(task, folder);
            break;
        case FinderTask::fromTemplate:
        case FinderTask::moveHere:
        case FinderTask::copyHere:
            bringIn(task, folder, done);
            return;
        case FinderTask::pasteFile:
            pasteClipboard(folder);
            break;
        case FinderTask::newWindow:
            openInNewWindow(folder);
            break;
        case FinderTask::terminal:
            openInTerminal(folder);
            break;
        case FinderTask::paste:
            pasteHeld(folder, done);
            return;
        default:
            break;
        }
    } catch (...) {
        done(std::current_exception());
        return;
    }
    done(nullptr);
}

void FinderModule::createItem(FinderTask task, const QUrl& folder)
{
    const bool isFolder = task == FinderTask::newFolder;
    // The extension is read only for files, so an unusable setting does not keep a folder from
    // being made.
    const QString proposed =
        isFolder ? QStringLiteral("Untitled Folder") : QStringLiteral("Untitled.") + newFileExtension();
    const auto entered = input(FinderTasks::title(task), folder.toLocalFile(), proposed, QStringLiteral("Create"));
    if (!entered)
        return;
    const QUrl target = QVFiles::newURL(folder, *entered, {});
    if (isFolder) {
        plat::Files::createFolder(target.toLocalFile());
        created(target, MayOpen::no);
    } else {
        plat::Files::createFile(target.toLocalFile(), {});
        created(target, MayOpen::yes);
    }
}

void FinderModule::bringIn(FinderTask task, const QUrl& folder, const Done& done)
{
    // Only an absolute stored path sets the start folder, and it is checked before the panel
    // opens, so an error in it ends the task without asking. For the other two tasks, or an empty
    // setting, startFolder stays empty.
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
    const QList<QUrl> chosen = choose(message, Choose::yes, Choose::yes, Choose::yes, std::nullopt, startFolder);
    // Only moveHere takes the originals away. Templates are copied, and theirs are the only names
    // whose tokens are expanded.
    const auto operation = task == FinderTask::moveHere ? QVFiles::Operation::move : QVFiles::Operation::copy;
    const auto naming = task == FinderTask::fromTemplate ? QVFiles::Naming::expandTokens : QVFiles::Naming::asIs;
    transfer(chosen, folder, operation, naming, ending(done));
}

void FinderModule::pasteClipboard(const QUrl& folder)
{
    const auto& pasteboard = plat::Pasteboard::general();
    // Noted before the types and contents are read, so that the comparison ahead of writing covers
    // all the reading.
    const qint64 noted = pasteboard.changeCount();
    // The types are judged before any content is fetched.
    if (!ClipboardScope::mayRead(pasteboard.types()))
        throw FileActionError(QStringLiteral("Private, transient and link items are skipped."));

    QByteArray data;
    QString name;
    // An image wins over text. If there is none, or its encoding yields no bytes, the text is
    // used.
    if (const QImage image = pasteboard.image(); !image.isNull())
        data = plat::ImageFile::encode(image, plat::ImageFile::Type::png);
    if (!data.isEmpty()) {
        name = QStringLiteral("Pasted image.png");
    } else {
        const QString text = pasteboard.string();
        if (text.isEmpty())
            throw FileActionError(QStringLiteral("Copy text or an image first."));
        data = text.toUtf8();
        const bool markdown = Pref::defaults().string(FinderKeys::pasteFormat) == markdownFormat;
        name = QStringLiteral("Pasted text.") + (markdown ? QStringLiteral("md") : QStringLiteral("txt"));
    }
    const QUrl target = QVFiles::newURL(folder, name, {});
    // What was read must still be what the user sees on the clipboard.
    if (pasteboard.changeCount() != noted)
        throw FileActionError(QStringLiteral("The clipboard changed. Try again."));
    plat::Files::createFile(target.toLocalFile(), data);
    reveal({target});
}

void FinderModule::openInNewWindow(const QUrl& folder)
{
    // The first script line opens the window and the second brings Finder forward. The path is
    // quoted because it becomes part of the script text.
    script(QStringLiteral("make new Finder window to (POSIX file ") + plat::AppleScript::quoted(folder.toLocalFile()) +
           QStringLiteral(" as alias)\nactivate"));
}

void FinderModule::openInTerminal(const QUrl& folder)
{
    QString application = Pref::defaults().string(FinderKeys::terminal);
    // A stored absolute path is used as it is; anything else, such as an empty setting, falls back
    // to looking up Terminal by its bundle identifier.
    if (!application.startsWith(QLatin1Char('/'))) {
        application = plat::Workspace::shared().urlForApplication(terminalBundle);
        if (application.isEmpty())
            throw FileActionError(QStringLiteral("Choose a terminal app in the Finder settings."));
    }
    launch({folder}, QUrl::fromLocalFile(application));
}

void FinderModule::pasteHeld(const QUrl& folder, const Done& done)
{
    if (heldFiles.isEmpty())
        throw FileActionError(QStringLiteral("Use Cut files from Quorvantelis first."));
    // A copy, since heldFiles may be replaced before the transfer ends. If a and b are being moved
    // and the user cuts c meanwhile, the lists differ and c stays held.
    const QList<QUrl> taken = heldFiles;
    transfer(taken, folder, QVFiles::Operation::move, QVFiles::Naming::asIs,
             [this, taken, done](bool transferred, std::exception_ptr failure) {
                 // A declined move, a failure or a newer cut keeps what is held.
                 if (transferred && !failure && heldFiles == taken)
                     heldFiles.clear();
                 // Called whether or not the held list was cleared, so the task ends in each of
                 // these cases.
                 done(failure);
             });
}
