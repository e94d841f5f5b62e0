// The standard Qt parts of the application (scroll bars, menus, pop-up lists, alerts, open panels,
// the window's menu bar) are drawn in the effective appearance, as the kit's own views are, and
// menus mark an item that is on with a check mark. Set QUORVA_GALLERY_DIR to keep the images.

#include "platform/Appearance.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/ApplicationStyle.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Mode = plat::Appearance::Mode;

void keep(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

plat::MenuModel sampleMenu()
{
    plat::MenuModel menu;
    plat::MenuItem on = plat::MenuItem::make(QStringLiteral("Mouse & Trackpad"), [] {});
    on.symbol = QStringLiteral("computermouse");
    on.checked = true;
    menu.add(on);
    plat::MenuItem plain = plat::MenuItem::make(
        QStringLiteral("Settings…"), [] {}, QStringLiteral(","));
    plain.symbol = QStringLiteral("gearshape");
    menu.add(plain);
    menu.addSeparator();
    menu.add(plat::MenuItem::make(
        QStringLiteral("Redo"), [] {}, QStringLiteral("Z")));
    menu.add(plat::MenuItem::make(
        QStringLiteral("Quit Quorvantelis"), [] {}, QStringLiteral("q")));
    return menu;
}

// A part as drawn: its image, a point of its background, and whether it carries text.
struct Shot {
    QImage image;
    QPoint background;
    bool text = true;
};

struct Part {
    const char* name;
    std::function<Shot()> draw;
};

Shot listOf(QComboBox& box)
{
    box.addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
    box.show();
    box.showPopup();
    QApplication::processEvents();
    const QImage image = box.view()->window()->grab().toImage();
    box.hidePopup();
    return {image, QPoint(image.width() - 6, image.height() - 6)};
}

class ApplicationLook : public ::testing::TestWithParam<Mode> {};

TEST_P(ApplicationLook, EveryStandardPartDrawsInTheAppearance)
{
    plat::Appearance::shared().setSystem(GetParam());
    const bool dark = GetParam() == Mode::dark;
    const std::vector<Part> parts{
        {"scroll-bar",
         [] {
             QScrollBar bar(Qt::Vertical);
             bar.setRange(0, 100);
             bar.setPageStep(10);
             bar.resize(16, 240);
             bar.show();
             QApplication::processEvents();
             return Shot{bar.grab().toImage(), QPoint(8, 200), false};
         }},
        {"menu",
         [] {
             std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(sampleMenu()));
             menu->popup(QPoint(0, 0));
             QApplication::processEvents();
             const QImage image = menu->grab().toImage();
             menu->close();
             return Shot{image, QPoint(image.width() - 6, image.height() / 2)};
         }},
        {"pop-up-button-list",
         [] {
             PopUpButton button;
             return listOf(button);
         }},
        {"combo-box-list",
         [] {
             QComboBox box;
             return listOf(box);
         }},
        {"alert",
         [] {
             QMessageBox box;
             box.setText(QStringLiteral("“Quorvantelis” would like access to Accessibility."));
             box.addButton(QStringLiteral("Allow"), QMessageBox::AcceptRole);
             box.show();
             QApplication::processEvents();
             const QImage image = box.grab().toImage();
             box.close();
             return Shot{image, QPoint(4, image.height() / 2)};
         }},
        {"open-panel",
         [] {
             QTemporaryDir empty;
             QFileDialog dialog(nullptr, QString(), empty.path());
             dialog.setOption(QFileDialog::DontUseNativeDialog, true);
             dialog.resize(600, 400);
             dialog.show();
             QApplication::processEvents();
             const QImage image = dialog.grab().toImage();
             const QWidget* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"))->viewport();
             const QPoint inside = list->mapTo(&dialog, list->rect().center());
             dialog.close();
             return Shot{image, inside};
         }},
        {"menu-bar",
         [] {
             QMainWindow window;
             window.menuBar()->addMenu(QStringLiteral("Edit"));
             window.setCentralWidget(new QWidget);
             window.resize(300, 120);
             window.show();
             QApplication::processEvents();
             const QImage image = window.menuBar()->grab().toImage();
             return Shot{image, QPoint(image.width() - 6, image.height() / 2)};
         }},
    };
    for (const Part& part : parts) {
        const Shot shot = part.draw();
        keep(shot.image, QString::fromLatin1(part.name) + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        const int background = qGray(shot.image.pixel(shot.background));
        if (dark)
            EXPECT_LT(background, 80) << part.name;
        else
            EXPECT_GT(background, 200) << part.name;
        if (!shot.text)
            continue;
        // Its text is drawn in the appearance's ink, light on dark or dark on light.
        int ink = background;
        for (int y = 0; y < shot.image.height(); ++y)
            for (int x = 0; x < shot.image.width(); ++x) {
                const int gray = qGray(shot.image.pixel(x, y));
                ink = dark ? std::max(ink, gray) : std::min(ink, gray);
            }
        EXPECT_GT(std::abs(ink - background), 150) << part.name;
    }
}

// The darkest or lightest opaque pixel of a symbol's pixmap: its ink.
int symbolInk(const QIcon& icon, bool lightest)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    int ink = lightest ? 0 : 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ink = lightest ? std::max(ink, qGray(image.pixel(x, y))) : std::min(ink, qGray(image.pixel(x, y)));
    return ink;
}

TEST(ApplicationLookSwitch, AMenuAlreadyBuiltFollowsTheAppearance)
{
    // The window's menu bar is built once, so its menus must follow a later switch.
    QMainWindow window;
    plat::MenuModel model(QStringLiteral("Edit"));
    plat::MenuItem item = plat::MenuItem::make(QStringLiteral("Settings…"), [] {});
    item.symbol = QStringLiteral("gearshape");
    model.add(item);
    QMenu* menu = plat::MenuPresenter::build(model, &window);
    window.menuBar()->addMenu(menu);
    window.setCentralWidget(new QWidget);
    window.show();
    QApplication::processEvents();
    EXPECT_GT(qGray(window.menuBar()->grab().toImage().pixel(window.width() - 6, 4)), 200);
    EXPECT_LT(symbolInk(menu->actions()[0]->icon(), false), 80);

    plat::Appearance::shared().setSystem(Mode::dark);
    QApplication::processEvents();
    EXPECT_LT(qGray(window.menuBar()->grab().toImage().pixel(window.width() - 6, 4)), 80);
    EXPECT_GT(symbolInk(menu->actions()[0]->icon(), true), 200);
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QImage shown = menu->grab().toImage();
    EXPECT_LT(qGray(shown.pixel(shown.width() - 6, shown.height() / 2)), 80);
    menu->close();
}

// Whether a pixel carries ink (the item's text or symbol colour) rather than the menu's background.
bool inked(const QImage& image, int x, int y, QRgb background)
{
    const QRgb pixel = image.pixel(x, y);
    return std::abs(qGray(pixel) - qGray(background)) > 60;
}

TEST(MenuCheckColumn, AnItemThatIsOnShowsACheckMarkLeftOfItsSymbol)
{
    plat::MenuModel model;
    for (bool on : {true, false}) {
        plat::MenuItem item = plat::MenuItem::make(QStringLiteral("Mouse & Trackpad"), [] {});
        item.symbol = QStringLiteral("computermouse");
        item.checked = on;
        model.add(item);
    }
    std::unique_ptr<QMenu> menu(plat::MenuPresenter::build(model));
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QImage image = menu->grab().toImage();
    keep(image, QStringLiteral("menu-check"));
    // The rows inside, away from the menu's frame, which touches the first row's top and the last's bottom.
    const QRect on = menu->actionGeometry(menu->actions()[0]).adjusted(0, 1, 0, -1);
    const QRect off = menu->actionGeometry(menu->actions()[1]).adjusted(0, 1, 0, -1);
    ASSERT_EQ(on.size(), off.size());
    const QRgb background = image.pixel(off.right() - 2, off.center().y());

    // The two rows differ only in a column at the left edge: the check mark, no frame elsewhere.
    int marked = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (image.pixel(on.left() + x, on.top() + y) != image.pixel(off.left() + x, off.top() + y)) {
                EXPECT_LT(x, ApplicationStyle::checkInset + ApplicationStyle::checkColumn) << x << "," << y;
                marked += inked(image, on.left() + x, on.top() + y, background) ? 1 : 0;
            }
    EXPECT_GT(marked, 6);
    // The item that is off leaves that column empty and draws its symbol right of it.
    const int column = off.left() + ApplicationStyle::checkInset;
    const int symbolColumn = column + ApplicationStyle::checkColumn;
    int inColumn = 0, inSymbol = 0;
    for (int y = off.top(); y <= off.bottom(); ++y) {
        for (int x = column; x < symbolColumn; ++x)
            inColumn += inked(image, x, y, background) ? 1 : 0;
        for (int x = symbolColumn; x < symbolColumn + 20; ++x)
            inSymbol += inked(image, x, y, background) ? 1 : 0;
    }
    EXPECT_EQ(inColumn, 0);
    EXPECT_GT(inSymbol, 12);
}

TEST_P(ApplicationLook, AScrollBarThumbStandsOutFromItsTrack)
{
    plat::Appearance::shared().setSystem(GetParam());
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.setPageStep(50);
    bar.resize(16, 240);
    bar.show();
    QApplication::processEvents();
    const QImage image = bar.grab().toImage();
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.pageStep = bar.pageStep();
    option.sliderPosition = bar.sliderPosition();
    const QRect thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    // No arrow buttons: the thumb starts at the top, a third of the bar long.
    EXPECT_EQ(thumb.top(), 0);
    EXPECT_NEAR(thumb.height(), 80, 1);
    const int thumbGray = qGray(image.pixel(thumb.center()));
    const int trackGray = qGray(image.pixel(8, 200));
    EXPECT_GT(std::abs(thumbGray - trackGray), 40) << thumbGray << " on " << trackGray;
}

// An empty check box shows its frame on either appearance; a ticked one is filled with the accent.
TEST_P(ApplicationLook, ACheckBoxShowsOnItsWindow)
{
    plat::Appearance::shared().setSystem(GetParam());
    QWidget holder;
    auto* empty = new QCheckBox(QStringLiteral("Include the shortcuts"), &holder);
    auto* ticked = new QCheckBox(QStringLiteral("Include the workflows"), &holder);
    ticked->setChecked(true);
    ticked->move(0, 30);
    holder.resize(240, 60);
    holder.show();
    QApplication::processEvents();
    const QImage image = holder.grab().toImage();
    keep(image, QStringLiteral("checkboxes"));
    const int window = qGray(image.pixel(230, 55));
    QStyleOptionButton option;
    option.initFrom(empty);
    const QRect box = empty->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, empty);
    // The frame: the darkest (or, in dark, lightest) pixel along the box's middle row.
    int frame = window;
    for (int x = box.left(); x <= box.right(); ++x) {
        const int gray = qGray(image.pixel(x, box.center().y()));
        if (std::abs(gray - window) > std::abs(frame - window))
            frame = gray;
    }
    EXPECT_GT(std::abs(frame - window), 60) << "frame " << frame << " on " << window;
    const QColor fill = image.pixelColor(box.center() + QPoint(-box.width() / 3, 30 - box.height() / 3));
    const QColor accent = ticked->palette().color(QPalette::Highlight);
    EXPECT_LT(std::abs(fill.red() - accent.red()) + std::abs(fill.green() - accent.green()) +
                  std::abs(fill.blue() - accent.blue()),
              30)
        << fill.name().toStdString() << " for " << accent.name().toStdString();
}

// Every horizontal slider, whatever its height, has the same round knob over a track filled up to it.
TEST_P(ApplicationLook, SlidersShareOneRoundKnob)
{
    plat::Appearance::shared().setSystem(GetParam());
    std::vector<int> sides;
    for (int height : {16, 24, 40}) {
        QSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.resize(200, height);
        slider.show();
        QApplication::processEvents();
        const QImage image = slider.grab().toImage();
        keep(image, QStringLiteral("slider-%1").arg(height));
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 100;
        option.sliderPosition = 50;
        const QRect knob = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
        sides.push_back(knob.width());
        EXPECT_EQ(knob.width(), knob.height());
        EXPECT_NEAR(knob.center().x(), 100, 2) << "half way";
        // Light at its centre, the background at its corner: a disc, not a square.
        EXPECT_GT(qGray(image.pixel(knob.center())), 200);
        EXPECT_NE(image.pixel(knob.topLeft()), image.pixel(knob.center()));
        // Left of the knob the track takes the accent, right of it not.
        const QColor filled = image.pixelColor(40, knob.center().y());
        const QColor empty = image.pixelColor(160, knob.center().y());
        EXPECT_NE(filled, empty);
        EXPECT_GT(filled.red(), filled.blue()) << "the accent";
    }
    EXPECT_EQ(sides, std::vector<int>(3, sides.front()));
}

TEST(Mnemonics, AnAmpersandInAButtonTitleIsTextNotAShortcut)
{
    // The kit's buttons draw their titles themselves; Qt would still make what follows "&" an Alt
    // shortcut.
    SoftButton run(QStringLiteral("Set up & run…"));
    EXPECT_TRUE(run.shortcut().isEmpty());
    QPushButton allow(QStringLiteral("&Allow"));
    EXPECT_TRUE(allow.shortcut().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, ApplicationLook, ::testing::Values(Mode::dark, Mode::light),
                         [](const auto& info) { return info.param == Mode::dark ? "dark" : "light"; });

} // namespace
