#pragma once

#include <QMutex>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <deque>
#include <optional>
#include <vector>

namespace plat {

// The simulated on-device language model: off after a reset (and, whatever its switch, unavailable
// before macOS 27); answers come from a queue the scene or a test fills, one per request, and a
// request with nothing queued gets an empty text. Thread-safe: requests come from workers.
class SimLanguageModel {
public:
    struct Request {
        QString instructions;
        QString prompt;
        QSize imageSize;
    };

    // Arranging: the user's switch; the next answers in order; a failure as the next answer.
    void setEnabled(bool enabled);
    void answer(const QString& text);
    void failNext(const QString& message);
    // While held, requests wait (on their workers) before they are answered, as a slow model's do;
    // `waiting()` counts them. Releasing lets them go on. A reset releases.
    void hold(bool held);
    int waiting() const;
    // Read: every request the model answered or failed, in order.
    std::vector<Request> requests() const;
    void reset();

    // Used by the platform layer.
    bool isEnabled() const;
    // The next scripted answer for the request (journaled); none with the failure's text set.
    QString respond(const Request& request, std::optional<QString>& failure);

private:
    struct Answer {
        QString text;
        bool fails = false;
    };
    mutable QMutex m_lock;
    bool m_enabled = false;
    bool m_held = false;
    int m_waiting = 0;
    QWaitCondition m_released;
    std::deque<Answer> m_answers;
    std::vector<Request> m_requests;
};

} // namespace plat
