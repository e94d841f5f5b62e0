/*
 * Makes laid-out widgets act as one button by letting their mouse events through to it.
 */
#include "shell/kit/ContentButton.h"

#include <QVBoxLayout>

ContentButton::ContentButton(QWidget* parent) : QAbstractButton(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCursor(Qt::PointingHandCursor);
}

void ContentButton::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(content);
    contentChanged();
}

// The base class leaves this pure virtual; the content's widgets do the drawing.
void ContentButton::paintEvent(QPaintEvent*) {}
