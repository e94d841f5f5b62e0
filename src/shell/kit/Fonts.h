#pragma once

#include <QFont>

// The system fonts of every page: sizes in points, one point drawn as one logical pixel.
namespace Fonts {

enum class Weight { regular, medium, semibold, bold, heavy };

// The system font at `points`, of this weight; `tracking` adds space between letters (negative
// tightens), in points.
QFont system(double points, Weight weight = Weight::regular, double tracking = 0);
// The monospaced system font at `points`, of this weight.
QFont monospaced(double points, Weight weight = Weight::regular);
// The caption font of secondary lines.
QFont caption();
// The headline font of a card's heading.
QFont headline();

// The family drawn for the system font.
QString family();

inline constexpr double captionSize = 10;
inline constexpr double headlineSize = 13;

} // namespace Fonts
