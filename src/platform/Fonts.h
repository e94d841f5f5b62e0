#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

// The Mac's fonts, named as the Mac names them, for text drawn into images: each stands for a shipped
// face with the same metrics ("Helvetica-Bold" is Liberation Sans Bold, "Menlo" Liberation Mono). The interface's own
// fonts are the design kit's. Any thread may call it.
namespace plat::Fonts {

// The face that stands for the Mac font `name` (a PostScript name), an em `pixels` high. A name
// with no face of its own gets the stand-in for Helvetica, as the Mac falls back to it.
QFont font(const QString& name, int pixels);

// The outlines of `text` set on one line in that face, an em `pixels` high (fractions of a pixel
// allowed), the baseline's start at (0, 0) and y growing downward. Its bounding rectangle is the
// text's glyph-path bounds. Empty when `pixels` is not a positive number.
QPainterPath outline(const QString& name, double pixels, const QString& text);

} // namespace plat::Fonts
