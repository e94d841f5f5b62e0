/*
 * Turns packed pairs of dark and light values into colours ready to draw with. Each named pair is
 * built once, on its first use, and holds no resolved colour; the side is picked again at each
 * resolve, so code that keeps the result must ask again after the appearance changes. The helpers
 * at the end scale alpha or flatten one colour onto another.
 */
#include "shell/kit/Color.h"

namespace Color {

namespace {

// Red is the high byte: 0xFF764A gives 255, 118 and 74, each divided by 255. Bits above the lowest
// 24 are ignored.
QColor fromPacked(std::uint32_t value)
{
    return QColor::fromRgbF(float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f,
                            float(value & 0xFF) / 255.0f, 1.0f);
}

} // namespace

QColor Adaptive::resolve(plat::Appearance::Mode mode) const
{
    return fromPacked(mode == plat::Appearance::Mode::dark ? m_dark : m_light);
}

QColor Adaptive::resolved(double opacity) const
{
    return withOpacity(resolve(plat::Appearance::shared().effective()), opacity);
}

Adaptive surface(std::uint32_t dark, std::uint32_t light)
{
    return Adaptive(dark, light);
}

const Adaptive& canvas()
{
    static const Adaptive color = surface(0x18181C, 0xF9F9FB);
    return color;
}

const Adaptive& rail()
{
    static const Adaptive color = surface(0x212126, 0xF0F0F4);
    return color;
}

const Adaptive& card()
{
    static const Adaptive color = surface(0x26262C, 0xFFFFFF);
    return color;
}

const Adaptive& ink()
{
    static const Adaptive color = surface(0xF5F5FA, 0x1C1C24);
    return color;
}

const Adaptive& soft()
{
    static const Adaptive color = surface(0xABAAB5, 0x696975);
    return color;
}

const Adaptive& line()
{
    static const Adaptive color = surface(0x35353D, 0xE6E6EB);
    return color;
}

const Adaptive& tint()
{
    static const Adaptive color = surface(0xFF764A, 0xD84417);
    return color;
}

const Adaptive& locked()
{
    static const Adaptive color = surface(0xFF7779, 0xBF2435);
    return color;
}

const Adaptive& verified()
{
    static const Adaptive color = surface(0x53D7A1, 0x087453);
    return color;
}

const Adaptive& systemRed()
{
    static const Adaptive color = surface(0xFF453A, 0xFF3B30);
    return color;
}

QColor shade()
{
    return QColor(0, 0, 0);
}

QColor ember()
{
    return QColor::fromRgbF(250.0f / 255.0f, 88.0f / 255.0f, 44.0f / 255.0f, 1.0f);
}

QColor islandEmber()
{
    return QColor::fromRgbF(1.0f, 0.55f, 0.2f);
}

QColor withOpacity(QColor color, double opacity)
{
    // Multiplies rather than replaces: a colour already at 0.5, taken at 0.5, ends at 0.25.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor over(const QColor& top, double opacity, const QColor& under)
{
    // White at 0.25 over black gives 0.25 in each channel. The alpha of the lower colour is not
    // read, so it has to be opaque for the result to be right.
    const double a = top.alphaF() * opacity;
    auto mix = [a](double t, double u) { return float(t * a + u * (1.0 - a)); };
    return QColor::fromRgbF(mix(top.redF(), under.redF()), mix(top.greenF(), under.greenF()),
                            mix(top.blueF(), under.blueF()), 1.0f);
}

} // namespace Color
