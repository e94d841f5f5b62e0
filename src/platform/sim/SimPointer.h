#pragma once

#include <QHash>
#include <QPointF>
#include <QStringList>

#include <vector>

namespace plat {

// The simulated pointer: where it is, the cursor's hide count per display, warps, and
// failures tests inject.
class SimPointer {
public:
    // The user moves the pointer: it lands at the top-left point and a mouse-moved event passes the
    // event taps.
    void moveTo(const QPointF& topLeft);
    QPointF location() const { return m_location; }

    // While set, hiding (or showing) the cursor fails with a display-services error.
    void setHideFails(bool fails) { m_hideFails = fails; }
    void setShowFails(bool fails) { m_showFails = fails; }

    // Journal.
    bool isHidden(quint32 displayId) const { return m_hideCount.value(displayId) > 0; }
    // "hide 1", "show 1", "warp 756,491", in order; failed calls end in " failed".
    const QStringList& journal() const { return m_journal; }
    const std::vector<QPointF>& warps() const { return m_warps; }

    void reset();

    // Used by the platform layer.
    int hide(quint32 displayId);
    int show(quint32 displayId);
    void warp(const QPointF& topLeft);

private:
    QPointF m_location{100, 100};
    QHash<quint32, int> m_hideCount;
    QStringList m_journal;
    std::vector<QPointF> m_warps;
    bool m_hideFails = false;
    bool m_showFails = false;
};

} // namespace plat
