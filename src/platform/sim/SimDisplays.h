#pragma once

#include <QHash>

namespace plat {

// The simulated brightness of each display, and whether the private framework loads at all.
class SimDisplays {
public:
    void setAvailable(bool available) { m_available = available; }
    bool isAvailable() const { return m_available; }
    // An unsupported display has no entry.
    void setBrightness(quint32 displayId, float value) { m_brightness.insert(displayId, value); }
    void setUnsupported(quint32 displayId) { m_brightness.remove(displayId); }
    bool has(quint32 displayId) const { return m_brightness.contains(displayId); }
    float brightness(quint32 displayId) const { return m_brightness.value(displayId); }
    void reset()
    {
        m_available = true;
        m_brightness = {{1, 0.75f}}; // the built-in display
    }

private:
    bool m_available = true;
    QHash<quint32, float> m_brightness{{1, 0.75f}};
};

} // namespace plat
