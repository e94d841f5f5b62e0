#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// The binary property-list format (version 1.0, "bplist00"), for plat::Plist.
namespace plat::PlistBinary {

// Writes a value that Plist::isValid accepts.
QByteArray write(const QVariant& value);

// What a value adds to a binary property list: its objects, and the bytes they take before the
// tables of references and offsets (a container counts its marker alone; its references are
// counted once for the whole list). Footprints add up: a container's is its own plus its items'.
struct Footprint {
    quint64 objects = 0;
    quint64 bytes = 0;
    Footprint& operator+=(const Footprint& other)
    {
        objects += other.objects;
        bytes += other.bytes;
        return *this;
    }
    Footprint& operator-=(const Footprint& other)
    {
        objects -= other.objects;
        bytes -= other.bytes;
        return *this;
    }
};
// The footprint of a value that Plist::isValid accepts, without writing it.
Footprint footprint(const QVariant& value);
// The footprint of a container's own marker for `count` items.
Footprint containerFootprint(quint64 count);
// The exact size of the file `write` makes of a value with this footprint.
quint64 fileSize(const Footprint& root);

// Reads any bytes safely: bounds, references, nesting, cycles and the size of the decoded value
// are all checked.
std::optional<QVariant> read(const QByteArray& bytes);

} // namespace plat::PlistBinary
