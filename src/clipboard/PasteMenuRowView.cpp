/*
 * Calls the stored builder afresh for each context menu event and pops the result up at the
 * pointer's global position.
 */
#include "clipboard/PasteMenuRowView.h"

#include "platform/MenuPresenter.h"

#include <QContextMenuEvent>

PasteMenuRowView::PasteMenuRowView(std::function<plat::MenuModel()> menu, QWidget* parent)
    : QWidget(parent), m_menu(std::move(menu))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PasteMenuRowView::contextMenuEvent(QContextMenuEvent* event)
{
    plat::MenuPresenter::popUp(m_menu(), event->globalPos());
}
