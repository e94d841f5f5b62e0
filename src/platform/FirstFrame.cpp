#include "platform/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace plat {

namespace {

class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QString windowName) : m_windowName(std::move(windowName)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || widget->objectName() != m_windowName)
            return false;
        m_seen = true;
        // The frame is done once this paint pass, which draws every child, has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QString m_windowName;
    bool m_seen = false;
};

// Watches one window, as its child, until it paints.
class NextFrameWatch : public QObject {
public:
    NextFrameWatch(QWidget& window, std::function<void()> then) : QObject(&window), m_then(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || watched != parent() || !m_then)
            return false;
        // The window paints itself before its children: the frame is done on the next turn.
        QMetaObject::invokeMethod(parent(), std::exchange(m_then, {}), Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void afterFirstFrame(QWidget& window, std::function<void()> then)
{
    new NextFrameWatch(window, std::move(then));
}

void exitAtFirstFrame(const QString& windowName)
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatch(windowName));
}

} // namespace plat
