#pragma once

#include <QProxyStyle>

class QStyleOptionMenuItem;
class QStyleOptionSlider;

// Fusion, with parts drawn as the Mac draws them: menus show an item that is on with a check mark in
// a column of its own, left of the item's symbol (where Fusion would draw the symbol on a sunken
// frame); scroll bars are a rounded thumb in the text colour over the view's own background, without
// arrow buttons; every horizontal slider is a thin track filled in the accent up to one round light
// knob; check boxes are rounded boxes whose frame shows in light and dark, filled with the accent
// when on. No text underlines a mnemonic, as the Mac has none.
class ApplicationStyle : public QProxyStyle {
    Q_OBJECT

public:
    ApplicationStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // The menu bar's overflow button shows our chevron: Fusion's is a picture file, and reading
    // the first picture loads every image format's plug-in before the window's first frame.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The check column: its inset from the item's left edge (as Fusion insets its own column) and
    // its width, in logical pixels.
    static constexpr int checkInset = 4;
    // Check boxes: the corner radius and the opacity of the text colour of an empty box's frame.
    static constexpr double checkRadius = 3.5;
    static constexpr double checkFrameOpacity = 0.45;
    // Sliders: the knob's side and its inset in its rectangle, the track's thickness.
    static constexpr int knobSide = 16;
    static constexpr double knobInset = 1;
    static constexpr double trackHeight = 4;
    static constexpr int checkColumn = 16;
    // The scroll bar's thumb: its inset from the bar's edges, shortest length, and opacity of the
    // text colour at rest and while held or under the pointer.
    static constexpr int thumbInset = 3;
    static constexpr int thumbMinimum = 24;
    static constexpr double thumbOpacity = 0.32;
    static constexpr double thumbActiveOpacity = 0.5;

private:
    void drawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const;
    // The item as Fusion draws it once the check mark and symbol are left to us: not checkable,
    // without its symbol, with room for both before the text.
    static QStyleOptionMenuItem withoutCheckAndSymbol(const QStyleOptionMenuItem& item);
};
