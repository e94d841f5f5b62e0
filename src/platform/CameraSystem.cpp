/*
 * Answers camera property reads from the simulated Mac's camera object, passing arguments and
 * status codes through unchanged and keeping no state here.
 */
#include "platform/CameraSystem.h"

#include "platform/Sim.h"

namespace plat::CameraSystem {

int getPropertyDataSize(ObjectID object, std::uint32_t selector, std::uint32_t& size)
{
    return Sim::instance().camera().size(object, selector, size);
}

int getPropertyData(ObjectID object, std::uint32_t selector, std::uint32_t& size, void* data)
{
    return Sim::instance().camera().data(object, selector, size, data);
}

} // namespace plat::CameraSystem
