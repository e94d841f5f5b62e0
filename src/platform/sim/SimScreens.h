#pragma once

#include "platform/Screens.h"
#include "platform/sim/SimAX.h"

#include <QImage>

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

    // What a display shows now, as the window server composes it: the desktop, the menu bar (with
    // the notch's housing) and, back to front, the on-screen windows of the running applications
    // that are not hidden, each with its title bar and content. The display's frame at its scale,
    // opaque; the same scene always gives the same pixels. Null for an unknown display.
    QImage pixels(quint32 displayId) const;
    // A window alone, uncovered, on transparent pixels at the scale of the display it is on: what
    // a window capture takes. Null when there is no such window.
    QImage windowPixels(SimAX::NodeId window) const;
    // The window in front at a point in global top-left points; 0 where there is none.
    SimAX::NodeId windowAt(const QPointF& topLeftPoint) const;

    void reset();

private:
    std::vector<Screen> m_screens{builtIn()};
};

} // namespace plat
