/*
 * Keeps the pointer's position and a hide count per display, and journals hide, show and warp
 * calls. Only `moveTo` sends an event; `warp` changes the position silently.
 */
#include "platform/sim/SimPointer.h"

#include "platform/Pointer.h"
#include "platform/Sim.h"

namespace plat {

void SimPointer::moveTo(const QPointF& topLeft)
{
    // Set before the event is injected, so code reacting to it already reads the new location.
    m_location = topLeft;
    Event moved;
    moved.type = EventType::mouseMoved;
    moved.location = topLeft;
    Sim::instance().events().inject(moved);
}

int SimPointer::hide(quint32 displayId)
{
    const QString entry = QStringLiteral("hide %1").arg(displayId);
    if (m_hideFails) {
        m_journal.append(entry + QStringLiteral(" failed"));
        return Pointer::failure;
    }
    m_journal.append(entry);
    ++m_hideCount[displayId];
    return Pointer::success;
}

int SimPointer::show(quint32 displayId)
{
    const QString entry = QStringLiteral("show %1").arg(displayId);
    if (m_showFails) {
        m_journal.append(entry + QStringLiteral(" failed"));
        return Pointer::failure;
    }
    m_journal.append(entry);
    // Hides nest: after two, the first show leaves 1 and the cursor still hidden. The count stops
    // at zero, so an extra show does not cancel a later hide.
    if (m_hideCount.value(displayId) > 0)
        --m_hideCount[displayId];
    return Pointer::success;
}

void SimPointer::warp(const QPointF& topLeft)
{
    m_location = topLeft;
    m_warps.push_back(topLeft);
    m_journal.append(QStringLiteral("warp %1,%2").arg(topLeft.x()).arg(topLeft.y()));
}

void SimPointer::reset()
{
    *this = SimPointer();
}

} // namespace plat
