/*
 * Decides whether a clipboard text may be kept, and turns it into a sealed box and back. seal runs
 * its checks before encrypting, and open needs the key that sealed the box. Both report failure as
 * an empty optional, so callers must test the result.
 */
#include "clipboard/PrivatePaste.h"

#include "platform/Clock.h"
#include "platform/Text.h"

#include <QStringDecoder>

namespace {

const QString sensitivePattern = QStringLiteral(
    R"((?i)(?:https?|file|ftp|smb):|www\.|\b[\w-]+(?:\.[\w-]+)+\b|@|/|\\|password|secret|token|passphrase|api[_ -]?(?:token|key)|bearer\s|private key|(?:\d[ -]*){6,})");

} // namespace

bool PrivatePaste::looksSensitive(const QString& text)
{
    static const auto pattern = plat::Text::Regex::compile(sensitivePattern);
    // A pattern that does not compile records nothing rather than everything.
    return !pattern || pattern->search(text);
}

std::optional<PrivatePaste> PrivatePaste::seal(const QString& text, plat::Sealer& key)
{
    // The size test comes before the pattern search, so the search runs on at most 32768 bytes of
    // UTF-8.
    if (text.isEmpty() || plat::Text::utf8Size(text) > maxBytes || looksSensitive(text))
        return std::nullopt;
    const auto box = key.seal(text.toUtf8());
    if (!box)
        return std::nullopt;
    return PrivatePaste{*box, plat::Clock::now()};
}

std::optional<QString> PrivatePaste::open(const plat::Sealer& key) const
{
    const auto bytes = key.open(box);
    if (!bytes)
        return std::nullopt;
    // A text that began with a byte-order mark keeps it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*bytes);
    // Malformed UTF-8 would otherwise come back as text with replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
