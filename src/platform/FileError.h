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

    // The errno value.
    int code() const { return m_code; }
    const QString& path() const { return m_path; }
    Operation operation() const { return m_operation; }
    QString description() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_code;
    QString m_path;
    Operation m_operation;
    QByteArray m_utf8;
};

} // namespace plat
