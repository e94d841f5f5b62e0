/*
 * Keeps the item's image, title and tool tip, and has the on-screen bar refresh after each change
 * when there is one. That view exists only outside scripted runs and under a GUI application;
 * without it the item still registers with the simulated status bar, which is told of each menu
 * shown.
 */
#include "platform/StatusItem.h"

#include "platform/MenuPresenter.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/StatusBarView.h"

#include <QGuiApplication>

namespace plat {

StatusItem::StatusItem()
{
    // Tests read the item from the simulated bar; only a real screen draws it.
    if (!Sim::instance().isScripted() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        m_view = std::make_unique<StatusBarView>(*this);
    Sim::instance().statusBar().added(this);
}

StatusItem::~StatusItem()
{
    Sim::instance().statusBar().removed(this);
}

void StatusItem::setImage(const QIcon& image, bool isTemplate)
{
    m_image = image;
    m_template = isTemplate;
    if (m_view)
        m_view->refresh();
}

void StatusItem::setTitle(const QString& title)
{
    m_title = title;
    if (m_view)
        m_view->refresh();
}

void StatusItem::setToolTip(const QString& toolTip)
{
    m_toolTip = toolTip;
    if (m_view)
        m_view->refresh();
}

QRectF StatusItem::buttonRect() const
{
    const Screen& main = Screens::shared().main();
    const double height = main.menuBarHeight;
    if (m_view) {
        const QRect area = m_view->buttonArea();
        // Bottom-left coordinates put the bar at the top end of the frame: a frame 900 high with a
        // bar of 24 gives y 876.
        return QRectF(area.left(), main.frame.height() - height, area.width(), height);
    }
    return QRectF(main.frame.width() - 200, main.frame.height() - height, 40, height);
}

bool StatusItem::isButtonAt(const QPoint& global) const
{
    return Screens::flipped(buttonRect()).contains(QPointF(global));
}

void StatusItem::popUpMenu(const MenuModel& menu)
{
    auto& bar = Sim::instance().statusBar();
    // Comes before the view check, so a scripted run learns of the menu too.
    bar.shown(menu);
    if (!m_view)
        return;
    const QRectF button = Screens::flipped(buttonRect());
    MenuPresenter::popUp(menu, QPoint(int(button.left()), int(button.bottom())));
}

} // namespace plat
