/*
 * Turns an errno value, a path and the kind of operation that failed into one English sentence for
 * the user, carried by an exception. The sentence is put together from a verb for the operation
 * and a clause for the errno value. It is also stored as UTF-8 when the error is made, so `what()`
 * only hands out a pointer and cannot fail. A field that changes the wording must therefore be
 * followed by a fresh encoding, as both factories do.
 */
#include "platform/FileError.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace plat {

namespace {

// No default case, so compiler warnings can point out an operation added without a verb; the last
// return serves values outside the enumeration.
QString verb(FileError::Operation operation)
{
    switch (operation) {
    case FileError::Operation::read:
    case FileError::Operation::list:
    case FileError::Operation::metadata:
        return QStringLiteral("opened");
    case FileError::Operation::write:
    case FileError::Operation::create:
        return QStringLiteral("saved");
    case FileError::Operation::move:
        return QStringLiteral("moved");
    case FileError::Operation::copy:
        return QStringLiteral("copied");
    case FileError::Operation::remove:
        return QStringLiteral("removed");
    case FileError::Operation::trash:
        return QStringLiteral("moved to the Trash");
    }
    return QStringLiteral("used");
}

// The clause starts with a space and has no full stop, ready to be appended. Empty means there is
// no wording for the code, and `description` then shows the system's own text in brackets.
QString reason(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral(" because there is no such file");
    case EACCES:
    case EPERM:
        return QStringLiteral(" because you don’t have permission to access it");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral(" because there isn’t enough space");
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral(" because an item with the same name already exists");
    case EROFS:
        return QStringLiteral(" because the volume is read only");
    case ENAMETOOLONG:
        return QStringLiteral(" because its name is too long");
    case EILSEQ:
        return QStringLiteral(" because it isn’t text in the UTF-8 encoding");
    case EFBIG:
        return QStringLiteral(" because it is too large");
    case EISDIR:
        return QStringLiteral(" because it is a folder");
    default:
        return {};
    }
}

} // namespace

// `m_utf8` is declared last, so every field `description()` reads is already initialised here.
FileError::FileError(int code, QString path, Operation operation)
    : m_code(code), m_path(std::move(path)), m_operation(operation), m_utf8(description().toUtf8())
{
}

FileError FileError::locked(QString path, Operation operation, const QString& lockedItem)
{
    FileError error(EPERM, std::move(path), operation);
    error.m_lockedItem = lockedItem;
    // The constructor encoded the permission wording for EPERM, before the locked item was known.
    error.m_utf8 = error.description().toUtf8();
    return error;
}

FileError FileError::originalKept(int code, QString path, QString copy)
{
    FileError error(code, std::move(path), Operation::move);
    error.m_copy = std::move(copy);
    error.m_utf8 = error.description().toUtf8();
    return error;
}

QString FileError::description() const
{
    if (!m_copy.isEmpty()) {
        const QString text = QStringLiteral("Copied to “%1”; the original could not be removed").arg(m_copy);
        const QString because = reason(m_code);
        return because.isEmpty() ? text + QStringLiteral(". (%1)").arg(QString::fromUtf8(::strerrordesc_np(m_code)))
                                 : text + because + QLatin1Char('.');
    }
    // A path ending in a slash has an empty file name; the whole path is shown instead.
    const QString name = QFileInfo(m_path).fileName();
    QString text =
        QStringLiteral("The file “%1” couldn’t be %2").arg(name.isEmpty() ? m_path : name, verb(m_operation));
    if (isLocked()) {
        if (m_lockedItem == m_path)
            return text + QStringLiteral(" because it is locked.");
        const QString folder = QFileInfo(m_lockedItem).fileName();
        return text + QStringLiteral(" because “%1” is locked.").arg(folder.isEmpty() ? m_lockedItem : folder);
    }
    const QString because = reason(m_code);
    if (!because.isEmpty())
        return text + because + QLatin1Char('.');
    return text + QStringLiteral(". (%1)").arg(QString::fromUtf8(::strerrordesc_np(m_code)));
}

} // namespace plat
