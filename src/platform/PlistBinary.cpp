#include "platform/PlistBinary.h"

#include "platform/Plist.h"

#include <QHash>
#include <QStringList>

#include <cstring>
#include <limits>
#include <vector>

namespace plat::PlistBinary {

namespace {

constexpr char header[] = "bplist00";
constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;

// The decoded value may share parts that the file references many times; counted as if each
// reference were a copy, it may still not exceed this (a value costs 16 plus its bytes), so that
// whoever walks or saves it again does not meet a small file that expands without end.
constexpr quint64 maxWeight = quint64(256) * 1024 * 1024;
constexpr quint64 valueWeight = 16;

int widthFor(quint64 value)
{
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

int log2Width(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

void appendBig(QByteArray& out, quint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

void appendDouble(QByteArray& out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendBig(out, bits, 8);
}

// A marker with its count: in the low nibble, or after it as an integer object.
void appendHeader(QByteArray& out, quint8 kind, quint64 count)
{
    if (count < 15) {
        out.append(char(kind | count));
        return;
    }
    out.append(char(kind | 0x0F));
    const int width = widthFor(count);
    out.append(char(0x10 | log2Width(width)));
    appendBig(out, count, width);
}

bool isUnsignedType(int type)
{
    return type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::UInt ||
           type == QMetaType::UShort;
}

class Writer {
public:
    QByteArray write(const QVariant& root)
    {
        flatten(root);
        const int refSize = widthFor(m_nodes.size() - 1);
        QByteArray out(header, headerSize);
        std::vector<quint64> offsets;
        offsets.reserve(m_nodes.size());
        for (const Node& node : m_nodes) {
            offsets.push_back(quint64(out.size()));
            encode(out, node, refSize);
        }
        const auto table = quint64(out.size());
        const int offsetSize = widthFor(table);
        for (quint64 offset : offsets)
            appendBig(out, offset, offsetSize);
        out.append(QByteArray(6, '\0'));
        out.append(char(offsetSize));
        out.append(char(refSize));
        appendBig(out, m_nodes.size(), 8);
        appendBig(out, 0, 8); // the root is the first object
        appendBig(out, table, 8);
        return out;
    }

private:
    struct Node {
        QVariant value;
        std::vector<quint64> refs; // an array's items; a dictionary's keys, then its values
    };

    quint64 flatten(const QVariant& value)
    {
        const quint64 index = m_nodes.size();
        m_nodes.push_back({value, {}});
        const int type = value.typeId();
        std::vector<quint64> refs;
        if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
            for (const QVariant& item : value.toList())
                refs.push_back(flatten(item));
        } else if (type == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            refs.resize(size_t(map.size()) * 2);
            size_t i = 0;
            for (auto it = map.begin(); it != map.end(); ++it, ++i) {
                refs[i] = flatten(QVariant(it.key()));
                refs[size_t(map.size()) + i] = flatten(it.value());
            }
        }
        m_nodes[index].refs = std::move(refs);
        return index;
    }

    void encode(QByteArray& out, const Node& node, int refSize) const
    {
        const QVariant& value = node.value;
        const int type = value.typeId();
        if (type == QMetaType::Bool) {
            out.append(char(value.toBool() ? 0x09 : 0x08));
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            out.append(char(0x23));
            appendDouble(out, value.toDouble());
        } else if (Plist::isNumber(value)) {
            encodeInteger(out, value);
        } else if (type == QMetaType::QString) {
            encodeString(out, value.toString());
        } else if (type == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            appendHeader(out, 0x40, quint64(bytes.size()));
            out.append(bytes);
        } else if (type == QMetaType::QDateTime) {
            out.append(char(0x33));
            appendDouble(out, Plist::referenceSeconds(value.toDateTime()).value_or(0));
        } else {
            const bool dict = type == QMetaType::QVariantMap;
            appendHeader(out, dict ? 0xD0 : 0xA0, dict ? node.refs.size() / 2 : node.refs.size());
            for (quint64 ref : node.refs)
                appendBig(out, ref, refSize);
        }
    }

    static void encodeInteger(QByteArray& out, const QVariant& value)
    {
        if (isUnsignedType(value.typeId()) && value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            // Above the signed range: sixteen bytes, the high half zero.
            out.append(char(0x14));
            appendBig(out, 0, 8);
            appendBig(out, value.toULongLong(), 8);
            return;
        }
        const qint64 number = value.toLongLong();
        const int width = number < 0 ? 8 : widthFor(quint64(number));
        out.append(char(0x10 | log2Width(width)));
        appendBig(out, quint64(number), width);
    }

    static void encodeString(QByteArray& out, const QString& text)
    {
        bool ascii = true;
        for (QChar c : text)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            appendHeader(out, 0x50, quint64(text.size()));
            out.append(text.toLatin1());
            return;
        }
        appendHeader(out, 0x60, quint64(text.size()));
        for (QChar c : text)
            appendBig(out, c.unicode(), 2);
    }

    std::vector<Node> m_nodes;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> read()
    {
        if (m_size < quint64(headerSize + 1 + trailerSize) || std::memcmp(m_data, header, headerSize) != 0)
            return std::nullopt;
        const quint64 trailer = m_size - trailerSize;
        m_offsetSize = m_data[trailer + 6];
        m_refSize = m_data[trailer + 7];
        m_count = big(trailer + 8, 8);
        const quint64 top = big(trailer + 16, 8);
        m_table = big(trailer + 24, 8);
        if (!validWidth(m_offsetSize) || !validWidth(m_refSize) || m_count == 0 || top >= m_count)
            return std::nullopt;
        // Every object takes at least one byte before the table.
        if (m_table < quint64(headerSize) || m_table > trailer || m_count > m_table - headerSize ||
            m_count > (trailer - m_table) / quint64(m_offsetSize))
            return std::nullopt;
        const auto root = object(top, 0);
        if (!root)
            return std::nullopt;
        return root->value;
    }

private:
    struct Parsed {
        QVariant value;
        quint64 weight;
    };

    static bool validWidth(int width) { return width == 1 || width == 2 || width == 4 || width == 8; }

    // Callers check the range first.
    quint64 big(quint64 at, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | m_data[at + quint64(i)];
        return value;
    }

    // Whether `length` bytes from `at` lie in the object area.
    bool fits(quint64 at, quint64 length) const { return at <= m_table && length <= m_table - at; }

    std::optional<quint64> offsetOf(quint64 index) const
    {
        const quint64 offset = big(m_table + index * quint64(m_offsetSize), m_offsetSize);
        if (offset < quint64(headerSize) || offset >= m_table)
            return std::nullopt;
        return offset;
    }

    // The count of a marker and where its contents start.
    std::optional<std::pair<quint64, quint64>> counted(quint64 at, int low) const
    {
        if (low != 0x0F)
            return std::make_pair(quint64(low), at + 1);
        if (!fits(at + 1, 1))
            return std::nullopt;
        const quint8 marker = m_data[at + 1];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return std::nullopt;
        const int width = 1 << (marker & 0x0F);
        if (!fits(at + 2, quint64(width)))
            return std::nullopt;
        return std::make_pair(big(at + 2, width), at + 2 + quint64(width));
    }

    std::optional<Parsed> object(quint64 index, int depth)
    {
        if (auto it = m_done.constFind(index); it != m_done.constEnd())
            return it.value();
        // A reference back to an object still being read nests without end and stops here too.
        if (depth > Plist::maxDepth)
            return std::nullopt;
        const auto offset = offsetOf(index);
        if (!offset)
            return std::nullopt;
        auto parsed = decode(*offset, depth);
        if (!parsed || parsed->weight > maxWeight)
            return std::nullopt;
        m_done.insert(index, *parsed);
        return parsed;
    }

    std::optional<Parsed> decode(quint64 at, int depth)
    {
        const quint8 marker = m_data[at];
        const int low = marker & 0x0F;
        switch (marker >> 4) {
        case 0x0:
            if (low == 0x08 || low == 0x09)
                return Parsed{QVariant(low == 0x09), valueWeight};
            return std::nullopt;
        case 0x1:
            return integer(at, low);
        case 0x2: {
            if (low == 2 && fits(at + 1, 4)) {
                const auto bits = quint32(big(at + 1, 4));
                float number = 0;
                std::memcpy(&number, &bits, sizeof number);
                return Parsed{QVariant(double(number)), valueWeight};
            }
            if (low == 3 && fits(at + 1, 8))
                return Parsed{QVariant(doubleAt(at + 1)), valueWeight};
            return std::nullopt;
        }
        case 0x3: {
            if (low != 3 || !fits(at + 1, 8))
                return std::nullopt;
            const auto date = Plist::dateFromReferenceSeconds(doubleAt(at + 1));
            if (!date)
                return std::nullopt;
            return Parsed{QVariant(*date), valueWeight};
        }
        case 0x4:
        case 0x5:
        case 0x7: {
            const auto count = counted(at, low);
            if (!count || !fits(count->second, count->first))
                return std::nullopt;
            const auto* start = reinterpret_cast<const char*>(m_data + count->second);
            const auto length = qsizetype(count->first);
            const quint64 weight = valueWeight + count->first;
            if (marker >> 4 == 0x4)
                return Parsed{QVariant(QByteArray(start, length)), weight};
            if (marker >> 4 == 0x5)
                return Parsed{QVariant(QString::fromLatin1(start, length)), weight};
            return Parsed{QVariant(QString::fromUtf8(start, length)), weight};
        }
        case 0x6: {
            const auto count = counted(at, low);
            if (!count || count->first > std::numeric_limits<quint64>::max() / 2 ||
                !fits(count->second, count->first * 2))
                return std::nullopt;
            QString text(qsizetype(count->first), Qt::Uninitialized);
            for (quint64 i = 0; i < count->first; ++i)
                text[qsizetype(i)] = QChar(char16_t(big(count->second + 2 * i, 2)));
            return Parsed{QVariant(text), valueWeight + count->first * 2};
        }
        case 0xA:
        case 0xD:
            // Only as deep as a list this program writes, so whatever it reads it can save again.
            if (depth >= Plist::maxDepth)
                return std::nullopt;
            return marker >> 4 == 0xA ? array(at, low, depth) : dictionary(at, low, depth);
        default:
            return std::nullopt; // null, fill, identifiers, sets and anything unknown
        }
    }

    double doubleAt(quint64 at) const
    {
        const quint64 bits = big(at, 8);
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }

    std::optional<Parsed> integer(quint64 at, int low) const
    {
        if (low > 4 || !fits(at + 1, quint64(1) << low))
            return std::nullopt;
        if (low < 3)
            return Parsed{QVariant(qint64(big(at + 1, 1 << low))), valueWeight};
        if (low == 3)
            return Parsed{QVariant(qint64(big(at + 1, 8))), valueWeight};
        const quint64 high = big(at + 1, 8);
        const quint64 value = big(at + 9, 8);
        if (high == 0 && value > quint64(std::numeric_limits<qint64>::max()))
            return Parsed{QVariant(value), valueWeight};
        // Sixteen bytes of a number that eight hold: the high half only extends the sign.
        const quint64 sign = qint64(value) < 0 ? ~quint64(0) : 0;
        if (high != sign)
            return std::nullopt;
        return Parsed{QVariant(qint64(value)), valueWeight};
    }

    // The references of a container: `count` of them from `at`.
    std::optional<std::vector<quint64>> references(quint64 at, quint64 count) const
    {
        if (count > m_table / quint64(m_refSize) || !fits(at, count * quint64(m_refSize)))
            return std::nullopt;
        std::vector<quint64> refs;
        refs.reserve(size_t(count));
        for (quint64 i = 0; i < count; ++i) {
            const quint64 ref = big(at + i * quint64(m_refSize), m_refSize);
            if (ref >= m_count)
                return std::nullopt;
            refs.push_back(ref);
        }
        return refs;
    }

    bool addWeight(quint64& total, quint64 weight) const
    {
        if (weight > maxWeight - total)
            return false;
        total += weight;
        return true;
    }

    std::optional<Parsed> array(quint64 at, int low, int depth)
    {
        const auto count = counted(at, low);
        if (!count)
            return std::nullopt;
        const auto refs = references(count->second, count->first);
        if (!refs)
            return std::nullopt;
        QVariantList list;
        list.reserve(qsizetype(refs->size()));
        quint64 weight = valueWeight;
        for (quint64 ref : *refs) {
            const auto item = object(ref, depth + 1);
            if (!item || !addWeight(weight, item->weight))
                return std::nullopt;
            list.append(item->value);
        }
        return Parsed{QVariant(list), weight};
    }

    std::optional<Parsed> dictionary(quint64 at, int low, int depth)
    {
        const auto count = counted(at, low);
        if (!count || count->first > std::numeric_limits<quint64>::max() / 2)
            return std::nullopt;
        const auto refs = references(count->second, count->first * 2);
        if (!refs)
            return std::nullopt;
        QVariantMap map;
        quint64 weight = valueWeight;
        const size_t pairs = size_t(count->first);
        for (size_t i = 0; i < pairs; ++i) {
            const auto key = object((*refs)[i], depth + 1);
            if (!key || key->value.typeId() != QMetaType::QString)
                return std::nullopt;
            const auto item = object((*refs)[pairs + i], depth + 1);
            if (!item || !addWeight(weight, key->weight) || !addWeight(weight, item->weight))
                return std::nullopt;
            map.insert(key->value.toString(), item->value);
        }
        return Parsed{QVariant(map), weight};
    }

    const uchar* m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_table = 0;
    QHash<quint64, Parsed> m_done;
};

} // namespace

QByteArray write(const QVariant& value)
{
    return Writer().write(value);
}

std::optional<QVariant> read(const QByteArray& bytes)
{
    return Reader(bytes).read();
}

} // namespace plat::PlistBinary
