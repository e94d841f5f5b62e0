#pragma once

#include <QString>

#include <stdexcept>

// A failure of the capture family whose text is the whole message shown to the user, unchanged.
class CaptureError : public std::runtime_error {
public:
    explicit CaptureError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
