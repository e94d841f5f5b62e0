#pragma once

#include "shell/kit/Color.h"

#include <QWidget>

// A system symbol at a font size in points, in one palette colour, centred in its frame.
class SymbolIcon : public QWidget {
    Q_OBJECT

public:
    SymbolIcon(const QString& symbol, double points, const Color::Adaptive& color, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColor(const Color::Adaptive& color, double opacity = 1);
    QColor color() const { return m_color.resolved(m_opacity); }
    // A frame larger than the symbol (the symbol stays centred in it).
    void setFrame(const QSize& frame);

    // The square a symbol of this font size is drawn in.
    static double side(double points) { return points * glyphScale; }
    // A symbol's glyph runs a little beyond the font size it is set in.
    static constexpr double glyphScale = 1.2;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_points;
    Color::Adaptive m_color;
    double m_opacity = 1;
};
