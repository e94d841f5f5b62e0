#include "platform/sim/SimDialogs.h"

namespace plat {

AlertResponse SimDialogs::answer(const Alert& alert)
{
    if (m_whileOpen)
        m_whileOpen(alert);
    AlertResponse response;
    if (!m_answers.empty()) {
        const Answer next = m_answers.front();
        m_answers.pop_front();
        const int count = int(alert.buttons.size());
        if (next.index && *next.index >= 0 && *next.index < count)
            response = next.index;
        for (int i = 0; !next.title.isEmpty() && i < count; ++i)
            if (alert.buttons[size_t(i)].title == next.title) {
                response = i;
                break;
            }
    }
    m_shown.push_back({alert, response});
    return response;
}

} // namespace plat
