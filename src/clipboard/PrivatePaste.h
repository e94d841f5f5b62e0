#pragma once

#include "platform/Sealer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One clipboard import kept in the session history, sealed: the text exists only as an
// AES-GCM box under the session key and is never written anywhere.
struct PrivatePaste {
    // A 12-byte nonce, the ciphertext of the text's UTF-8 and the 16-byte tag.
    QByteArray box;
    QDateTime timestamp;

    bool operator==(const PrivatePaste&) const = default;

    // Texts longer than this are not recorded.
    static constexpr qsizetype maxBytes = 32768;

    // The text sealed under `key`, made now; none when the text is empty, longer than `maxBytes`
    // in UTF-8, looks sensitive, or cannot be sealed.
    static std::optional<PrivatePaste> seal(const QString& text, plat::Sealer& key);
    // The text again; none when it was sealed under another key, is damaged or is no UTF-8.
    std::optional<QString> open(const plat::Sealer& key) const;

    // Whether the text holds what a history must not keep: an address or link, a path, a host or
    // file name, a credential word or a long number.
    static bool looksSensitive(const QString& text);
};
