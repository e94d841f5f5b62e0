/*
 * Passes pointer queries, moves and cursor visibility on to the simulated pointer.
 */
#include "platform/Pointer.h"

#include "platform/Screens.h"
#include "platform/Sim.h"

namespace plat::Pointer {

QPointF location()
{
    return Sim::instance().pointer().location();
}

QPointF locationBottomLeft()
{
    return Screens::flipped(location());
}

int warp(const QPointF& topLeft)
{
    Sim::instance().pointer().warp(topLeft);
    return success;
}

int hide(quint32 displayId)
{
    // An unknown display is turned away before the simulated pointer sees the call, so it cannot
    // upset the nesting of hides and shows.
    if (!Screens::shared().withId(displayId))
        return illegalArgument;
    return Sim::instance().pointer().hide(displayId);
}

int show(quint32 displayId)
{
    if (!Screens::shared().withId(displayId))
        return illegalArgument;
    return Sim::instance().pointer().show(displayId);
}

} // namespace plat::Pointer
