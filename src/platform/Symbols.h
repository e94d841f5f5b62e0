#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// System symbol names ("pin.fill", "lock.fill") drawn as icons of the freedesktop icon theme that
// Debian ships, or as our own glyphs where the theme has nothing fitting, through one table.
// Entries are added as views name new symbols.
namespace plat::Symbols {

// Whether the table knows the name.
bool has(const QString& name);
// Every name in the table, in its order.
QStringList names();
// The symbol as an icon, tinted when `tint` is valid (symbolic icons are one colour); a null icon
// for names not in the table, so callers can fall back to `fallback()`.
QIcon icon(const QString& name, const QColor& tint = QColor());
// The same in `tint`, and in `activeTint` where it is drawn active (a menu's selected row).
QIcon icon(const QString& name, const QColor& tint, const QColor& activeTint);
// A neutral glyph for names the table does not know.
QIcon fallback(const QColor& tint = QColor());
// Draws the symbol, or the neutral glyph for a name the table does not know, as large as fits
// centred in `rect` and in one colour, sharp at the painter's pixel ratio.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& tint);

} // namespace plat::Symbols
