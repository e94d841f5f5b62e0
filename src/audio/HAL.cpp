/*
 * Asks the system object for its lists and turns each failed read into an empty result. devices()
 * builds on the other two: it takes the device list, drops entries by their UID prefix and keeps
 * those with streams in the scope.
 */
#include "audio/HAL.h"

#include "audio/AudioKeys.h"

#include <algorithm>

namespace HAL {

using namespace plat::AudioSystem;

std::vector<ObjectID> ids(std::uint32_t selector)
{
    const Address address{selector, Scope::global, mainElement};
    std::uint32_t size = 0;
    if (getPropertyDataSize(systemObject, address, size) != noErr || size == 0)
        return {};
    // Sizes are in bytes, so 12 bytes with a four-byte ObjectID make three entries.
    std::vector<ObjectID> list(size / sizeof(ObjectID), unknownObject);
    if (list.empty())
        return {};
    std::uint32_t read = std::uint32_t(list.size() * sizeof(ObjectID));
    if (getPropertyData(systemObject, address, read, list.data()) != noErr)
        return {};
    // The list may have shrunk between the two reads.
    list.resize(std::min<std::size_t>(list.size(), read / sizeof(ObjectID)));
    return list;
}

std::optional<QString> name(ObjectID object, std::uint32_t selector)
{
    QVariant value;
    // A successful read of another type gives none rather than a converted text.
    if (getPropertyValue(object, {selector, Scope::global, mainElement}, value) != noErr ||
        value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::vector<ObjectID> devices(std::uint32_t scope)
{
    std::vector<ObjectID> found;
    for (ObjectID device : ids(Selector::devices)) {
        const auto uid = name(device, Selector::deviceUID);
        // A device whose UID can't be read is kept, as nothing shows it to be private.
        if (uid && uid->startsWith(AudioKeys::privateDevicePrefix))
            continue;
        std::uint32_t size = 0;
        // The size alone answers the question, so the streams themselves aren't fetched.
        if (getPropertyDataSize(device, {Selector::streams, scope, mainElement}, size) == noErr && size != 0)
            found.push_back(device);
    }
    return found;
}

} // namespace HAL
