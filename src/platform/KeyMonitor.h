#pragma once

#include "platform/Event.h"

#include <QObject>

#include <functional>

namespace plat {

// Watches the key-down events that reach this application's own windows, for as long as it lives.
// The handler answers true to consume the event (the window never sees it).
class KeyMonitor : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(const Event& keyDown)>;

    explicit KeyMonitor(Handler handler);
    ~KeyMonitor() override;
    // Stops watching at once; safe to call from inside the handler.
    void stop();

    // Test side and the simulated Mac: a key-down reaching the app; answers whether it was consumed.
    static bool deliver(const Event& keyDown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

} // namespace plat
