// Every symbol the app names is in the symbol table and drawn from a fitting icon, never the
// neutral fallback glyph. Set QUORVA_GALLERY_DIR to keep a sheet of every symbol for a look.

#include "platform/Symbols.h"

#include "app/Pages.h"
#include "setup/PermissionPresentation.h"
#include "shell/PanelTile.h"
#include "shell/ShellFixture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// The symbols views name themselves: buttons, marks, the island's notices, the status menu.
const char* const viewSymbols[] = {
    "accessibility",
    "app.dashed",
    "arrow.clockwise",
    "arrow.right",
    "arrow.up.forward.app",
    "arrow.up.right",
    "bolt.circle",
    "bolt.fill",
    "bolt.horizontal.fill",
    "book.closed",
    "checkmark.circle",
    "checkmark.circle.fill",
    "chevron.down",
    "chevron.left",
    "chevron.left.forwardslash.chevron.right",
    "chevron.right",
    "chevron.up",
    "chevron.up.chevron.down",
    "clock",
    "command",
    "cup.and.saucer.fill",
    "cursorarrow.click.2",
    "doc.badge.plus",
    "doc.on.clipboard",
    "doc.on.doc",
    "ellipsis",
    "ellipsis.circle",
    "exclamationmark.circle.fill",
    "exclamationmark.triangle.fill",
    "externaldrive.badge.checkmark",
    "flame.fill",
    "folder",
    "folder.badge.plus",
    "folder.fill",
    "gearshape",
    "hand.raised.fill",
    "hand.tap",
    "hifispeaker.2",
    "info.circle",
    "keyboard",
    "lock.fill",
    "lock.shield",
    "magnifyingglass",
    "mic.fill",
    "mic.slash.fill",
    "minus.circle",
    "minus.circle.fill",
    "minus.magnifyingglass",
    "moon.zzz.fill",
    "music.note",
    "paperplane",
    "pause.circle",
    "photo",
    "pin",
    "pin.fill",
    "play.fill",
    "plus",
    "plus.circle.fill",
    "plus.magnifyingglass",
    "plus.square",
    "power",
    "rectangle.3.group",
    "rectangle.portrait.on.rectangle.portrait",
    "shield",
    "slider.horizontal.3",
    "sparkles",
    "speaker.fill",
    "speaker.slash.fill",
    "speaker.wave.1.fill",
    "speaker.wave.2",
    "speaker.wave.2.fill",
    "speaker.wave.3.fill",
    "square.and.arrow.up",
    "square.grid.2x2",
    "square.stack.3d.up",
    "star",
    "stop.fill",
    "terminal",
    "text.badge.plus",
    "trash",
    "tray",
    "tray.2",
    "viewfinder",
    "waveform",
    "xmark",
    "xmark.circle.fill",
};

// A symbol drawn at 32 px in black.
QImage drawn(const QString& name)
{
    // The size and format are the same on each call, which lets callers compare two drawings with
    // ==; QImage takes both into account besides the pixels.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill, leftover bytes could count as
    // ink in inked() and make two drawings of one symbol differ.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    plat::Symbols::paint(painter, QRectF(0, 0, 32, 32), name, Qt::black);
    // Painting ends here explicitly, since the painter is still in scope when the return value is
    // formed.
    painter.end();
    return image;
}

// How many pixels an image covers.
int inked(const QImage& image)
{
    // A pixel counts once its alpha passes 64 of 255, so the faint rim that antialiasing leaves is
    // ignored: alpha 64 adds nothing, 65 adds one. Only alpha is read, so the tint plays no part.
    // A null image has no rows and gives 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
    return count;
}

// Adds nothing to the fixture; it names the suite of the one test here that needs a center, while
// the Symbols tests do without.
class SymbolTable : public ShellFixture {};

// Gathers names from the tools, groups, pages, permissions and the viewSymbols array, then puts
// each through the table, the icon and the painted result. A symbol that only a view's code names
// is covered by its entry in viewSymbols alone, so a new one has to be added there.
TEST_F(SymbolTable, EverySymbolTheAppNamesIsDrawnFromAFittingIcon)
{
    startCenter();
    // The item is added before the loop reads center->features(); one added later could not
    // contribute a symbol.
    addCustomItem(QStringLiteral("Open Editor"));
    QStringList names;
    for (const Feature& tool : center->features())
        names << tool.symbol() << PanelTile::controlSymbol(tool);
    for (Group group : Groups::allCases())
        names.append(Groups::symbol(group));
    for (const Pages::Page& page : Pages::withRows())
        names.append(page.symbol);
    for (const char* name : viewSymbols)
        names.append(QString::fromLatin1(name));
    for (const PermissionKey& key : PermissionKey::all())
        names.append(PermissionPresentation::icon(key));
    // An automation key is built from an app's identifier, so the possible keys have no end; a
    // made-up app stands for them.
    names.append(PermissionPresentation::icon(PermissionKey::automation(QStringLiteral("com.example.Other"))));
    // Tools and pages may share a symbol; each name is drawn and reported once.
    names.removeDuplicates();

    // The fallback is obtained by asking for a name the table lacks, in the same size and tint as
    // the symbols below, so that equality means the fallback was drawn.
    const QImage neutral = drawn(QStringLiteral("no.such.symbol"));
    for (const QString& name : names) {
        // The checks below are EXPECTs, so one run reports each failing symbol, and the trace adds
        // its name to the message.
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(plat::Symbols::has(name));
        // The icon resolves to a theme file or one of our glyphs, with pixels at a menu's size.
        const QIcon icon = plat::Symbols::icon(name);
        // A null icon gives an empty pixmap, for which inked() returns 0, so the next check fails
        // too instead of crashing.
        EXPECT_FALSE(icon.isNull());
        EXPECT_GT(inked(icon.pixmap(16, 16).toImage()), 8);
        // Drawn from that icon, not the neutral ring.
        const QImage image = drawn(name);
        EXPECT_GT(inked(image), 12);
        // The ink count alone would not do: the fallback has ink as well.
        EXPECT_FALSE(image == neutral) << "the neutral ring";
    }
}

TEST(Symbols, TheTableListsEachNameOnce)
{
    // A name listed twice would let the later entry hide the earlier one.
    const QStringList names = plat::Symbols::names();
    QSet<QString> seen;
    for (const QString& name : names) {
        // The lookup comes before the insert, or each name would find itself.
        EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " is listed twice";
        seen.insert(name);
    }
}

// Approaches the table from its own side: entries that nothing in the app names are drawn and
// checked too.
TEST(Symbols, EveryEntryOfTheTableDrawsItsIcon)
{
    // A sheet of every symbol with its name, kept for a look when QUORVA_GALLERY_DIR is set.
    const QStringList names = plat::Symbols::names();
    constexpr int cell = 150, row = 44, columns = 6;
    // The row count is rounded up so that a part-filled last row has room: 12 names give 17 / 6 =
    // 2 rows, 13 give 18 / 6 = 3.
    QImage sheet(cell * columns, row * int((names.size() + columns - 1) / columns), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(QFont(painter.font().family(), 7));
    const QImage neutral = drawn(QStringLiteral("no.such.symbol"));
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = drawn(names[i]);
        EXPECT_GT(inked(image), 12) << names[i].toStdString();
        EXPECT_FALSE(image == neutral) << names[i].toStdString();
        // Cells fill from left to right, then down: entry 7 lies in column 1 of row 1, at (150,
        // 44).
        const QPoint at((i % columns) * cell, (i / columns) * row);
        // The icon is centred with 59 px on either side and covers heights 2 to 34 of its cell;
        // the name takes the remaining 10 px of the 44.
        painter.drawImage(at + QPoint((cell - 32) / 2, 2), image);
        painter.drawText(QRect(at.x(), at.y() + 34, cell, 10), Qt::AlignCenter, names[i]);
    }
    painter.end();
    // Only the saving depends on the variable; the checks in the loop have run either way. An
    // empty value counts as unset.
    if (const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        sheet.save(QDir(keep).filePath(QStringLiteral("symbols.png")));
    }
}

TEST(Symbols, AThemeSymbolLooksAsTheThemesOwnIconLoaderDrawsIt)
{
    // Symbols read the theme's files themselves; the pixels must stay those of the theme's icon.
    const std::pair<const char*, const char*> cases[] = {
        {"lock.fill", "system-lock-screen-symbolic"},
        {"magnifyingglass", "system-search-symbolic"},
        {"chevron.right", "go-next-symbolic"},
        {"gearshape", "emblem-system-symbolic"},
    };
    for (const auto& [name, themeName] : cases) {
        SCOPED_TRACE(name);
        const QIcon ours = plat::Symbols::icon(QString::fromLatin1(name));
        const QIcon theirs = QIcon::fromTheme(QString::fromLatin1(themeName));
        // Stops the test if the theme lacks the icon: two null icons would compare equal and prove
        // nothing.
        ASSERT_FALSE(theirs.isNull());
        // Both sides are converted to one format because images of different formats are unequal
        // even when they look alike.
        for (int side : {16, 21, 32})
            EXPECT_EQ(ours.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      theirs.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
                << side << " px";
    }
}

// An unknown name is treated differently by the two calls: icon() returns a null icon, while
// paint() still draws something.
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
    // The tint has red 191 against blue 53. A ring left black would have 0 for both and fail, as
    // would one with the two channels swapped.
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
            // Only opaque pixels are compared, since premultiplied storage rounds the colour of
            // the others: green 200 at alpha 100 is stored as 78 and comes back as about 199.
            if (c.alpha() == 255)
                EXPECT_EQ(c, QColor(0, 200, 0)) << x << "," << y;
        }
}

} // namespace
