/*
 * Stores the hover flag before signalling, and ignores a repeated value.
 */
#include "shell/kit/MotionState.h"

void MotionState::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged(hovered);
}
