#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace plat {

// A failure of the file system, with the description the user is shown ("The file “a.txt”
// couldn’t be copied because there isn’t enough space.").
class FileError : public std::exception {
public:
    // What was being done, which words the description uses.
    enum class Operation { read, write, list, metadata, create, move, copy, remove, trash };

    FileError(int code, QString path, Operation operation);
    // The refusal of an item the user locked (`lockedItem`: the item itself or the folder holding it).
    static FileError locked(QString path, Operation operation, const QString& lockedItem);
    // A move across volumes whose copy is whole at `copy` but whose original at `path` could not
    // be removed (`code` says why): both are there.
    static FileError originalKept(int code, QString path, QString copy);

    // The errno value.
    int code() const { return m_code; }
    // Whether the user's lock refused it.
    bool isLocked() const { return !m_lockedItem.isEmpty(); }
    // Where the copy of a move whose original stayed is; empty for every other failure.
    const QString& copiedTo() const { return m_copy; }
    const QString& path() const { return m_path; }
    Operation operation() const { return m_operation; }
    QString description() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_code;
    QString m_path;
    Operation m_operation;
    QString m_lockedItem;
    QString m_copy;
    QByteArray m_utf8;
};

} // namespace plat
