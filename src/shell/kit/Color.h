#pragma once

#include "platform/Appearance.h"

#include <QColor>

#include <cstdint>

// The palette every page draws with: a fixed accent and colours with one value for dark
// appearances and one for light, resolved from this application's effective appearance at the
// moment they are drawn.
namespace Color {

// A pair of sRGB values packed as 0xRRGGBB, dark first; alpha is always 1.
class Adaptive {
public:
    constexpr Adaptive(std::uint32_t dark, std::uint32_t light) : m_dark(dark), m_light(light) {}

    constexpr std::uint32_t dark() const { return m_dark; }
    constexpr std::uint32_t light() const { return m_light; }

    // The value for an appearance.
    QColor resolve(plat::Appearance::Mode mode) const;
    // The value for this application's appearance now, at an opacity.
    QColor resolved(double opacity = 1.0) const;

    bool operator==(const Adaptive&) const = default;

private:
    std::uint32_t m_dark;
    std::uint32_t m_light;
};

// The adaptive colour of a pair: the dark value first, the light value second.
Adaptive surface(std::uint32_t dark, std::uint32_t light);

const Adaptive& canvas();   // window backgrounds
const Adaptive& rail();     // the sidebar; the quick panel drawn opaque
const Adaptive& card();     // fill of every card
const Adaptive& ink();      // primary text and symbols
const Adaptive& soft();     // secondary text
const Adaptive& line();     // hairlines, dividers, card borders
const Adaptive& tint();     // accent text and symbols
const Adaptive& locked();   // blocked by a missing permission; warnings
const Adaptive& verified(); // granted permissions and successes
// The platform's own red, which a few controls use for conflicts.
const Adaptive& systemRed();

// The fixed accent (#FA582C), the same in every appearance.
QColor ember();
// The notch HUD's warmer accent, drawn on its black surface in every appearance.
QColor islandEmber();
// Black, the same in every appearance: the dimmed backdrop behind a modal card.
QColor shade();

// `color` at an opacity (its own alpha multiplied).
QColor withOpacity(QColor color, double opacity);
// `over` at `opacity` laid on the opaque `under`: the opaque result.
QColor over(const QColor& top, double opacity, const QColor& under);

} // namespace Color
