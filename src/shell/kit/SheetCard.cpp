/*
 * Paints a rounded card and wraps a content widget in one. The border goes on after the fill,
 * which would otherwise cover it. Each layer saves and restores the painter, so a caller's render
 * hints are left as they were.
 */
#include "shell/kit/SheetCard.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"

#include <QPainter>
#include <QVBoxLayout>

SheetCard::SheetCard(double radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
    followAppearance(this);
}

void SheetCard::paint(QPainter& painter, const QRectF& rect, double radius)
{
    paintFill(painter, rect, radius);
    paintBorder(painter, rect, radius);
}

void SheetCard::paintFill(QPainter& painter, const QRectF& rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ContinuousRect::path(rect, radius), Color::card().resolved());
    painter.restore();
}

void SheetCard::paintBorder(QPainter& painter, const QRectF& rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen border(Color::line().resolved(), borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    painter.strokePath(ContinuousRect::strokeBorder(rect, radius, borderWidth), border);
    painter.restore();
}

void SheetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_radius);
}

// The card is returned without a parent, so the caller has to give it one or delete it. Adding the
// content to the layout makes it a child of the card, and it is destroyed with the card.
SheetCard* sheetCard(QWidget* content, double radius)
{
    auto* card = new SheetCard(radius);
    auto* layout = new QVBoxLayout(card);
    // With no margins the content reaches the card's edge and paints over the border unless it has
    // padding of its own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    return card;
}
