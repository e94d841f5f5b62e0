/*
 * Fills itself with a translucent shade and reports a left-button release inside its bounds as a
 * tap.
 */
#include "shell/BackdropView.h"

#include "shell/kit/Color.h"

#include <QMouseEvent>
#include <QPainter>

BackdropView::BackdropView(double opacity, QWidget* parent) : QWidget(parent), m_opacity(opacity) {}

void BackdropView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Color::withOpacity(Color::shade(), m_opacity));
}

void BackdropView::mousePressEvent(QMouseEvent* event)
{
    // Accepting stops the press from passing on to the parent widget.
    event->accept();
}

void BackdropView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the backdrop before release is no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void BackdropView::resizeEvent(QResizeEvent* event)
{
    // A card is centred only if it is already a child here.
    QWidget::resizeEvent(event);
    // Cards on the backdrop stay centred.
    for (QWidget* card : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        card->move((width() - card->width()) / 2, (height() - card->height()) / 2);
}
