/*
 * Hands key-down events to handlers, coming either from Qt's application-wide event filter or from
 * `deliver`. Both ways depend on one list of live monitors: construction adds to it, `stop` takes
 * out, and a monitor that is not on it gets nothing.
 */
#include "platform/KeyMonitor.h"

#include "platform/KeyCodes.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

std::vector<KeyMonitor*>& monitors()
{
    static std::vector<KeyMonitor*> list;
    return list;
}

} // namespace

KeyMonitor::KeyMonitor(Handler handler) : m_handler(std::move(handler))
{
    monitors().push_back(this);
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyMonitor::~KeyMonitor()
{
    stop();
}

void KeyMonitor::stop()
{
    std::erase(monitors(), this);
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyMonitor::deliver(const Event& keyDown)
{
    // A copy, because a handler may stop, destroy or create monitors while the loop runs. Looking
    // each one up in the live list first keeps a destroyed monitor's pointer from being followed.
    const auto list = monitors();
    for (KeyMonitor* monitor : list)
        if (std::find(monitors().begin(), monitors().end(), monitor) != monitors().end() && monitor->m_handler(keyDown))
            return true;
    return false;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // The application-wide filter sees the event once per receiver on its way up: take it at the
    // first, a window's focus widget or the window itself.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        std::find(monitors().begin(), monitors().end(), this) == monitors().end())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto code = KeyCodes::fromKeyEvent(*key);
    // A key without a Mac code goes on to the window, and the handler never hears of it.
    if (!code)
        return false;
    Event keyDown;
    keyDown.type = EventType::keyDown;
    keyDown.keyCode = *code;
    keyDown.flags = KeyCodes::flagsFromQt(key->modifiers());
    keyDown.autorepeat = key->isAutoRepeat();
    return m_handler(keyDown);
}

} // namespace plat
