#pragma once

#include "shell/kit/Color.h"

#include <QWidget>

class QTextLayout;

// Text in one font and one palette colour, wrapping onto as many lines as it needs (unless told
// not to), with optional extra space between lines. Clicks pass through to what holds it.
class TextBlock : public QWidget {
    Q_OBJECT

public:
    TextBlock(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const Color::Adaptive& color, double opacity = 1);
    // The colour the text is drawn in now.
    QColor color() const { return m_color.resolved(m_opacity); }
    // Extra space between lines, in points.
    void setLineSpacing(double points);
    double lineSpacing() const { return m_lineSpacing; }
    void setWrapping(bool wraps);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out at `width` and returns the height it takes.
    double layOut(QTextLayout& layout, double width) const;
    void changed();

    QString m_text;
    Color::Adaptive m_color;
    double m_opacity = 1;
    double m_lineSpacing = 0;
    bool m_wraps = true;
};
