/*
 * Decodes stored key chords from JSON into a map by id. `decode` first tries a strict scanner for
 * the form the program writes, which gives up at the first thing it does not expect, and then
 * falls back to the general JSON parser. Giving up therefore costs only time, and the scanner must
 * refuse whatever it might read differently from the parser.
 */
#include "input/StoredBindings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace StoredBindings {

namespace {

// A cursor over the bytes of the written form; every method fails rather than guess.
class Scanner {
public:
    explicit Scanner(const QByteArray& bytes) : m_at(bytes.constData()), m_end(m_at + bytes.size()) {}

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }
    bool atEnd() const { return m_at == m_end; }
    // Skips leading space and moves on only on a match; on a mismatch the cursor stays at the
    // unexpected character.
    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    bool peek(char c)
    {
        skipSpace();
        return m_at < m_end && *m_at == c;
    }
    // A string of printable ASCII without escapes.
    std::optional<QLatin1StringView> string()
    {
        if (!take('"'))
            return std::nullopt;
        const char* start = m_at;
        while (m_at < m_end && *m_at != '"') {
            const auto c = static_cast<unsigned char>(*m_at);
            // Escapes and non-ASCII bytes would need decoding, so they are left to the general
            // reader.
            if (c < 0x20 || c >= 0x80 || c == '\\')
                return std::nullopt;
            ++m_at;
        }
        if (m_at == m_end)
            return std::nullopt;
        // A view into the scanned bytes, not a copy: the byte array must outlive it.
        const QLatin1StringView text(start, m_at - start);
        ++m_at;
        return text;
    }
    // An unsigned 32-bit number in plain decimal, as JSON allows it (no leading zeros).
    std::optional<std::uint32_t> number()
    {
        skipSpace();
        const char* start = m_at;
        quint64 value = 0;
        // Stopping at 11 digits keeps the sum far inside 64 bits, while the eleventh digit still
        // shows that the number is too long. 4294967295 is accepted; 4294967296 also has ten
        // digits but fails the range check below.
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9' && m_at - start < 11)
            value = value * 10 + quint64(*m_at++ - '0');
        const auto digits = m_at - start;
        if (digits == 0 || digits > 10 || (digits > 1 && *start == '0') || value > 0xFFFFFFFFu)
            return std::nullopt;
        // Refuses "1.5" and "1e3" instead of reading them as 1.
        if (m_at < m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E' || (*m_at >= '0' && *m_at <= '9')))
            return std::nullopt;
        return std::uint32_t(value);
    }

private:
    const char* m_at;
    const char* m_end;
};

std::optional<Chord> chord(Scanner& in)
{
    if (!in.take('{'))
        return std::nullopt;
    std::optional<std::uint32_t> key, modifiers;
    // Accepts the two fields in either order. As a filled slot is refused, two passes mean both
    // are present and the dereferences at the end are valid.
    for (int field = 0; field < 2; ++field) {
        if (field == 1 && !in.take(','))
            return std::nullopt;
        const auto name = in.string();
        if (!name || !in.take(':'))
            return std::nullopt;
        // An unknown name also lands on the modifiers slot here; the check below rejects it before
        // anything is stored.
        auto& slot = *name == QLatin1StringView("key") ? key : modifiers;
        if ((*name != QLatin1StringView("key") && *name != QLatin1StringView("modifiers")) || slot)
            return std::nullopt;
        slot = in.number();
        if (!slot)
            return std::nullopt;
    }
    if (!in.take('}'))
        return std::nullopt;
    return Chord{*key, *modifiers};
}

} // namespace

std::optional<QMap<QString, Chord>> decodeWritten(const QByteArray& json)
{
    Scanner in(json);
    QMap<QString, Chord> chords;
    if (!in.take('{'))
        return std::nullopt;
    if (!in.peek('}')) {
        // After a comma another id must follow, so a trailing comma fails.
        do {
            const auto id = in.string();
            if (!id || !in.take(':'))
                return std::nullopt;
            const auto decoded = chord(in);
            if (!decoded)
                return std::nullopt;
            const QString name(*id);
            // Ids arrive in order as written; any other order, or a repeated id, is left to the general reader.
            if (!chords.isEmpty() && !(chords.lastKey() < name))
                return std::nullopt;
            chords.insert(chords.cend(), name, *decoded);
        } while (in.take(','));
    }
    if (!in.take('}'))
        return std::nullopt;
    in.skipSpace();
    // Text after the closing brace makes the whole input fail.
    if (!in.atEnd())
        return std::nullopt;
    return chords;
}

QMap<QString, Chord> decodeAny(const QByteArray& json)
{
    QMap<QString, Chord> chords;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed JSON, or a top level that is no object, gives an empty map.
    if (!document.isObject())
        return chords;
    const QJsonObject object = document.object();
    // Keys arrive in order, so each insert lands at the end without a search.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (auto chord = Chord::fromJson(it.value()))
            chords.insert(chords.cend(), it.key(), *chord); // one bad entry must not hide the others
    return chords;
}

QMap<QString, Chord> decode(const QByteArray& json)
{
    // Tests whether scanning succeeded, not whether there are chords: "{}" yields an empty map
    // here without a second parse.
    if (auto written = decodeWritten(json))
        return *written;
    return decodeAny(json);
}

} // namespace StoredBindings
