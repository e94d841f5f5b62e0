/*
 * Keeps the full text apart from the cut text handed to QLabel, and cuts afresh from the full one
 * whenever the text or the width changes, so widening the view brings the lost middle back.
 */
#include "workflows/ElidedLineView.h"

#include "shell/kit/AppearanceFollower.h"

#include <QFontMetrics>

ElidedLineView::ElidedLineView(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent)
    : QLabel(parent), m_text(text)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followAppearance(this, [this, color] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, color.resolved());
        setPalette(palette);
    });
    elide();
}

void ElidedLineView::setFullText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The size hint is measured from m_text, so the layout must ask for it again.
    updateGeometry();
    elide();
}

QSize ElidedLineView::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text) + 1, metrics.height());
}

QSize ElidedLineView::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the line below its text.
    return QSize(0, QFontMetrics(font()).height());
}

void ElidedLineView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLineView::elide()
{
    setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, std::max(width(), 1)));
}
