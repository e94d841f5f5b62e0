#include "platform/Panel.h"

#include "platform/Screens.h"

namespace plat {

Panel::Panel(Level level, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_level(level)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void Panel::setIgnoresMouseEvents(bool ignores)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

void Panel::setFrame(const QRectF& bottomLeftFrame)
{
    m_frame = bottomLeftFrame;
    setGeometry(Screens::flipped(bottomLeftFrame).toRect());
}

bool Panel::hasScreen() const
{
    return Screens::shared().containing(m_frame.center()).has_value();
}

void Panel::orderFront()
{
    show();
    raise();
}

} // namespace plat
