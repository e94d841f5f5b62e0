// Folder trees, flattening and text reading.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace QVFiles {

namespace {

// A folder deeper than this below the selected one is refused, empty or not.
constexpr int maxLevel = 31;
// Bytes shared by all the files of one contents() call, 8,388,608 in total, not an allowance for
// each file.
constexpr qint64 textBudget = 8 * 1024 * 1024;

const QString notLast = QStringLiteral("├── ");
const QString last = QStringLiteral("└── ");
const QString underNotLast = QStringLiteral("│   ");
const QString underLast = QStringLiteral("    ");

[[noreturn]] void treeTooLarge()
{
    path::refuse(QStringLiteral("This folder tree is too large to copy."));
}

// Draws depth-first and hands down the prefix built for the levels above: it grows by four blanks
// inside a last entry and by a bar and three blanks inside any other. `lines` is shared by the
// whole tree() call, so `limit` counts the headings and entries of all selected folders together.
void drawTree(const QUrl& folder, const QString& prefix, int level, int limit, QStringList& lines)
{
    // The selected folder is level 0, so level 31 is still drawn and level 32 is refused.
    if (level > maxLevel || lines.size() >= limit)
        treeTooLarge();
    const QList<QUrl> entries = children(folder, Hidden::skip);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (lines.size() >= limit)
            treeTooLarge();
        const bool isLast = i == entries.size() - 1;
        lines.append(prefix + (isLast ? last : notLast) + path::lastName(path::of(entries[i])));
        if (isDirectory(entries[i]))
            drawTree(entries[i], prefix + (isLast ? underLast : underNotLast), level + 1, limit, lines);
    }
}

// Appends entries depth-first in the order children() lists them. A package is no folder to
// isDirectory(), so it is collected as one item and not entered.
void collect(const QUrl& folder, int level, int limit, QList<QUrl>& collected)
{
    if (level > maxLevel)
        path::refuse(QStringLiteral("This folder tree is too deep."));
    for (const QUrl& entry : children(folder, Hidden::skip)) {
        if (isDirectory(entry))
            collect(entry, level + 1, limit, collected);
        else if (level > 0) // what lies directly in the selected folder is at the top already
            collected.append(entry);
        // Tested after each entry, so exactly `limit` files pass and the first one beyond ends the
        // walk.
        if (collected.size() > limit)
            path::refuse(QStringLiteral("This folder contains too many files to move at once."));
    }
}

} // namespace

QString tree(const QList<QUrl>& folders, int limit)
{
    QStringList lines;
    for (const QUrl& folder : folders) {
        const QString name = path::lastName(path::of(folder));
        lines.append(name.isEmpty() ? QStringLiteral("/") : name);
        drawTree(folder, {}, 0, limit, lines);
    }
    return lines.join(QLatin1Char('\n'));
}

QList<QUrl> flattened(const QUrl& folder, int limit)
{
    QList<QUrl> collected;
    collect(folder, 0, limit, collected);
    return collected;
}

// Joins the texts in the given order with a newline between them. One file that can't be used
// throws, so no partial text is returned.
QString contents(const QList<QUrl>& files)
{
    using plat::Files::ReadStatus;
    qint64 budget = textBudget;
    QStringList texts;
    texts.reserve(files.size());
    for (const QUrl& url : files) {
        file(url);
        const QString filePath = path::of(url);
        const qint64 size = plat::FileMeta::read(filePath).size;
        // Compared with what the earlier files left: after a file of 5 MB, one of 4 MB is refused
        // because 3 MB remain.
        if (size > budget)
            path::refuse(QStringLiteral("Choose text files totaling 8 MB or less."));
        // The file may have grown since: it is read only as far as the budget reaches.
        const plat::Files::ReadResult read = plat::Files::readRegular(filePath, budget);
        switch (read.status) {
        case ReadStatus::ok:
            break;
        case ReadStatus::tooLarge:
            path::refuse(QStringLiteral("Choose text files totaling 8 MB or less."));
        case ReadStatus::notRegular:
            throw plat::FileError(EINVAL, filePath, plat::FileError::Operation::read);
        case ReadStatus::missing:
        case ReadStatus::failed:
            throw plat::FileError(read.error != 0 ? read.error : EIO, filePath, plat::FileError::Operation::read);
        }
        // The larger of the two sizes is charged, so a file that changed between the two calls
        // can't stretch the total.
        budget -= std::max<qint64>(size, read.bytes.size());
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(read.bytes);
        // decode() returns a proxy and the conversion runs when the QString is built from it, so
        // the error state means something only from here on.
        if (decoder.hasError())
            throw plat::FileError(EILSEQ, filePath, plat::FileError::Operation::read);
        texts.append(std::move(text));
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace QVFiles
