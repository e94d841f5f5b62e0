#include "app/PerformCommand.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "platform/Timer.h"

#include <QPointer>

namespace PerformCommand {

plat::Instance::Reply perform(Center& center, const QJsonValue& directParameter, plat::Instance* instance)
{
    if (!directParameter.isString())
        return {};
    const QString id = directParameter.toString();
    const auto entry = center.feature(id);
    if (!entry || entry->kind.is(Feature::Kind::Case::choice) || entry->kind.is(Feature::Kind::Case::field))
        return {false, coercionError, {}};
    // A toggle is a stored setting: a change that would be lost at the next start is not made,
    // and the script hears why instead of a success.
    if (entry->kind.is(Feature::Kind::Case::toggle) && !Pref::defaults().canSave())
        return {false, writePermissionError, saveFailureMessage};
    QPointer<Center> target = &center;
    auto run = [target, id] {
        if (target)
            target->perform(id);
    };
    if (instance)
        instance->queue(run);
    else
        plat::post(&center, run);
    return {true, 0, {}};
}

} // namespace PerformCommand
