#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace plat {

// The scripted side of alerts and panels: answers queued by a test, and a journal of what was shown.
// An alert with no queued answer ends without a choice.
class SimDialogs {
public:
    struct Shown {
        Alert alert;
        AlertResponse response;
    };

    void answerNext(int buttonIndex) { m_answers.push_back({buttonIndex, {}}); }
    void answerNext(const QString& buttonTitle) { m_answers.push_back({std::nullopt, buttonTitle}); }
    void answerNextClosed() { m_answers.push_back({std::nullopt, {}}); }
    // Runs while the next alerts are open, before they are answered.
    void setWhileOpen(std::function<void(const Alert&)> hook) { m_whileOpen = std::move(hook); }

    const std::vector<Shown>& shown() const { return m_shown; }
    int pendingAnswers() const { return int(m_answers.size()); }

    // Called by Dialogs: takes the next answer and records the alert.
    AlertResponse answer(const Alert& alert);
    void reset() { *this = SimDialogs(); }

private:
    struct Answer {
        std::optional<int> index;
        QString title;
    };
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    std::function<void(const Alert&)> m_whileOpen;
};

} // namespace plat
