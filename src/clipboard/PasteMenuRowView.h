#pragma once

#include "platform/MenuModel.h"

#include <QWidget>

#include <functional>

// A listed queue item or snippet: a right click anywhere on the row opens the menu it builds then.
class PasteMenuRowView : public QWidget {
public:
    PasteMenuRowView(std::function<plat::MenuModel()> menu, QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<plat::MenuModel()> m_menu;
};
