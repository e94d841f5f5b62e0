/*
 * Paints application icons on demand and keeps each finished one for the rest of the run. A
 * request tries the cache, then the table of known bundle ids; a hit puts a white symbol on a tile
 * of the listed colour, a miss puts the name's first letter on a tile coloured from the bundle
 * id's hash. The cache is a plain static without a lock, and pixmaps are painted here, so calls
 * belong on the GUI thread.
 */
#include "platform/AppIcons.h"

#include "platform/Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace plat::AppIcons {

namespace {

struct Look {
    const char* symbol;
    QColor tile;
};

// The apps the simulated Mac comes with, and what their icons show.
const QHash<QString, Look>& looks()
{
    static const QHash<QString, Look> table{
        {QStringLiteral("com.apple.finder"), {"folder.fill", QColor(0x2F, 0x8B, 0xF0)}},
        {QStringLiteral("com.apple.Safari"), {"safari", QColor(0x1C, 0x9B, 0xD8)}},
        {QStringLiteral("com.apple.Music"), {"music.note", QColor(0xF5, 0x3B, 0x57)}},
        {QStringLiteral("com.apple.Notes"), {"note.text", QColor(0xF2, 0xB5, 0x1B)}},
        {QStringLiteral("com.apple.mail"), {"envelope", QColor(0x2D, 0x7C, 0xF6)}},
        {QStringLiteral("com.apple.systemevents"), {"gearshape", QColor(0x6E, 0x6E, 0x73)}},
        {QStringLiteral("com.apple.systempreferences"), {"gearshape", QColor(0x8E, 0x8E, 0x93)}},
        {QStringLiteral("com.apple.podcasts"), {"dot.radiowaves.left.and.right", QColor(0x9B, 0x4D, 0xE0)}},
        {QStringLiteral("com.apple.Terminal"), {"terminal", QColor(0x2B, 0x2B, 0x2E)}},
        {QStringLiteral("com.apple.Preview"), {"photo", QColor(0x3F, 0xA9, 0x6B)}},
    };
    return table;
}

constexpr int side = 128;
constexpr double radius = side * 0.225;
// Multiplies before dividing, to stay in integers: 128 * 58 / 100 is 74, which leaves a margin of
// 27 on each side.
constexpr int glyph = side * 58 / 100;

QPixmap tile(const QColor& colour)
{
    QPixmap pixmap(side, side);
    // A new pixmap's contents are undefined, and the rounded shape leaves the corners unpainted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, colour.lighter(118));
    fill.setColorAt(1, colour);
    painter.fillPath(shape, fill);
    return pixmap;
}

} // namespace

QIcon forApplication(const QString& bundleId, const QString& name)
{
    static QHash<QString, QIcon> made;
    // The name is part of the key because the letter is drawn from it.
    const QString key = bundleId + QLatin1Char('\n') + name;
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;
    QPixmap pixmap;
    if (const auto look = looks().constFind(bundleId); look != looks().constEnd()) {
        pixmap = tile(look->tile);
        QPainter painter(&pixmap);
        const QPixmap symbol = Symbols::icon(QString::fromLatin1(look->symbol), Qt::white).pixmap(glyph, glyph);
        painter.drawPixmap(QRect((side - glyph) / 2, (side - glyph) / 2, glyph, glyph), symbol);
    } else {
        // The remainder is taken while the hash is still unsigned, so the hue stays within 0 to
        // 359.
        pixmap = tile(QColor::fromHsv(int(qHash(bundleId) % 360), 120, 200));
        QPainter painter(&pixmap);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(side / 2);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, name.left(1).toUpper());
    }
    // Each branch's painter has ended with its block, so nothing is still painting on the pixmap
    // when the icon takes it.
    const QIcon icon(pixmap);
    made.insert(key, icon);
    return icon;
}

} // namespace plat::AppIcons
