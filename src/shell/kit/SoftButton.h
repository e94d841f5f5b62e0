#pragma once

#include "shell/kit/Color.h"

#include <QAbstractButton>

#include <optional>

// The capsule button of every page: a quiet ink wash, or filled with `Color.ember` when
// prominent. It dims while held and when disabled, and shrinks a little while held unless
// reduced motion is on; there is no animation of its own.
class SoftButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Emphasis { plain, prominent };
    explicit SoftButton(const QString& title, Emphasis emphasis = Emphasis::plain, QWidget* parent = nullptr);

    bool isProminent() const { return m_prominent; }
    void setProminent(bool prominent);
    // A system symbol before the title, in the label's colour unless given one of its own.
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    void setSymbolColor(std::optional<Color::Adaptive> color);
    // The colour the symbol is drawn in now.
    QColor symbolColor() const;
    void setSymbolSpacing(double points);
    // A title too long for the width the button is given loses its middle to an ellipsis; the
    // button may then narrow down to a few characters. Otherwise it always takes its whole title.
    void setElidesMiddle(bool elides);
    // The title as drawn at the present width.
    QString shownTitle() const;
    // The width never falls below this.
    void setMinimumWidthHint(int width);

    // How it is drawn now: the scale about its centre and its opacity.
    double scale() const;
    double opacity() const;
    // The label colour now.
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double fontSize = 12;
    static constexpr double horizontalPadding = 13;
    static constexpr int capsuleHeight = 28;
    static constexpr double symbolSpacing = 5;
    static constexpr double washOpacity = 0.06;
    static constexpr double pressedScale = 0.97;
    static constexpr double disabledOpacity = 0.43;
    static constexpr double pressedOpacity = 0.65;
    // The narrowest a middle-truncated title gets.
    static constexpr double minimumTitleWidth = 64;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double symbolWidth() const;
    double labelWidth() const;

    bool m_prominent;
    QString m_symbol;
    std::optional<Color::Adaptive> m_symbolColor;
    double m_symbolSpacing = symbolSpacing;
    bool m_elidesMiddle = false;
    int m_minimumWidth = 0;
};
