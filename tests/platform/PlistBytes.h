#pragma once

// Hand-made property lists for the reader's tests: shapes this program never writes.

#include <QByteArray>
#include <QString>

#include <vector>

namespace plisttest {

inline void appendBigEndian(QByteArray& out, quint64 value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A binary list of the given encoded objects, the first the root, references `refSize` bytes wide.
inline QByteArray binary(const std::vector<QByteArray>& objects, int refSize = 4)
{
    QByteArray out("bplist00");
    std::vector<quint64> offsets;
    offsets.reserve(objects.size());
    for (const QByteArray& object : objects) {
        offsets.push_back(quint64(out.size()));
        out.append(object);
    }
    const auto table = quint64(out.size());
    out.reserve(out.size() + qsizetype(offsets.size()) * 8 + 32);
    for (quint64 offset : offsets)
        appendBigEndian(out, offset, 8);
    out.append(QByteArray(6, '\0'));
    out.append(char(8));
    out.append(char(refSize));
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// An array object (fewer than 15 items) referring to the given objects.
inline QByteArray arrayObject(const std::vector<quint64>& refs, int refSize = 4)
{
    QByteArray out(1, char(0xA0 | refs.size()));
    for (quint64 ref : refs)
        appendBigEndian(out, ref, refSize);
    return out;
}

// `depth` arrays, each holding the next; the innermost is empty.
inline QByteArray binaryNesting(int depth)
{
    QByteArray out("bplist00");
    out.reserve(8 + depth * 13 + 32);
    for (int i = 0; i < depth - 1; ++i) {
        out.append(char(0xA1));
        appendBigEndian(out, quint64(i + 1), 4);
    }
    out.append(char(0xA0));
    const auto table = quint64(out.size());
    for (int i = 0; i < depth; ++i)
        appendBigEndian(out, quint64(8 + 5 * i), 8);
    out.append(QByteArray(6, '\0'));
    out.append(char(8));
    out.append(char(4));
    appendBigEndian(out, quint64(depth), 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

inline QByteArray xmlDocument(const QByteArray& body)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
           body + "</plist>\n";
}

// `depth` containers opened with `open` and closed with `close`, `middle` in the innermost.
inline QByteArray xmlNesting(const QByteArray& open, const QByteArray& middle, const QByteArray& close, int depth)
{
    return xmlDocument(open.repeated(depth) + middle + close.repeated(depth));
}

} // namespace plisttest
