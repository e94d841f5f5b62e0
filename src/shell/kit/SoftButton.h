#pragma once

#include <QAbstractButton>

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
    // A system symbol before the title.
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    // The width never falls below this.
    void setMinimumWidthHint(int width);

    // How it is drawn now: the scale about its centre and its opacity.
    double scale() const;
    double opacity() const;
    // The label colour now.
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double fontSize = 12;
    static constexpr double horizontalPadding = 13;
    static constexpr int capsuleHeight = 28;
    static constexpr double symbolSpacing = 5;
    static constexpr double washOpacity = 0.06;
    static constexpr double pressedScale = 0.97;
    static constexpr double disabledOpacity = 0.43;
    static constexpr double pressedOpacity = 0.65;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double labelWidth() const;

    bool m_prominent;
    QString m_symbol;
    int m_minimumWidth = 0;
};
