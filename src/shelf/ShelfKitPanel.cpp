#include "platform/Pointer.h"
#include "shelf/ShelfKit.h"
#include "shelf/ShelfWindow.h"

#include <algorithm>

std::optional<QPointF> ShelfWindow::topLeft(const std::vector<plat::Screen>& screens, const QPointF& pointer)
{
    if (screens.empty())
        return std::nullopt;
    const plat::Screen* chosen = &screens.front();
    for (const plat::Screen& screen : screens) {
        const QRectF& frame = screen.frame;
        if (pointer.x() >= frame.x() && pointer.x() < frame.x() + frame.width() && pointer.y() >= frame.y() &&
            pointer.y() < frame.y() + frame.height()) {
            chosen = &screen;
            break;
        }
    }
    const QRectF visible = chosen->visibleFrame;
    const double maxX = visible.x() + visible.width();
    const double maxY = visible.y() + visible.height(); // y grows upwards
    return QPointF(std::max(visible.x(), maxX - rightInset), maxY - topInset);
}

ShelfKit::~ShelfKit()
{
    // A copy still running stops before its next item; its outcome finds no model and is dropped.
    if (m_copyingJob)
        m_copyingJob->cancel();
    // Only a panel this model made is its to end.
    delete dynamic_cast<ShelfWindow*>(m_panel.data());
}

void ShelfKit::showPanel()
{
    if (auto* window = dynamic_cast<ShelfWindow*>(m_panel.data())) {
        window->orderFrontRegardless();
        return;
    }
    loadPins();
    ShelfWindow* window = ShelfWindow::make(*this);
    if (const auto topLeft =
            ShelfWindow::topLeft(plat::Screens::shared().screens(), plat::Pointer::locationBottomLeft()))
        window->setTopLeft(*topLeft);
    setPanel(window->object());
    window->orderFrontRegardless();
}
