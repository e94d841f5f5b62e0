#pragma once

#include "platform/MenuModel.h"

#include <QAbstractButton>

#include <functional>

// A pull-down menu button: its fixed title and a down chevron on a rounded field with a hairline
// border, at its natural size. A click opens the menu its `menu` function builds at that moment,
// under the button.
class PullDownButton : public QAbstractButton {
    Q_OBJECT

public:
    PullDownButton(const QString& title, std::function<plat::MenuModel()> menu, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int fieldHeight = 24;
    static constexpr double cornerRadius = 6;
    static constexpr double horizontalPadding = 8;
    static constexpr double chevronSize = 8;
    static constexpr double chevronSpacing = 6;
    static constexpr double fontSize = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<plat::MenuModel()> m_menu;
};
