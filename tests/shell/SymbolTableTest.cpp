#include "platform/Symbols.h"

#include "shell/ShellFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// How many pixels a symbol drawn at 32 px, in black, covers.
int inked(const QString& name)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    plat::Symbols::paint(painter, QRectF(0, 0, 32, 32), name, Qt::black);
    painter.end();
    int count = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    return count;
}

class SymbolTable : public ShellFixture {};

TEST_F(SymbolTable, EverySymbolOfTheCatalogueAndThePagesIsDrawnFromTheTable)
{
    startCenter();
    addCustomItem(QStringLiteral("Open Editor"));
    QStringList names;
    for (const Feature& tool : center->features())
        names.append(tool.symbol());
    for (Group group : Groups::allCases())
        names.append(Groups::symbol(group));
    names << "lock.fill"
          << "chevron.right"
          << "keyboard"
          << "pin"
          << "pin.fill"
          << "trash"
          << "folder"
          << "speaker.slash.fill"
          << "cursorarrow.click.2"
          << "command"
          << "hand.raised.fill"
          << "book.closed"
          << "macwindow"
          << "viewfinder"
          << "arrow.up.right"
          << "chevron.up.chevron.down";
    names.removeDuplicates();
    const int glyph = inked(QStringLiteral("no.such.symbol"));
    for (const QString& name : names) {
        EXPECT_TRUE(plat::Symbols::has(name)) << name.toStdString();
        // Drawn from its icon: something, and not the neutral ring.
        EXPECT_FALSE(plat::Symbols::icon(name).isNull()) << name.toStdString();
        const int ink = inked(name);
        EXPECT_GT(ink, 12) << name.toStdString();
    }
    EXPECT_GT(glyph, 12);
}

TEST(Symbols, UnknownNamesGetTheNeutralGlyphInTheirTint)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    plat::Symbols::paint(painter, QRectF(0, 0, 32, 32), QStringLiteral("no.such.symbol"), QColor(0xBF, 0x24, 0x35));
    painter.end();
    EXPECT_FALSE(plat::Symbols::has(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(plat::Symbols::icon(QStringLiteral("no.such.symbol")).isNull());
    // The ring's left edge, in the tint.
    const QColor ring = image.pixelColor(7, 16);
    EXPECT_GT(ring.alpha(), 128);
    EXPECT_GT(ring.red(), ring.blue());
}

TEST(Symbols, ATintColoursTheWholeGlyph)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    plat::Symbols::paint(painter, QRectF(0, 0, 32, 32), QStringLiteral("lock.fill"), QColor(0, 200, 0));
    painter.end();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() == 255)
                EXPECT_EQ(c, QColor(0, 200, 0)) << x << "," << y;
        }
}

} // namespace
