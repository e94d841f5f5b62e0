// Renders the design kit, a card of tool rows and the About page to PNG in light and dark, as a
// user would see them, and checks the surfaces carry the palette's colours. Set
// QUORVA_GALLERY_DIR to also keep the images there for a look.

#include "shell/AboutQuorvantelisView.h"
#include "shell/ShellFixture.h"
#include "shell/ToolRowsView.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Brand.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/TileButton.h"
#include "support/TestEnvironment.h"

#include "input/Chord.h"
#include "platform/Process.h"

#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

using Mode = plat::Appearance::Mode;

// A window background, as the main window draws it.
class Canvas : public QWidget {
public:
    Canvas()
    {
        auto* layout = new QVBoxLayout(this);
        // The margin keeps content 24 in from every edge, so the pixel at (2, 2) that the tests
        // read is bare background.
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->setSpacing(18);
    }
    // The cast holds because the constructor installs a QVBoxLayout; giving the canvas a layout of
    // another type would break it.
    QVBoxLayout* column() { return static_cast<QVBoxLayout*>(layout()); }
    static constexpr int margin = 24;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Resolved at each paint and not kept, so one canvas can be drawn in dark and then in
        // light.
        painter.fillRect(rect(), Color::canvas().resolved());
    }
};

// Sets the parts side by side, each centred on the line. Adding a part to the layout makes the
// holder its parent, so the parts live and die with the holder.
QWidget* row(std::initializer_list<QWidget*> parts, int spacing = 12)
{
    auto* holder = new QWidget();
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, so the parts gather at the left and are not spread across
    // the row.
    layout->addStretch(1);
    return holder;
}

TextBlock* caption(const QString& text)
{
    auto* block = new TextBlock(text, Fonts::caption(), Color::soft());
    // Without wrapping the text stays on one line, however narrow the part above it is.
    block->setWrapping(false);
    return block;
}

TextBlock* heading(const QString& text)
{
    auto* block = new TextBlock(text, Fonts::system(17, Fonts::Weight::semibold, -0.35), Color::ink());
    block->setWrapping(false);
    return block;
}

// A swatch of one palette colour.
class Swatch : public QWidget {
public:
    explicit Swatch(Color::Adaptive color) : m_color(color) { setFixedSize(44, 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_color.resolved());
        painter.setPen(Color::line().resolved());
        // Moving the edges half a pixel inwards puts the one-pixel outline on pixel centres, where
        // it is sharp and not cut off by the widget's bounds: a 44 by 30 swatch outlines 43 by 29.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }

private:
    // Holds the adaptive colour and not a resolved one, so the swatch follows the appearance set
    // when it is painted.
    Color::Adaptive m_color;
};

// Stacks a part over its caption, both centred. The holder becomes the parent of both, so the
// caller has only the returned widget to place.
QWidget* labelled(QWidget* part, const QString& label)
{
    auto* holder = new QWidget();
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(part, 0, Qt::AlignHCenter);
    layout->addWidget(caption(label), 0, Qt::AlignHCenter);
    return holder;
}

// The button's size, the card's corner radius and the card's fixed size all follow the one flag
// and have to change together, or the card would no longer match the button around it.
TileButton* tile(bool compact, const QString& title)
{
    auto* button = new TileButton(compact ? TileButton::Size::compact : TileButton::Size::regular);
    auto* card = new SheetCard(compact ? TileButton::compactRadius : TileButton::regularRadius);
    card->setFixedSize(compact ? 120 : 170, compact ? 44 : 56);
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(14, 0, 14, 0);
    auto* text = new TextBlock(title, Fonts::system(13, Fonts::Weight::medium), Color::ink());
    text->setWrapping(false);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    button->setContent(card);
    return button;
}

// Each test keeps one order: startCenter(), then show() with a finished canvas, then render(),
// which grabs the window and so needs the page to be in it already.
class Gallery : public ShellFixture {
protected:
    // Makes the folder on each call. mkpath() also succeeds when the folder exists, so render()
    // can call this once for every image.
    QString folder() const
    {
        const QString path = testsupport::FreshWorld::home() + QStringLiteral("/gallery");
        QDir().mkpath(path);
        return path;
    }

    // Draws the window in each appearance: the images, dark first.
    std::vector<QImage> render(const QString& name)
    {
        std::vector<QImage> images;
        for (Mode mode : {Mode::dark, Mode::light}) {
            // This changes the shared appearance, and nothing here puts it back: light, set last,
            // is still on when render() returns.
            plat::Appearance::shared().setSystem(mode);
            // Updates queued by the change of appearance run here, before the grab; otherwise the
            // image could still show the mode before.
            QApplication::processEvents();
            QImage image = window->grab().toImage();
            // "kit" gives kit-dark.png and kit-light.png; two tests using the same name in one
            // folder would overwrite each other's images.
            const QString file =
                name + (mode == Mode::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"));
            // An expectation and not an assertion, so a failed save is reported while the other
            // mode is still drawn and both images are returned, which the tests index without a
            // check.
            EXPECT_TRUE(image.save(QDir(folder()).filePath(file)));
            // An unset variable and an empty one both read as an empty string, and neither keeps a
            // copy.
            const QString keep = qEnvironmentVariable("QUORVA_GALLERY_DIR");
            if (!keep.isEmpty()) {
                QDir().mkpath(keep);
                image.save(QDir(keep).filePath(file));
            }
            images.push_back(image);
        }
        return images;
    }

    // Builds the whole page into one canvas, section by section from top to bottom, and returns it
    // with no parent, for the caller to show. The hover events go out last, once the tiles they
    // are meant for are in place.
    QWidget* kit()
    {
        auto* canvas = new Canvas();
        auto* column = canvas->column();

        column->addWidget(heading(QStringLiteral("Palette")));
        // Both modes get the same value, so this swatch should look alike in the two images. It is
        // static because the table below keeps addresses, not copies.
        static const Color::Adaptive ember = Color::surface(0xFA582C, 0xFA582C);
        const std::pair<const char*, const Color::Adaptive*> named[] = {
            {"canvas", &Color::canvas()},     {"rail", &Color::rail()},
            {"card", &Color::card()},         {"ink", &Color::ink()},
            {"soft", &Color::soft()},         {"line", &Color::line()},
            {"tint", &Color::tint()},         {"locked", &Color::locked()},
            {"verified", &Color::verified()}, {"ember", &ember}};
        auto* swatches = new QWidget();
        auto* swatchRow = new QHBoxLayout(swatches);
        swatchRow->setContentsMargins(0, 0, 0, 0);
        for (const auto& [label, color] : named)
            swatchRow->addWidget(labelled(new Swatch(*color), QString::fromUtf8(label)));
        swatchRow->addStretch(1);
        column->addWidget(swatches);

        auto* groups = new QWidget();
        auto* groupGrid = new QGridLayout(groups);
        groupGrid->setContentsMargins(0, 0, 0, 0);
        groupGrid->setHorizontalSpacing(10);
        groupGrid->setVerticalSpacing(8);
        // Counts cells and not lines: with nine to a line, index 8 ends the first, and index 9
        // goes to row 1, column 0.
        int index = 0;
        for (Group group : Groups::allCases()) {
            groupGrid->addWidget(
                labelled(new AccentIcon(Groups::symbol(group), Groups::color(group), 34), Groups::title(group)),
                index / 9, index % 9);
            ++index;
        }
        column->addWidget(groups);

        column->addWidget(heading(QStringLiteral("Buttons")));
        auto* disabledProminent = new SoftButton(QStringLiteral("Disabled"), SoftButton::Emphasis::prominent);
        // A disabled button of each emphasis is shown, since the two may fade in different ways.
        disabledProminent->setEnabled(false);
        auto* disabledPlain = new SoftButton(QStringLiteral("Disabled"));
        disabledPlain->setEnabled(false);
        auto* withSymbol = new SoftButton(QStringLiteral("Show in Finder"));
        withSymbol->setSymbol(QStringLiteral("folder"));
        auto* held = new SoftButton(QStringLiteral("Held"), SoftButton::Emphasis::prominent);
        // Shows the pressed look in a still image, with no mouse button to hold down.
        held->setDown(true);
        column->addWidget(row({new SoftButton(QStringLiteral("Run")), new SoftButton(QStringLiteral("Set up & run…")),
                               new SoftButton(QStringLiteral("Apply"), SoftButton::Emphasis::prominent), held,
                               disabledProminent, disabledPlain, withSymbol}));

        column->addWidget(heading(QStringLiteral("Tiles and cards")));
        // These two are kept by pointer, as they get a hover event at the end; the plain tiles
        // beside them show the resting look to compare with.
        TileButton* hovered = tile(false, QStringLiteral("Hovered tile"));
        TileButton* hoveredCompact = tile(true, QStringLiteral("Compact"));
        column->addWidget(
            row({tile(false, QStringLiteral("Tile")), hovered, tile(true, QStringLiteral("Compact")), hoveredCompact}));
        // The cards differ only in radius. The largest, 22, is below 28, half the card's height,
        // so its corners do not run into each other.
        auto radiusCard = [](double radius) {
            auto* card = new SheetCard(radius);
            card->setFixedSize(92, 56);
            return labelled(card, QStringLiteral("radius %1").arg(radius));
        };
        column->addWidget(row({radiusCard(0), radiusCard(12), radiusCard(16), radiusCard(22)}));

        column->addWidget(heading(QStringLiteral("Marks")));
        auto brand = [](int side) {
            auto* mark = new Brand();
            mark->setFixedSize(side, side);
            return mark;
        };
        // Three times as wide as it is high, to show what the mark does in a box that is not
        // square.
        auto* wide = new Brand();
        wide->setFixedSize(120, 40);
        column->addWidget(
            row({brand(79), brand(48), brand(19), wide,
                 new AccentIcon(QStringLiteral("speaker.slash.fill"), Color::tint(), 38),
                 new AccentIcon(QStringLiteral("hand.raised.fill"), Color::surface(0x49CCB0, 0x008672), 34)}));
        // Takes the height left over, so the sections keep their own heights at the top of a
        // taller window.
        column->addStretch(1);

        // Tiles show their hover look at once under reduced motion.
        plat::Appearance::shared().setReduceMotion(true);
        for (TileButton* target : {hovered, hoveredCompact}) {
            // The same point serves as local, window and global position. The event goes straight
            // to the tile, so the real pointer plays no part.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            // sendEvent() runs the handler before it returns. Both tiles have therefore handled
            // the event while reduced motion is on, and the event may live on the stack.
            QApplication::sendEvent(target, &enter);
        }
        // The setting is shared by the whole process, so it is put back before anything else is
        // drawn or tested.
        plat::Appearance::shared().setReduceMotion(false);
        return canvas;
    }
};

// The pixel at a point of a widget inside the window, in the image of the window.
QColor pixel(const QImage& image, const QWidget* window, const QWidget* widget, QPoint at)
{
    // Widgets count in logical points and the image in device pixels: at a ratio of 2, the point
    // (6, 40) is read at (12, 80).
    return image.pixelColor(widget->mapTo(window, at) * image.devicePixelRatio());
}

TEST_F(Gallery, KitDrawsOnTheCanvasOfEachAppearance)
{
    startCenter();
    show(kit(), 900);
    const auto images = render(QStringLiteral("kit"));
    // The match is exact, and the two modes expect different colours, so a page that ignored the
    // change of appearance would fail one of the two checks.
    EXPECT_EQ(images[0].pixelColor(2, 2), QColor(0x18, 0x18, 0x1C));
    EXPECT_EQ(images[1].pixelColor(2, 2), QColor(0xF9, 0xF9, 0xFB));
}

TEST_F(Gallery, CardOfRowsOfEveryKind)
{
    // The permission and the stored binding are set before startCenter(), so they are in place for
    // whatever is read while the center starts.
    states.insert(PermissionKey::screen(), PermissionState::granted);
    Pref::set("bindings", QByteArray(R"({"tools.awake":{"key":0,"modifiers":2304}})"));
    startCenter();
    // The returned id is needed twice: to pin the item and to ask for its row at the end of the
    // list.
    const QString custom = addCustomItem(QStringLiteral("Open Editor"));
    Pref::set("pinned", QStringList{"tools.awake", custom});
    Pref::set("finder.ext", QStringLiteral("md"));
    Pref::set("tools.awake", true);
    Pref::set("audio.player", QStringLiteral("Music"));
    std::vector<Feature> entries;
    for (const QString& id :
         {QStringLiteral("tools.awake"), QStringLiteral("tools.duration"), QStringLiteral("finder.ext"),
          QStringLiteral("window.redApps"), QStringLiteral("capture.text"), QStringLiteral("window.isolate"),
          QStringLiteral("finder.menu"), QStringLiteral("audio.player"), QStringLiteral("audio.devices"), custom})
        entries.push_back(entry(id));

    auto* canvas = new Canvas();
    auto* card = Dashboard::rows(*center, entries);
    canvas->column()->addWidget(card);
    show(canvas, 820);
    const auto images = render(QStringLiteral("rows"));

    // Beside the first row's icon lies the card's own fill.
    const QPoint inside(6, card->height() / 2);
    // The point lies 6 in from the card's left edge at half its height, well away from the
    // corners. A card that painted nothing would show the canvas there, 0x18181C in dark.
    EXPECT_EQ(pixel(images[0], window.get(), card, inside), QColor(0x26, 0x26, 0x2C));
    EXPECT_EQ(pixel(images[1], window.get(), card, inside), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(images[0].pixelColor(2, 2), QColor(0x18, 0x18, 0x1C));
}

TEST_F(Gallery, AboutPage)
{
    // Set before the page is built, so it can show a fixed version, 1.4 with build 27, whatever
    // program runs the test.
    plat::Process::setInfo(QVariantMap{{"CFBundleShortVersionString", "1.4"}, {"CFBundleVersion", "27"}});
    startCenter();
    auto* canvas = new Canvas();
    canvas->column()->addWidget(new AboutQuorvantelisView(*center));
    show(canvas, 760);
    const auto images = render(QStringLiteral("about"));
    // Only the light canvas is compared; the dark image is still drawn and saved by render().
    EXPECT_EQ(images[1].pixelColor(2, 2), QColor(0xF9, 0xF9, 0xFB));
}

} // namespace
