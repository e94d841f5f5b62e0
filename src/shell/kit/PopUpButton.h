#pragma once

#include "platform/Appearance.h"

#include <QComboBox>

#include <optional>

// A pop-up button: the chosen item (with its icon) on a rounded field with a hairline border and
// the up-and-down chevron; its list is the platform's. No chosen item shows an empty field.
class PopUpButton : public QComboBox {
    Q_OBJECT

public:
    explicit PopUpButton(QWidget* parent = nullptr);

    // A fixed width, whatever the titles need: a longer title is cut with an ellipsis.
    void setFieldWidth(int width);
    // Drawn in this appearance whatever the application's (over a surface that keeps its own).
    void setAppearance(std::optional<plat::Appearance::Mode> mode);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void showPopup() override;

    static constexpr int fieldHeight = 24;
    static constexpr double cornerRadius = 6;
    static constexpr double horizontalPadding = 8;
    static constexpr double chevronSize = 9;
    static constexpr double iconSize = 11;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_fieldWidth = 0;
    // A combo box makes its list as soon as its font changes, to give the list that font; a font
    // set before the list is needed is given to it when it first shows instead.
    bool m_listFontPending = false;
    mutable bool m_sized = false; // the combo box keeps a size, which a font change must clear
    std::optional<plat::Appearance::Mode> m_mode;
};
