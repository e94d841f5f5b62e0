#pragma once

#include <QString>

#include <exception>
#include <optional>

// The one error of every file action. It carries the final message for the user, shown unchanged.
class FileActionError : public std::exception {
public:
    explicit FileActionError(std::optional<QString> errorDescription)
        : m_errorDescription(std::move(errorDescription)), m_utf8(localizedDescription().toUtf8())
    {
    }

    const std::optional<QString>& errorDescription() const { return m_errorDescription; }
    // The message as thrown; a generic sentence only when none was given.
    QString localizedDescription() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    std::optional<QString> m_errorDescription;
    QByteArray m_utf8;
};
