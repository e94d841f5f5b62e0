#include "platform/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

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

} // namespace

void exitAtFirstFrame(const QString& windowName)
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatch(windowName));
}

} // namespace plat
