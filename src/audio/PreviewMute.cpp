#include "audio/PreviewMute.h"

QStringList PreviewMute::tapUIDs(plat::AudioSystem::ObjectID device)
{
    using namespace plat::AudioSystem;
    QVariant value;
    if (getPropertyValue(device, {Selector::tapList, Scope::global, mainElement}, value) != noErr)
        return {};
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList uids;
    for (const QVariant& entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return {};
        uids.append(entry.toString());
    }
    return uids;
}
