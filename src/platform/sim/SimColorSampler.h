#pragma once

#include <QPointF>

#include <deque>
#include <optional>

namespace plat {

// The person at the colour sampler, scripted: each showing takes the next arranged answer, a click
// on a point of the screen (global top-left points) or Esc; with none arranged it ends as Esc.
class SimColorSampler {
public:
    void clickNext(const QPointF& topLeftPoint) { m_answers.push_back(topLeftPoint); }
    void escapeNext() { m_answers.push_back(std::nullopt); }
    // How often the sampler was shown.
    int shown() const { return m_shown; }
    void reset() { *this = SimColorSampler(); }

    // Used by the platform layer: the answer for one showing.
    std::optional<QPointF> take()
    {
        ++m_shown;
        if (m_answers.empty())
            return std::nullopt;
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    std::deque<std::optional<QPointF>> m_answers;
    int m_shown = 0;
};

} // namespace plat
