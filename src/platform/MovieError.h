#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace plat {

// A movie that could not be read, decoded or written, with the reason for the user.
class MovieError : public std::exception {
public:
    explicit MovieError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace plat
