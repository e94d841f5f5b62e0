/*
 * Turns an XML property list into a QVariant in one forward pass over a QXmlStreamReader.
 * Reader::read checks the outer plist element, then value() walks what is inside, keeping open
 * containers on a stack and sending scalars through leaf() to the converters. They share the
 * stream's position, so each step has to leave it on the end element it finished with. One
 * malformed piece makes the whole read give nullopt; there are no partial results.
 */
#include "platform/PlistXml.h"

#include "platform/Plist.h"

#include <QDate>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <vector>

namespace plat::PlistXml {

namespace {

std::optional<QVariant> integer(const QString& raw)
{
    const QString text = raw.trimmed();
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const qint64 number = hex ? text.mid(2).toLongLong(&ok, 16) : text.toLongLong(&ok, 10);
    if (ok)
        return QVariant(number);
    // Tried when the signed parse fails: 9223372036854775808 is one past the qint64 maximum and
    // becomes a quint64, while 18446744073709551616 fits neither and is refused.
    const quint64 large = hex ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok, 10);
    if (ok)
        return QVariant(large);
    return std::nullopt;
}

std::optional<QVariant> real(const QString& raw)
{
    // Lower-casing lets "NaN" and "Infinity" match in any case; "1E3" still parses, as "1e3".
    const QString text = raw.trimmed().toLower();
    if (text == QLatin1String("nan"))
        return QVariant(std::numeric_limits<double>::quiet_NaN());
    if (text == QLatin1String("inf") || text == QLatin1String("+inf") || text == QLatin1String("infinity") ||
        text == QLatin1String("+infinity"))
        return QVariant(std::numeric_limits<double>::infinity());
    if (text == QLatin1String("-inf") || text == QLatin1String("-infinity"))
        return QVariant(-std::numeric_limits<double>::infinity());
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(number);
}

// "2026-12-17T10:53:28Z", as property lists write dates, with an optional sign on the year and
// an optional fraction of a second.
std::optional<QVariant> date(const QString& raw)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?Z$)"));
    const auto match = form.match(raw.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The pattern checks only digits, so February 30 or second 60 gets this far and is refused
    // here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // Padded and cut to three digits so it counts milliseconds: "5" becomes 500, "123456" becomes
    // 123 (cut, not rounded) and no fraction becomes 0.
    const QString fraction = (match.captured(7) + QStringLiteral("000")).left(3);
    const QDateTime moment = QDateTime(day, time, QTimeZone::utc()).addMSecs(fraction.toInt());
    if (!Plist::referenceSeconds(moment))
        return std::nullopt;
    return QVariant(moment.toLocalTime());
}

std::optional<QVariant> data(const QString& raw)
{
    QByteArray text = raw.toLatin1();
    // Data is often wrapped and indented, and the strict decoding below would refuse those blanks.
    text.replace(' ', "").replace('\t', "").replace('\n', "").replace('\r', "");
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QVariant(*decoded);
}

// An array or dictionary being read.
struct Open {
    // Chooses which member collects the items: the map when true, the list when false.
    bool dictionary = false;
    QVariantList list;
    QVariantMap map;
    std::optional<QString> key; // a dictionary's key waiting for its value
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_xml(bytes) {}

    std::optional<QVariant> read()
    {
        if (!nextElement() || m_xml.name() != QLatin1String("plist"))
            return std::nullopt;
        // An empty plist element stops here, as it has no value to return.
        if (!nextElement())
            return std::nullopt;
        const auto root = value();
        if (!root)
            return std::nullopt;
        // Only the end of the list may follow: no second value, no error.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return std::nullopt;
        }
        // atEnd() is also true after an error, so without this test a list cut off behind its root
        // value would pass.
        if (m_xml.hasError())
            return std::nullopt;
        return root;
    }

private:
    // Moves to the next start element; false at an end element, the end of the text or an error.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isEndElement())
                return false;
            // Stray text between elements stops the walk on a token that is not an end element,
            // which is how value() tells it from a container's end.
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                return false;
        }
        return false;
    }

    // Reads the value whose start element is current, with its arrays and dictionaries, without
    // recursion: the stack holds the open ones.
    std::optional<QVariant> value()
    {
        std::vector<Open> stack;
        for (;;) {
            std::optional<QVariant> done;
            const QStringView name = m_xml.name();
            if (name == QLatin1String("array") || name == QLatin1String("dict")) {
                // Checked before the push, so at most Plist::maxDepth containers are open at once.
                if (int(stack.size()) >= Plist::maxDepth)
                    return std::nullopt;
                stack.push_back({name == QLatin1String("dict"), {}, {}, {}});
            } else if (name == QLatin1String("key")) {
                // A key is accepted only directly inside a dictionary, and not while an earlier
                // key still waits for its value.
                if (stack.empty() || !stack.back().dictionary || stack.back().key)
                    return std::nullopt;
                const QString key = text();
                if (m_xml.hasError())
                    return std::nullopt;
                stack.back().key = key;
            } else {
                done = leaf(name.toString());
                if (!done)
                    return std::nullopt;
            }
            // Close every container that ends here, passing each finished value to its parent.
            for (;;) {
                if (done) {
                    if (stack.empty())
                        return done;
                    Open& parent = stack.back();
                    if (parent.dictionary) {
                        if (!parent.key)
                            return std::nullopt;
                        // A repeated key replaces the earlier value, so the last one wins.
                        parent.map.insert(*parent.key, *done);
                        parent.key.reset();
                    } else {
                        parent.list.append(*done);
                    }
                    done.reset();
                }
                if (nextElement())
                    break;
                // Refuses stray text, a parse error, or a dictionary that ends while a key has no
                // value.
                if (!m_xml.isEndElement() || stack.empty() || stack.back().key)
                    return std::nullopt;
                // The closed container becomes the finished value of the next round. In a
                // dictionary holding key "a" and an empty array, the array's end stores an empty
                // list under "a", then the dictionary's end returns the map.
                Open finished = std::move(stack.back());
                stack.pop_back();
                done = finished.dictionary ? QVariant(finished.map) : QVariant(finished.list);
            }
        }
    }

    // Leaves the stream on the element's end tag. A child element raises a stream error, so
    // callers have to check hasError() before using the text.
    QString text() { return m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement); }

    std::optional<QVariant> leaf(const QString& name)
    {
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const QString inside = text();
            if (m_xml.hasError() || !inside.trimmed().isEmpty())
                return std::nullopt;
            return QVariant(name == QLatin1String("true"));
        }
        const QString inside = text();
        if (m_xml.hasError())
            return std::nullopt;
        // Strings keep their surrounding whitespace; the number and date converters trim theirs.
        if (name == QLatin1String("string"))
            return QVariant(inside);
        if (name == QLatin1String("integer"))
            return integer(inside);
        if (name == QLatin1String("real"))
            return real(inside);
        if (name == QLatin1String("date"))
            return date(inside);
        if (name == QLatin1String("data"))
            return data(inside);
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
};

} // namespace

std::optional<QVariant> read(const QByteArray& bytes)
{
    return Reader(bytes).read();
}

} // namespace plat::PlistXml
