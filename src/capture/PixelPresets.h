#pragma once

#include "capture/PixelStyle.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// The screenshot studio's named frame styles and their stored form: one JSON object whose member
// names are the preset names and whose values are stored styles (`PixelStyle::encode`). Names are
// kept as typed; two names that are canonically equivalent name one preset.
namespace PixelPresets {

using Map = std::map<QString, PixelStyle>;

// Stores `style` under `name`, replacing the preset of an equivalent name (which keeps its
// spelling).
void put(Map& presets, const QString& name, const PixelStyle& style);
// The stored form, compact; none when a style holds a number that JSON cannot (not finite).
std::optional<QByteArray> encode(const Map& presets);

struct Decoded {
    Map presets;
    // Every member was read into `presets` and writing them again keeps all the data held:
    // false when a style carried members of its own, a number that a double holds only
    // approximately, or two names were equivalent.
    bool whole = true;
};
// The presets of the stored form; none when it is no JSON object or any of its values is no
// stored style or one that could not be stored again (a number too large for a double).
std::optional<Decoded> decode(const QByteArray& data);

} // namespace PixelPresets
