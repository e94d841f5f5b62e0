/*
 * Writes and reads binary property lists, and works out how large a written value would be without
 * writing it. Writer walks the value twice, first to number the objects and then to emit them,
 * followed by the offset table and the trailer. Reader goes the other way: it checks the trailer,
 * then follows object numbers through the table from the root, checking ranges before it reads an
 * object's contents. The footprint functions repeat Writer's choices of width and encoding, so a
 * change to one must be made in the other.
 */
#include "platform/PlistBinary.h"

#include "platform/Plist.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace plat::PlistBinary {

namespace {

// The array also holds a closing NUL; headerSize leaves it out of what is copied and compared.
constexpr char header[] = "bplist00";
constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;

// The decoded value may share parts that the file references many times; counted as if each
// reference were a copy, it may still not exceed this (a value costs 16 plus its bytes), so that
// whoever walks or saves it again does not meet a small file that expands without end.
constexpr quint64 maxWeight = quint64(256) * 1024 * 1024;
// Charged even for a Bool or an empty string, so a long list of references to one tiny object
// still adds up.
constexpr quint64 valueWeight = 16;

// The fewest bytes, out of 1, 2, 4 and 8, that hold `value` unsigned: 255 takes 1, 256 takes 2 and
// 65536 takes 4.
int widthFor(quint64 value)
{
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

// The low nibble of an integer marker is the exponent of its width: 4 bytes give 2, hence the
// marker 0x12.
int log2Width(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

bool isUnsignedType(int type)
{
    return type == QMetaType::ULongLong || type == QMetaType::ULong || type == QMetaType::UInt ||
           type == QMetaType::UShort;
}

// The bytes being written, appended in place: a setting's file is thousands of small pieces.
class Output {
public:
    explicit Output(qsizetype capacity) : m_bytes(capacity, Qt::Uninitialized) {}

    qsizetype size() const { return m_used; }
    // Room for `count` more bytes at the end, to be filled by the caller.
    char* extend(qsizetype count)
    {
        // At least doubling keeps the cost of many small appends low. Growing may move the buffer,
        // so a pointer from an earlier call is not to be used after the next one.
        if (m_used + count > m_bytes.size())
            m_bytes.resize(std::max(m_used + count, 2 * m_bytes.size()));
        char* at = m_bytes.data() + m_used;
        m_used += count;
        return at;
    }
    void byte(quint8 value) { *extend(1) = char(value); }
    // Most significant byte first, in exactly `width` bytes; higher bits are dropped, so the
    // caller picks a width that fits.
    void big(quint64 value, int width)
    {
        char* at = extend(width);
        for (int i = 0; i < width; ++i)
            at[i] = char((value >> (8 * (width - 1 - i))) & 0xFF);
    }
    void real(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        big(bits, 8);
    }
    // A marker with its count: in the low nibble, or after it as an integer object.
    void header(quint8 kind, quint64 count)
    {
        // A nibble of 15 announces a separate count, so 14 is the largest stored inline. A string
        // of 300 ASCII characters starts 5F 11 01 2C: marker, two-byte integer, 300.
        if (count < 15) {
            byte(quint8(kind | count));
            return;
        }
        byte(kind | 0x0F);
        const int width = widthFor(count);
        byte(quint8(0x10 | log2Width(width)));
        big(count, width);
    }
    // Cuts off the spare room and moves the bytes out, so this is the last call on an Output.
    QByteArray take()
    {
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

private:
    // Its size is the room available; bytes from m_used on are uninitialized.
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// Objects are numbered depth first: a container, then each of its items (a dictionary: each key,
// then that key's value) with everything inside it. A first walk counts every object's subtree, so
// the second can write each container's references before its items, in one pass over the values
// and without copying them.
class Writer {
public:
    // The order is fixed: counting gives the reference width that put needs, and the table can
    // follow only when the objects' offsets are known. The vectors are not cleared, so a Writer
    // serves one call.
    QByteArray write(const QVariant& root)
    {
        count(root);
        // The highest object number is one less than the count, so 256 objects still fit one-byte
        // references.
        m_refSize = widthFor(m_sizes.size() - 1);
        m_offsets.reserve(m_sizes.size());
        std::memcpy(m_out.extend(headerSize), header, headerSize);
        put(root);
        const auto table = quint64(m_out.size());
        // Objects lie before the table, so a width that holds the table's own position holds their
        // offsets too.
        const int offsetSize = widthFor(table);
        for (quint64 offset : m_offsets)
            m_out.big(offset, offsetSize);
        // The trailer is 32 bytes: these six zeros, two width bytes and three eight-byte numbers.
        std::memset(m_out.extend(6), 0, 6);
        m_out.byte(quint8(offsetSize));
        m_out.byte(quint8(m_refSize));
        m_out.big(m_sizes.size(), 8);
        m_out.big(0, 8); // the root is the first object
        m_out.big(table, 8);
        return m_out.take();
    }

private:
    // The objects of `value` and everything inside it, recorded at its number.
    quint64 count(const QVariant& value)
    {
        const size_t index = m_sizes.size();
        // The slot is taken before the items are counted, so the container's number comes before
        // theirs. It is filled in by index at the end, since the vector may be reallocated
        // meanwhile.
        m_sizes.push_back(1);
        quint64 size = 1;
        const int type = value.typeId();
        if (type == QMetaType::QStringList) {
            size += quint64(value.toStringList().size());
            // Each string is a subtree of one object, so the sizes can be added in one go.
            m_sizes.insert(m_sizes.end(), size_t(size - 1), 1);
        } else if (type == QMetaType::QVariantList) {
            for (const QVariant& item : value.toList())
                size += count(item);
        } else if (type == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                m_sizes.push_back(1); // the key
                size += 1 + count(it.value());
            }
        }
        m_sizes[index] = size;
        return size;
    }

    // Has to run just before an object's first byte. The position in m_offsets is the object's
    // number, so calls must come in the order in which count() numbered the objects.
    void begin() { m_offsets.push_back(quint64(m_out.size())); }

    // Appends `value` and then its contents. The object's number is the count of objects begun so
    // far; references to its items are worked out from m_sizes before those items are written.
    void put(const QVariant& value)
    {
        const quint64 index = m_offsets.size();
        begin();
        const int type = value.typeId();
        if (type == QMetaType::Bool) {
            m_out.byte(value.toBool() ? 0x09 : 0x08);
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            m_out.byte(0x23);
            // Floats are widened, so reals take eight bytes whatever their type was. Testing them
            // before isNumber leaves just the integers for the next branch.
            m_out.real(value.toDouble());
        } else if (Plist::isNumber(value)) {
            putInteger(value);
        } else if (type == QMetaType::QString) {
            putString(value.toString());
        } else if (type == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            m_out.header(0x40, quint64(bytes.size()));
            if (!bytes.isEmpty())
                std::memcpy(m_out.extend(bytes.size()), bytes.constData(), size_t(bytes.size()));
        } else if (type == QMetaType::QDateTime) {
            m_out.byte(0x33);
            m_out.real(Plist::referenceSeconds(value.toDateTime()).value_or(0));
        } else if (type == QMetaType::QStringList) {
            const QStringList list = value.toStringList();
            m_out.header(0xA0, quint64(list.size()));
            // Strings contain no further objects, so their numbers simply follow the list's own.
            for (qsizetype i = 0; i < list.size(); ++i)
                m_out.big(index + 1 + quint64(i), m_refSize);
            for (const QString& item : list) {
                begin();
                putString(item);
            }
        } else if (type == QMetaType::QVariantList) {
            const QVariantList list = value.toList();
            m_out.header(0xA0, quint64(list.size()));
            quint64 item = index + 1;
            // Skips each item's whole subtree. For ["a", [1, 2], true] as root, the sizes of the
            // items are 1, 3 and 1, so the references are 1, 2 and 5.
            for (qsizetype i = 0; i < list.size(); ++i, item += m_sizes[item])
                m_out.big(item, m_refSize);
            for (const QVariant& element : list)
                put(element);
        } else {
            // A dictionary: every key's reference, then every value's.
            const QVariantMap map = value.toMap();
            const auto pairs = quint64(map.size());
            m_out.header(0xD0, pairs);
            // Both blocks are reserved at once and filled before anything else is appended,
            // because a later extend could move the buffer under these pointers.
            char* keys = m_out.extend(qsizetype(2 * pairs) * m_refSize);
            char* values = keys + pairs * quint64(m_refSize);
            quint64 key = index + 1;
            // A value's number is its key's plus one, and the next key follows that value's
            // subtree. For {"a": 1, "b": [2]} as root, the keys are 1 and 3 and the values 2 and
            // 4.
            for (quint64 i = 0; i < pairs; ++i, key += 1 + m_sizes[key + 1]) {
                for (int b = 0; b < m_refSize; ++b) {
                    const int shift = 8 * (m_refSize - 1 - b);
                    keys[i * quint64(m_refSize) + quint64(b)] = char((key >> shift) & 0xFF);
                    values[i * quint64(m_refSize) + quint64(b)] = char(((key + 1) >> shift) & 0xFF);
                }
            }
            // Objects go out as key, value, key, value, matching count(), although the references
            // above are grouped.
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                begin();
                putString(it.key());
                put(it.value());
            }
        }
    }

    void putInteger(const QVariant& value)
    {
        if (isUnsignedType(value.typeId()) && value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            // Above the signed range: sixteen bytes, the high half zero.
            m_out.byte(0x14);
            m_out.big(0, 8);
            m_out.big(value.toULongLong(), 8);
            return;
        }
        const qint64 number = value.toLongLong();
        // Negative numbers take all eight bytes because the narrower widths are read as unsigned:
        // a single FF means 255, not -1.
        const int width = number < 0 ? 8 : widthFor(quint64(number));
        m_out.byte(quint8(0x10 | log2Width(width)));
        m_out.big(quint64(number), width);
    }

    // ASCII as one byte a character, anything else as big-endian UTF-16.
    void putString(QStringView text)
    {
        // An empty string counts as ASCII. For UTF-16 the header's count is in code units, not
        // bytes, and surrogates are written as they stand.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        m_out.header(ascii ? 0x50 : 0x60, quint64(text.size()));
        char* out = m_out.extend(text.size() * (ascii ? 1 : 2));
        for (QChar c : text) {
            if (!ascii)
                *out++ = char(c.unicode() >> 8);
            *out++ = char(c.unicode() & 0xFF);
        }
    }

    std::vector<quint64> m_sizes; // each object's subtree, itself included, by number
    // Each object's position in the output, by number; its size is the number the next object
    // gets.
    std::vector<quint64> m_offsets;
    int m_refSize = 1;
    Output m_out{4096};
};

// Decodes objects by number on demand and keeps the finished ones, so an object referenced many
// times is decoded once. A failure at any depth is passed up and ends the whole read. It points
// into the caller's bytes, which must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(quint64(bytes.size()))
    {
    }

    std::optional<QVariant> read()
    {
        // Comes before all else because the trailer is located by counting back from the end; a
        // shorter input would make that subtraction wrap.
        if (m_size < quint64(headerSize + 1 + trailerSize) || std::memcmp(m_data, header, headerSize) != 0)
            return std::nullopt;
        const quint64 trailer = m_size - trailerSize;
        m_offsetSize = m_data[trailer + 6];
        m_refSize = m_data[trailer + 7];
        m_count = big(trailer + 8, 8);
        const quint64 top = big(trailer + 16, 8);
        m_table = big(trailer + 24, 8);
        // The widths are checked first, as later bounds divide by them and a zero must not get
        // that far.
        if (!validWidth(m_offsetSize) || !validWidth(m_refSize) || m_count == 0 || top >= m_count)
            return std::nullopt;
        // Every object takes at least one byte before the table.
        if (m_table < quint64(headerSize) || m_table > trailer || m_count > m_table - headerSize ||
            m_count > (trailer - m_table) / quint64(m_offsetSize))
            return std::nullopt;
        // The checks above place the whole offset table between the objects and the trailer, which
        // object() relies on when looking up a number below m_count.
        const auto root = object(top, 0);
        if (!root)
            return std::nullopt;
        return root->value;
    }

private:
    // A decoded value with its cost as if fully copied out, shared parts counted at each
    // reference.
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

    // `index` must be below m_count, which makes the table read fall in range. The offset must
    // point between header and table, so decode() can read the marker byte at once.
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
        // The long form must be an integer of 1, 2, 4 or 8 bytes. The count itself is not checked
        // against the file; callers do that with the size of their own items.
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
        // Stops single strings and data that are too heavy; containers have already been limited
        // while adding up their items.
        if (!parsed || parsed->weight > maxWeight)
            return std::nullopt;
        // Stored only when complete, so a container that refers to itself does not find itself
        // here and runs into the depth limit instead.
        m_done.insert(index, *parsed);
        return parsed;
    }

    // Chooses by the marker's high nibble; the low nibble is a value, a width or a count,
    // depending on the kind.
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
                // Four-byte reals become doubles, so writing the value again takes eight bytes.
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
            // A NaN, an infinity or a date out of range fails the whole read rather than giving an
            // invalid date.
            const auto date = Plist::dateFromReferenceSeconds(doubleAt(at + 1));
            if (!date)
                return std::nullopt;
            return Parsed{QVariant(*date), valueWeight};
        }
        case 0x4:
        case 0x5:
        case 0x7: {
            // Data, one-byte strings and UTF-8 strings all count bytes, so one range check serves
            // the three.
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
            // The limit comes before the doubling: a count of 2^63 times two would wrap to 0 and
            // pass as fitting.
            if (!count || count->first > std::numeric_limits<quint64>::max() / 2 ||
                !fits(count->second, count->first * 2))
                return std::nullopt;
            QString text(qsizetype(count->first), Qt::Uninitialized);
            // Each pair of bytes is one code unit, high byte first, taken over without checking
            // surrogates.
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

    // Callers make sure that the eight bytes lie in the object area.
    double doubleAt(quint64 at) const
    {
        const quint64 bits = big(at, 8);
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }

    std::optional<Parsed> integer(quint64 at, int low) const
    {
        // The low nibble is an exponent, so 0 to 4 stand for 1 to 16 bytes.
        if (low > 4 || !fits(at + 1, quint64(1) << low))
            return std::nullopt;
        // Widths below eight bytes are unsigned: FF gives 255. Eight bytes are taken as signed.
        if (low < 3)
            return Parsed{QVariant(qint64(big(at + 1, 1 << low))), valueWeight};
        if (low == 3)
            return Parsed{QVariant(qint64(big(at + 1, 8))), valueWeight};
        const quint64 high = big(at + 1, 8);
        const quint64 value = big(at + 9, 8);
        // The counterpart of putInteger's sixteen-byte form: just numbers above the signed range
        // come back as quint64.
        if (high == 0 && value > quint64(std::numeric_limits<qint64>::max()))
            return Parsed{QVariant(value), valueWeight};
        // Sixteen bytes of a number that eight hold: the high half only extends the sign.
        const quint64 sign = qint64(value) < 0 ? ~quint64(0) : 0;
        // For -1 the high half must be all ones, for 5 all zeros; anything else needs more than 64
        // bits and is refused.
        if (high != sign)
            return std::nullopt;
        return Parsed{QVariant(qint64(value)), valueWeight};
    }

    // The references of a container: `count` of them from `at`.
    std::optional<std::vector<quint64>> references(quint64 at, quint64 count) const
    {
        // The first test keeps the multiplication from wrapping, and the second bounds the
        // reservation below by the size of the file.
        if (count > m_table / quint64(m_refSize) || !fits(at, count * quint64(m_refSize)))
            return std::nullopt;
        std::vector<quint64> refs;
        refs.reserve(size_t(count));
        for (quint64 i = 0; i < count; ++i) {
            const quint64 ref = big(at + i * quint64(m_refSize), m_refSize);
            // Checking each number here is what lets offsetOf read the table without a check of
            // its own.
            if (ref >= m_count)
                return std::nullopt;
            refs.push_back(ref);
        }
        return refs;
    }

    // Keeps `total` at or below maxWeight, so the subtraction cannot wrap. Take a Bool of weight
    // 16 and lists that each refer twice to the one before: the weights run 48, 112, 240 and so
    // on, and the 24th list is refused although the file has just 25 objects.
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
            // Items are one level deeper than their list, which is how the depth limit comes to
            // apply.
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
        // As with UTF-16 text, the limit comes before the doubling so that it cannot wrap.
        if (!count || count->first > std::numeric_limits<quint64>::max() / 2)
            return std::nullopt;
        // The keys' references come first, then the values', so pair i is found at i and at pairs
        // + i.
        const auto refs = references(count->second, count->first * 2);
        if (!refs)
            return std::nullopt;
        QVariantMap map;
        quint64 weight = valueWeight;
        const size_t pairs = size_t(count->first);
        for (size_t i = 0; i < pairs; ++i) {
            // A key has to be a string of any of the three encodings; another type fails the read.
            const auto key = object((*refs)[i], depth + 1);
            if (!key || key->value.typeId() != QMetaType::QString)
                return std::nullopt;
            const auto item = object((*refs)[pairs + i], depth + 1);
            if (!item || !addWeight(weight, key->weight) || !addWeight(weight, item->weight))
                return std::nullopt;
            // With a repeated key the later value replaces the earlier, though both have been
            // weighed.
            map.insert(key->value.toString(), item->value);
        }
        return Parsed{QVariant(map), weight};
    }

    const uchar* m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    // Where the offset table starts, and so also the end of the object area that fits() tests
    // against.
    quint64 m_table = 0;
    // Finished objects by number, with their weights, so that a shared one is weighed again
    // without being walked again.
    QHash<quint64, Parsed> m_done;
};

} // namespace

// Expects a value that Plist::isValid accepts; a fresh Writer is needed for each call.
QByteArray write(const QVariant& value)
{
    return Writer().write(value);
}

namespace {

// The size of what Output::header writes: 14 needs 1 byte, 15 needs 3 (marker, integer marker,
// count) and 256 needs 4.
quint64 markerBytes(quint64 count)
{
    return count < 15 ? 1 : 2 + quint64(widthFor(count));
}

// Has to make the same choice between ASCII and UTF-16 as Writer::putString.
quint64 stringBytes(QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return markerBytes(quint64(text.size())) + quint64(text.size()) * (ascii ? 1 : 2);
}

} // namespace

// Leaves out the references, whose width depends on the number of objects in the whole file;
// fileSize adds them.
Footprint containerFootprint(quint64 count)
{
    return {1, markerBytes(count)};
}

// Mirrors Writer::put object for object.
Footprint footprint(const QVariant& value)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return {1, 1};
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::QDateTime)
        return {1, 9};
    if (Plist::isNumber(value)) {
        // One marker byte and the sixteen bytes of the unsigned form.
        if (isUnsignedType(type) && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return {1, 17};
        const qint64 number = value.toLongLong();
        return {1, 1 + quint64(number < 0 ? 8 : widthFor(quint64(number)))};
    }
    if (type == QMetaType::QString)
        return {1, stringBytes(value.toString())};
    if (type == QMetaType::QByteArray) {
        const auto size = quint64(value.toByteArray().size());
        return {1, markerBytes(size) + size};
    }
    if (type == QMetaType::QStringList) {
        const QStringList list = value.toStringList();
        Footprint total = containerFootprint(quint64(list.size()));
        for (const QString& item : list)
            total += {1, stringBytes(item)};
        return total;
    }
    if (type == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        Footprint total = containerFootprint(quint64(list.size()));
        for (const QVariant& item : list)
            total += footprint(item);
        return total;
    }
    // Whatever is left is taken as a dictionary, just as in Writer::put.
    const QVariantMap map = value.toMap();
    Footprint total = containerFootprint(quint64(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        total += {1, stringBytes(it.key())};
        total += footprint(it.value());
    }
    return total;
}

// `root` must count at least one object, or the subtraction wraps. For [true, false] it is 3
// objects and 3 bytes: the table starts at 8 + 3 + 2 = 13, and with three one-byte offsets and the
// trailer the file has 48 bytes.
quint64 fileSize(const Footprint& root)
{
    // Every object but the root is referenced once; each has one offset.
    const int refSize = widthFor(root.objects - 1);
    const quint64 table = quint64(headerSize) + root.bytes + (root.objects - 1) * quint64(refSize);
    return table + root.objects * quint64(widthFor(table)) + quint64(trailerSize);
}

std::optional<QVariant> read(const QByteArray& bytes)
{
    return Reader(bytes).read();
}

} // namespace plat::PlistBinary
