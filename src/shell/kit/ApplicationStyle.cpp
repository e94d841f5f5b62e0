/*
 * Draws the application's standard controls by overriding parts of Qt's Fusion style and handing
 * whatever an override does not take to Fusion. Menu rows in menus with checkable items are drawn
 * in two passes, Fusion's and then the check mark and icon. For scroll bars and horizontal sliders
 * the geometry comes from subControlRect, which the painting here and Qt's hit testing both use,
 * so a change there moves what is seen and what can be grabbed together. Menu, scroll bar and
 * check box colours come from the style option's palette and so follow a new palette without any
 * change here.
 */
#include "shell/kit/ApplicationStyle.h"

#include "platform/Symbols.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>

#include <algorithm>

namespace {

// The check mark's stroke, in logical pixels.
constexpr double checkStroke = 1.7;

// Items of a menu with checkable items, but not the rows of a pop-up button's list, which Fusion
// draws without check marks on purpose.
bool takesCheckColumn(const QStyleOptionMenuItem& item, const QWidget* widget)
{
    if (!item.menuHasCheckableItems || qobject_cast<const QComboBox*>(widget))
        return false;
    // Separators and other special items have no check mark or icon to place, so Fusion draws them
    // alone.
    return item.menuItemType == QStyleOptionMenuItem::Normal || item.menuItemType == QStyleOptionMenuItem::SubMenu;
}

QColor inkOf(const QStyleOptionMenuItem& item)
{
    // Disabled is tested before selected, so a disabled item under the highlight keeps its
    // disabled ink.
    if (!(item.state & QStyle::State_Enabled))
        return item.palette.color(QPalette::Disabled, QPalette::Text);
    if (item.state & QStyle::State_Selected)
        return item.palette.color(QPalette::HighlightedText);
    return item.palette.color(QPalette::Text);
}

void drawCheckMark(QPainter& painter, const QRectF& box, const QColor& ink)
{
    // The mark takes the middle 60 percent of the shorter side, so it stays square in a tall or
    // wide box. In a 20 by 20 box at the origin the side is 12, and the stroke runs from (4, 10.6)
    // down to (8.56, 15.04) and up to (16, 4.96).
    const double side = std::min(box.width(), box.height()) * 0.6;
    const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QPainterPath path;
    path.moveTo(mark.left(), mark.top() + side * 0.55);
    path.lineTo(mark.left() + side * 0.38, mark.bottom() - side * 0.08);
    path.lineTo(mark.right(), mark.top() + side * 0.08);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, checkStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace

// The proxy style takes ownership of the Fusion style created here.
ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QStyleOptionMenuItem ApplicationStyle::withoutCheckAndSymbol(const QStyleOptionMenuItem& item)
{
    QStyleOptionMenuItem plain = item;
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    plain.icon = QIcon();
    // Fusion starts the text after the icon column, so widening that column keeps room for the
    // check mark and the icon side by side. The item's own maxIconWidth is that of the whole menu,
    // which keeps the texts of all its rows aligned.
    plain.maxIconWidth = checkColumn + item.maxIconWidth;
    return plain;
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || !takesCheckColumn(*item, widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QStyleOptionMenuItem plain = withoutCheckAndSymbol(*item);
    // Fusion goes first because it fills the row's background and highlight, which would cover a
    // check mark or icon painted earlier.
    QProxyStyle::drawControl(element, &plain, painter, widget);

    const QRect& row = item->rect;
    // Both columns are laid out as if left to right, and visualRect mirrors them within the row
    // for right-to-left menus: in a row 200 wide, a column at 30 that is 20 wide moves to 150.
    const QRect check(row.left() + checkInset, row.top(), checkColumn, row.height());
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked)
        drawCheckMark(*painter, QRectF(visualRect(item->direction, row, check)), inkOf(*item));
    if (!item->icon.isNull()) {
        const int side = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
        // QRect's right() is the last pixel inside the rectangle, hence the 1 to start just after
        // the check column. The column is reserved for unchecked items too, so icons line up down
        // the menu.
        const QRect column(check.right() + 1, row.top(), item->maxIconWidth, row.height());
        QRect target(0, 0, side, side);
        target.moveCenter(visualRect(item->direction, row, column).center());
        const bool enabled = item->state & State_Enabled;
        const QIcon::Mode mode =
            !enabled ? QIcon::Disabled : (item->state & State_Selected ? QIcon::Active : QIcon::Normal);
        item->icon.paint(painter, target, Qt::AlignCenter, mode);
    }
}

QSize ApplicationStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item || !takesCheckColumn(*item, widget))
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // Measured with the same test and the same altered item as in drawControl. If the two
    // differed, the row would be sized without the room its check mark and icon take.
    const QStyleOptionMenuItem plain = withoutCheckAndSymbol(*item);
    return QProxyStyle::sizeFromContents(type, &plain, size, widget);
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Scroll bars and sliders share one option type, so the control has to be checked as well.
    // Vertical sliders go on to Fusion.
    if (control == CC_Slider && bar && bar->orientation == Qt::Horizontal) {
        drawSlider(*bar, painter, widget);
        return;
    }
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The track stays the view's own background; only a bar that can scroll shows a thumb.
    if (bar->maximum <= bar->minimum || !(bar->state & State_Enabled))
        return;
    const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                             .adjusted(thumbInset, thumbInset, -thumbInset, -thumbInset);
    if (thumb.isEmpty())
        return;
    // Only the thumb itself reacts: pointing at or pressing the track beside it leaves the opacity
    // as it was.
    const bool active =
        (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_Sunken | State_MouseOver));
    QColor ink = bar->palette.color(QPalette::WindowText);
    ink.setAlphaF(float(active ? thumbActiveOpacity : thumbOpacity));
    // Half the shorter side gives fully round ends in either orientation: a thumb of 6 by 80 gets
    // a radius of 3.
    const double radius = std::min(thumb.width(), thumb.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawRoundedRect(thumb, radius, radius);
    painter->restore();
}

void ApplicationStyle::drawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const
{
    const QRectF groove = subControlRect(CC_Slider, &slider, SC_SliderGroove, widget);
    const QRectF knob = QRectF(subControlRect(CC_Slider, &slider, SC_SliderHandle, widget))
                            .adjusted(knobInset, knobInset, -knobInset, -knobInset);
    const bool enabled = slider.state & State_Enabled;
    const QPalette& colours = slider.palette;
    // The track gives up half a knob at each end: with a groove 200 wide from 0 and a drawn knob
    // 16 wide, it runs from 8 to 192.
    const QRectF track(groove.left() + knob.width() / 2, groove.center().y() - trackHeight / 2,
                       groove.width() - knob.width(), trackHeight);
    QRectF filled = track;
    // The filled part starts at the track's left end, or its right end in a right-to-left layout,
    // and stops at the knob's centre, where the knob painted later hides its rounded end.
    if (slider.direction == Qt::RightToLeft)
        filled.setLeft(knob.center().x());
    else
        filled.setRight(knob.center().x());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.color(QPalette::Mid));
    painter->drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter->setBrush(enabled ? colours.color(QPalette::Highlight) : colours.color(QPalette::Disabled, QPalette::Mid));
    painter->drawRoundedRect(filled, trackHeight / 2, trackHeight / 2);
    // The knob is the same light disc in light and dark, set off by a hairline and a soft shadow.
    painter->setBrush(QColor(0, 0, 0, 40));
    // The shadow is the knob's own shape moved down a little. It has to be painted before the
    // knob, which then leaves only a thin rim of it showing below.
    painter->drawEllipse(knob.translated(0, 0.75));
    painter->setPen(QPen(QColor(0, 0, 0, 60), 0.75));
    painter->setBrush(enabled ? QColor(Qt::white) : QColor(225, 225, 228));
    painter->drawEllipse(knob);
    painter->restore();
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A rounded box whose frame shows on either appearance; when on, filled with the accent.
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = option->state & State_Enabled;
    // A partly checked box counts as on for the fill; the two states differ only in the mark drawn
    // over it further down.
    const bool on = option->state & (State_On | State_NoChange);
    const QPalette& colours = option->palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? colours.color(QPalette::Highlight)
                                  : colours.color(QPalette::Disabled, QPalette::Mid));
    } else {
        QColor frame = colours.color(QPalette::WindowText);
        frame.setAlphaF(float(enabled ? checkFrameOpacity : checkFrameOpacity / 2));
        // The line is centred on the box's edge, which was moved in by half a pixel, so it fills
        // whole pixels and stays inside the option's rectangle: an edge at 0.5 covers 0 to 1.
        painter->setPen(QPen(frame, 1));
        painter->setBrush(colours.color(QPalette::Base));
    }
    painter->drawRoundedRect(box, checkRadius, checkRadius);
    painter->restore();
    if (option->state & State_NoChange) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(colours.color(QPalette::HighlightedText), checkStroke, Qt::SolidLine, Qt::RoundCap));
        // For a box from 0.5 to 15.5 the inset is 4.2, so the dash of the partly checked state
        // runs from 4.7 to 11.3.
        const double inset = box.width() * 0.28;
        painter->drawLine(QPointF(box.left() + inset, box.center().y()),
                          QPointF(box.right() - inset, box.center().y()));
        painter->restore();
    } else if (on) {
        drawCheckMark(*painter, box, colours.color(QPalette::HighlightedText));
    }
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                       const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_Slider && bar && bar->orientation == Qt::Horizontal) {
        // A round knob as tall as the control allows, up to its own size, running along the track.
        const QRect& whole = bar->rect;
        const int side = std::min(knobSide, whole.height());
        if (part == SC_SliderHandle) {
            // The knob's left edge travels the width less one knob, so it stays inside at both
            // ends. With a width of 220, a side of 20 and a range of 0 to 100, position 25 gives
            // 50, or 150 when upsideDown is set.
            const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                      whole.width() - side, bar->upsideDown);
            // QRect's centre rounds towards the top for an even height, which the extra 1 for an
            // even side makes up for: a side of 20 in a height of 30 gives 14 - 10 + 1 = 5,
            // leaving 5 pixels above and below.
            return visualRect(bar->direction, whole,
                              QRect(whole.left() + start, whole.center().y() - side / 2 + 1 - side % 2, side, side));
        }
        if (part == SC_SliderGroove)
            return whole;
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);
    // No arrow buttons: the whole bar is the groove the thumb runs in.
    const QRect& whole = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    // Worked out in 64 bits, since both maximum minus minimum and the page step times the length
    // can exceed an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // The thumb's share of the bar is the page's share of the whole content: a range of 300, a
    // page step of 100 and a length of 200 give 100 * 200 / 400 = 50. Without a range the thumb
    // fills the bar.
    int thumb = range > 0 ? int(qint64(bar->pageStep) * length / (range + bar->pageStep)) : length;
    // The lower bound is itself limited to the length, because std::clamp needs its low bound not
    // to exceed the high one, and a bar can be shorter than thumbMinimum.
    thumb = std::clamp(thumb, std::min(thumbMinimum, length), length);
    // The thumb moves over what it leaves free. In the example that is 150, so position 150 of 0
    // to 300 starts it at 75.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    auto span = [&](int from, int size) {
        return horizontal ? QRect(whole.left() + from, whole.top(), size, whole.height())
                          : QRect(whole.left(), whole.top() + from, whole.width(), size);
    };
    QRect result;
    switch (part) {
    case SC_ScrollBarGroove:
        result = whole;
        break;
    case SC_ScrollBarSlider:
        result = span(start, thumb);
        break;
    case SC_ScrollBarSubPage:
        result = span(0, start);
        break;
    case SC_ScrollBarAddPage:
        // The parts before, under and after the thumb cover the bar without gap or overlap: 75, 50
        // and 75 of the 200.
        result = span(start + thumb, length - start - thumb);
        break;
    default: // the arrow buttons and the first and last positions take no room
        return QRect();
    }
    // Mirrors a horizontal bar for right-to-left layouts. The parts of a vertical bar span its
    // full width, so for them this changes nothing.
    return visualRect(bar->direction, whole, result);
}

int ApplicationStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_SliderThickness:
    case PM_SliderLength:
    case PM_SliderControlThickness:
        // Thickness and handle length are both the knob's side, which keeps the knob round and
        // gives the control room for it at full size.
        return knobSide;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    // No letter of a title is underlined as a shortcut.
    if (hint == SH_UnderlineShortcut)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon ApplicationStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // The button a tool bar shows when its actions do not fit gets a chevron in the widget's
    // button text colour. Without a widget there is no palette to ask, and an invalid colour is
    // passed on.
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return plat::Symbols::icon(QStringLiteral("chevron.right"),
                                   widget ? widget->palette().color(QPalette::ButtonText) : QColor());
    return QProxyStyle::standardIcon(icon, option, widget);
}
