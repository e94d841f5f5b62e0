#pragma once

#include "shell/kit/Color.h"

#include <QAbstractButton>
#include <QMarginsF>
#include <optional>

// A borderless button drawn as its label alone: a leading symbol, a text and a trailing symbol
// (each optional) in one palette colour, with optional padding, a fixed frame and a fill.
class PlainButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PlainButton(QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, double points);
    QString symbol() const { return m_symbol; }
    void setTrailingSymbol(const QString& symbol, double points);
    void setLabelFont(const QFont& font);
    void setColor(const Color::Adaptive& color, double opacity = 1);
    QColor color() const { return m_color.resolved(m_opacity); }
    void setSpacing(double points)
    {
        m_spacing = points;
        updateGeometry();
    }
    void setPadding(const QMarginsF& padding)
    {
        m_padding = padding;
        updateGeometry();
    }
    // A fill behind the label, in a rounded rectangle of this radius.
    void setFill(std::optional<Color::Adaptive> fill, double opacity = 1, double radius = 0);
    // A fixed frame, the label centred in it; an invalid size drops it.
    void setFrame(const QSize& frame);
    // Drawn faded while disabled, as a plain control that cannot act is.
    void setFadesWhenDisabled(bool fades);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double pressedOpacity = 0.6;
    static constexpr double disabledOpacity = 0.43;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double contentWidth() const;
    double contentHeight() const;

    QString m_symbol;
    double m_symbolPoints = 0;
    QString m_trailing;
    double m_trailingPoints = 0;
    Color::Adaptive m_color;
    double m_opacity = 1;
    double m_spacing = 4;
    QMarginsF m_padding;
    std::optional<Color::Adaptive> m_fill;
    double m_fillOpacity = 1;
    double m_fillRadius = 0;
    std::optional<QSize> m_frame;
    bool m_fades = false;
};
