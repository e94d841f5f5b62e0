#pragma once

#include <QAbstractButton>

// The one prominent call to action of a permission screen: a white semibold label, optionally
// with a symbol after it, on an ember capsule that darkens towards its foot, with a faint ember
// shadow. It dims while held and to half while disabled; it neither moves nor animates.
class SetupButtonView : public QAbstractButton {
    Q_OBJECT

public:
    explicit SetupButtonView(const QString& title, QWidget* parent = nullptr);

    // A system symbol after the title.
    void setTrailingSymbol(const QString& symbol);
    QString trailingSymbol() const { return m_symbol; }
    // The opacity it is drawn at now.
    double opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double fontSize = 13;
    static constexpr double horizontalPadding = 17;
    static constexpr int capsuleHeight = 36;
    static constexpr double symbolSize = 11;
    static constexpr double symbolSpacing = 7;
    static constexpr double disabledOpacity = 0.5;
    static constexpr double pressedOpacity = 0.75;
    static constexpr double shadowOpacity = 0.16;
    static constexpr double shadowRadius = 4;
    static constexpr double shadowDrop = 2;
    // Room above and below the capsule for its shadow (it runs only a pixel or two past the
    // rounded ends, where it is let go).
    static constexpr int shadowRoomX = 0;
    static constexpr int shadowRoomY = 6;
    // The gradient from the top edge to the bottom edge.
    static QColor topColor() { return QColor(225, 76, 28); }
    static QColor bottomColor() { return QColor(203, 54, 19); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double labelWidth() const;

    QString m_symbol;
};
