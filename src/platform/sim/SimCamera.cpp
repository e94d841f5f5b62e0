/*
 * Keeps a list of pretend cameras and answers two reads about them: the system object's list of
 * ids, and whether one camera is running. A data read goes through the size query first, which
 * counts the read, applies an arranged failure and checks object and selector, so both fail alike.
 */
#include "platform/sim/SimCamera.h"

#include "platform/AudioSystem.h"
#include "platform/CameraSystem.h"

#include <algorithm>
#include <cstring>

namespace plat {

SimCamera::ObjectID SimCamera::add(const QString& name)
{
    m_cameras.push_back({m_next, name});
    return m_next++;
}

void SimCamera::setInUse(ObjectID camera, bool inUse)
{
    for (Camera& entry : m_cameras)
        if (entry.id == camera)
            entry.inUse = inUse;
}

void SimCamera::failReads(ObjectID object, std::uint32_t selector, int status)
{
    // Removing the old entry first leaves at most one failure per object and selector, and makes
    // status 0 a plain clear.
    std::erase_if(m_failures, [&](const Failure& f) { return f.object == object && f.selector == selector; });
    if (status != 0)
        m_failures.push_back({object, selector, status});
}

int SimCamera::failure(ObjectID object, std::uint32_t selector) const
{
    for (const Failure& f : m_failures)
        if (f.object == object && f.selector == selector)
            return f.status;
    return 0;
}

const SimCamera::Camera* SimCamera::find(ObjectID id) const
{
    // The result points into m_cameras, so adding a camera may invalidate it.
    const auto it = std::find_if(m_cameras.begin(), m_cameras.end(), [id](const Camera& c) { return c.id == id; });
    return it == m_cameras.end() ? nullptr : &*it;
}

int SimCamera::size(ObjectID object, std::uint32_t selector, std::uint32_t& size)
{
    ++m_reads;
    if (const int status = failure(object, selector))
        return status;
    if (object == CameraSystem::systemObject && selector == CameraSystem::Selector::devices) {
        size = std::uint32_t(m_cameras.size() * sizeof(ObjectID));
        return AudioSystem::noErr;
    }
    if (find(object) && selector == CameraSystem::Selector::isRunningSomewhere) {
        size = sizeof(std::uint32_t);
        return AudioSystem::noErr;
    }
    return find(object) || object == CameraSystem::systemObject ? AudioSystem::unknownPropertyError
                                                                : AudioSystem::badObjectError;
}

int SimCamera::data(ObjectID object, std::uint32_t selector, std::uint32_t& size, void* data)
{
    std::uint32_t full = 0;
    // Success here means the object is the system object or a known camera, so find() below cannot
    // return null.
    if (const int status = this->size(object, selector, full))
        return status;
    std::vector<std::uint32_t> values;
    if (object == CameraSystem::systemObject)
        for (const Camera& camera : m_cameras)
            values.push_back(camera.id);
    else
        values.push_back(find(object)->inUse ? 1 : 0);
    // Only whole 4-byte values are written: with three cameras (12 bytes) and room for 10, the
    // caller gets 8 bytes, two ids.
    size = std::min<std::uint32_t>(size, full) / 4 * 4;
    std::memcpy(data, values.data(), size);
    return AudioSystem::noErr;
}

} // namespace plat
