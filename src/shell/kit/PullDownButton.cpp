/*
 * Shows a title and chevron on a field and, when clicked, asks m_menu for a menu and pops it up.
 * The size hint adds up the same padding and chevron size that paintEvent draws with, so the two
 * must change together. No menu is kept between clicks.
 */
#include "shell/kit/PullDownButton.h"

#include "platform/MenuPresenter.h"
#include "platform/Symbols.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <utility>

PullDownButton::PullDownButton(const QString& title, std::function<plat::MenuModel()> menu, QWidget* parent)
    : QAbstractButton(parent), m_menu(std::move(menu))
{
    setText(title);
    setAccessibleName(title);
    setFont(Fonts::system(fontSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    followAppearance(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without one the click does nothing. The corner
        // is mapped from the button's coordinates to the screen's.
        if (m_menu)
            plat::MenuPresenter::popUp(m_menu(), mapToGlobal(rect().bottomLeft()));
    });
}

QSize PullDownButton::sizeHint() const
{
    // A title 50 wide and a chevron 10 wide, say, give 50 + 6 + 10 + 16 = 82.
    const double width = QFontMetricsF(font()).horizontalAdvance(text()) + chevronSpacing +
                         SymbolIcon::side(chevronSize) + 2 * horizontalPadding;
    return QSize(int(std::ceil(width)), fieldHeight);
}

void PullDownButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The disabled fade wins over the pressed one and covers field, title and chevron alike.
    if (!isEnabled())
        painter.setOpacity(0.5);
    else if (isDown())
        painter.setOpacity(0.65);
    // A taller widget keeps the field centred at its own height: at height 32, 4 come off each
    // end.
    const QRectF box = QRectF(rect()).adjusted(0, (height() - fieldHeight) / 2.0, 0, -(height() - fieldHeight) / 2.0);
    painter.fillPath(ContinuousRect::path(box, cornerRadius), fieldFill().resolved());
    painter.strokePath(ContinuousRect::strokeBorder(box, cornerRadius, 1), QPen(Color::line().resolved(), 1));

    const QFontMetricsF metrics(font());
    painter.setPen(Color::ink().resolved());
    painter.setFont(font());
    painter.drawText(
        QPointF(box.left() + horizontalPadding, box.center().y() - metrics.height() / 2 + metrics.ascent()), text());
    const double chevron = SymbolIcon::side(chevronSize);
    // The chevron is placed from the right edge and the title from the left, so extra width opens
    // up between them.
    plat::Symbols::paint(
        painter, QRectF(box.right() - horizontalPadding - chevron, box.center().y() - chevron / 2, chevron, chevron),
        QStringLiteral("chevron.down"), Color::soft().resolved());
}
