#pragma once

#include "platform/Screens.h"

#include <vector>

namespace plat {

// The simulated displays. A bare Mac has one built-in 1512×982 display with a notch.
class SimScreens {
public:
    static Screen builtIn();

    // Arranging: replaces the displays (the first is the main one) and tells observers.
    void set(std::vector<Screen> screens);
    void add(const Screen& screen);
    void remove(quint32 displayId);
    const std::vector<Screen>& screens() const { return m_screens; }

    void reset();

private:
    std::vector<Screen> m_screens{builtIn()};
};

} // namespace plat
