/*
 * Paints the closed field of a combo box and leaves the list and the choosing to QComboBox. It
 * also holds back font changes: changeEvent marks one as pending until a size or the list has been
 * needed, and showPopup delivers it before the list opens. m_sized ends the waiting; it is set by
 * showPopup, and by sizeHint when no field width is given.
 */
#include "shell/kit/PopUpButton.h"

#include "platform/Symbols.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/SymbolIcon.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <utility>

PopUpButton::PopUpButton(QWidget* parent) : QComboBox(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyControlPalette(this);
}

void PopUpButton::setAppearance(std::optional<plat::Appearance::Mode> mode)
{
    // An empty mode goes back to the application's own appearance.
    m_mode = mode;
    update();
}

void PopUpButton::setFieldWidth(int width)
{
    m_fieldWidth = width;
    setFixedWidth(width);
}

QSize PopUpButton::sizeHint() const
{
    // With a field width QComboBox is not asked for its size here, so m_sized stays as it is and a
    // font change can go on waiting.
    if (m_fieldWidth > 0)
        return QSize(m_fieldWidth, fieldHeight);
    m_sized = true;
    return QSize(QComboBox::sizeHint().width(), fieldHeight);
}

void PopUpButton::changeEvent(QEvent* event)
{
    // Before the combo box has a size to forget, only its list needs the font, and the list is
    // made only to be given it: the font waits for the list to show.
    if (event->type() == QEvent::FontChange && !m_sized) {
        m_listFontPending = true;
        // Passes over QComboBox's handler but still runs that of QWidget.
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void PopUpButton::showPopup()
{
    // The exchange clears the flag as it reads it, so a held change is delivered once.
    if (std::exchange(m_listFontPending, false)) {
        QEvent change(QEvent::FontChange);
        QComboBox::changeEvent(&change);
    }
    m_sized = true; // from here on each font change goes to the list at once
    QComboBox::showPopup();
}

void PopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const auto tone = [this](const Color::Adaptive& color) {
        return m_mode ? color.resolve(*m_mode) : color.resolved();
    };
    // The field keeps its height in the middle of a taller widget: at height 30, 3 come off the
    // top and 3 off the bottom.
    const QRectF box = QRectF(rect()).adjusted(0, (height() - fieldHeight) / 2.0, 0, -(height() - fieldHeight) / 2.0);
    painter.fillPath(ContinuousRect::path(box, cornerRadius), tone(fieldFill()));
    QPen border(tone(Color::line()), 1);
    painter.strokePath(ContinuousRect::strokeBorder(box, cornerRadius, 1), border);

    const QColor ink = tone(Color::ink());
    const double chevron = SymbolIcon::side(chevronSize);
    const QRectF chevronBox(box.right() - horizontalPadding - chevron, box.center().y() - chevron / 2, chevron,
                            chevron);
    plat::Symbols::paint(painter, chevronBox, QStringLiteral("chevron.up.chevron.down"), tone(Color::soft()));

    // An index of -1 means no chosen item; the field and chevron are already painted by now.
    if (currentIndex() < 0)
        return;
    double x = box.left() + horizontalPadding;
    const QIcon icon = itemIcon(currentIndex());
    if (!icon.isNull()) {
        const double side = SymbolIcon::side(iconSize);
        icon.paint(&painter, QRectF(x, box.center().y() - side / 2, side, side).toRect());
        x += side + 4;
    }
    const QFontMetricsF metrics(font());
    // The text ends 4 before the chevron: with the chevron at 100 and the text starting at 8, it
    // has 88.
    const double room = chevronBox.left() - 4 - x;
    painter.setPen(ink);
    painter.drawText(QPointF(x, box.center().y() - metrics.height() / 2 + metrics.ascent()),
                     metrics.elidedText(currentText(), Qt::ElideRight, room));
}
