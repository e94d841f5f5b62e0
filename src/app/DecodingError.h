#pragma once

#include <QString>

#include <stdexcept>

// A stored or received record that does not read: malformed JSON, a missing key or a value of the
// wrong type. Its text is the reader's own description, shown unchanged.
class DecodingError : public std::runtime_error {
public:
    explicit DecodingError(const QString& description) : std::runtime_error(description.toStdString()) {}

    QString description() const { return QString::fromUtf8(what()); }

    // The two descriptions a keyed reader gives.
    static DecodingError missing()
    {
        return DecodingError(QStringLiteral("The data couldn’t be read because it is missing."));
    }
    static DecodingError wrongFormat()
    {
        return DecodingError(QStringLiteral("The data couldn’t be read because it isn’t in the correct format."));
    }
};
