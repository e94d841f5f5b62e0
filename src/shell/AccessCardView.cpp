/*
 * Lays out a lock icon above a title once, in the constructor, keeps no reference to the intent
 * afterwards, and paints the card's surface behind both.
 */
#include "shell/AccessCardView.h"

#include "app/AccessIntent.h"
#include "shell/kit/AccentIcon.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/TextBlock.h"

#include <QPainter>
#include <QVBoxLayout>

AccessCardView::AccessCardView(const AccessIntent& intent, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accessCard"));
    setAttribute(Qt::WA_NoMousePropagation); // clicks on the card never reach the backdrop
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(15);
    column->addWidget(new AccentIcon(QStringLiteral("lock.shield"), Color::locked(), 56, this), 0, Qt::AlignHCenter);
    // An intent with an empty title falls back to the title of its feature.
    auto* title = new TextBlock(intent.title.isEmpty() ? intent.feature.title : intent.title,
                                Fonts::system(17, Fonts::Weight::bold), Color::ink(), this);
    title->setObjectName(titleName);
    column->addWidget(title);
    // The width has to be fixed before adjustSize(), so that the height is worked out for 390,
    // which leaves 338 for content between the two paddings of 26.
    setFixedWidth(width);
    adjustSize();
}

void AccessCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SheetCard::paint(painter, QRectF(rect()), radius);
}
