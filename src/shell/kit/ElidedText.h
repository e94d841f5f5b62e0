#pragma once

#include "shell/kit/Color.h"

#include <QWidget>

// One line of text in one font and one palette colour that never wraps: when its width is short,
// the text is cut with an ellipsis where told (in the middle, for file names). It asks for its
// whole width and can be narrowed to nothing. Clicks pass through to what holds it.
class ElidedText : public QWidget {
    Q_OBJECT

public:
    ElidedText(const QString& text, const QFont& font, const Color::Adaptive& color,
               Qt::TextElideMode mode = Qt::ElideMiddle, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const Color::Adaptive& color, double opacity = 1);
    QColor color() const { return m_color.resolved(m_opacity); }
    // The text as drawn at the present width.
    QString shown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    Color::Adaptive m_color;
    double m_opacity = 1;
    Qt::TextElideMode m_mode;
};
