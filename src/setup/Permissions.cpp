/*
 * Derives the page's screen choice, texts and step states from Center and the current plan, and
 * keeps nothing between calls, so a caller has to ask again after Center changes. In the guided
 * footer, one private test of whether the current key is granted drives skipTitle, nextTitle and
 * offersStart, which keeps their answers consistent with each other.
 */
#include "setup/Permissions.h"

#include "app/Center.h"

#include <QLocale>

namespace Permissions {

Screen screen(const Center& center)
{
    // A running setup wins over the connections flag. When both are set, backTitle uses the flag
    // to name the list behind the setup.
    if (center.setup())
        return Screen::guided;
    return center.connections() ? Screen::connections : Screen::hub;
}

std::vector<PermissionKey> apps(const Center& center)
{
    std::vector<PermissionKey> listed;
    for (const PermissionKey& key : PermissionKey::apps())
        if (center.state(key) != PermissionState::notInstalled)
            listed.push_back(key);
    return listed;
}

QString hubDetail(const Center& center)
{
    return center.outstanding().empty() ? QStringLiteral("Review any permission below.")
                                        : QStringLiteral("All optional. We’ll walk you through one at a time.");
}

QString connectionsBadge(const Center& center)
{
    const auto outstanding = center.outstanding();
    // Outstanding keys of other kinds are left out: accessibility and two apps outstanding give "2
    // to set up".
    const auto count = std::count_if(outstanding.begin(), outstanding.end(),
                                     [](const PermissionKey& key) { return key.isAutomation(); });
    return count == 0 ? QStringLiteral("Review") : QString::number(count) + QStringLiteral(" to set up");
}

QString lastCheck(const Center& center)
{
    const auto checked = center.lastChecked();
    if (!checked)
        return {};
    return QStringLiteral("Last check ") + QLocale().toString(checked->toLocalTime().time(), QLocale::ShortFormat);
}

QString stepText(const PermissionPlan& plan)
{
    if (plan.keys.size() < 2)
        return {};
    return QStringLiteral("Step %1 of %2").arg(plan.index + 1).arg(plan.keys.size());
}

std::vector<Progress> progress(const Center& center, const PermissionPlan& plan)
{
    std::vector<Progress> capsules;
    for (size_t i = 0; i < plan.keys.size(); ++i) {
        // Granted is tested before position, so the current step can turn verified too. Keys that
        // are granted, missing, missing with index 1 give verified, current, pending; a step
        // skipped earlier also shows as pending.
        if (center.state(plan.keys[i]) == PermissionState::granted)
            capsules.push_back(Progress::verified);
        else
            capsules.push_back(i == plan.index ? Progress::current : Progress::pending);
    }
    return capsules;
}

QString backTitle(const Center& center)
{
    return center.connections() ? connectionsTitle : QStringLiteral("Permissions");
}

namespace {

bool verified(const Center& center, const PermissionPlan& plan)
{
    const PermissionKey* key = plan.current();
    return key && center.state(*key) == PermissionState::granted;
}

bool last(const PermissionPlan& plan)
{
    // Adding to the index instead of subtracting from the unsigned size keeps an empty plan from
    // wrapping around; it counts as last.
    return plan.index + 1 >= plan.keys.size();
}

} // namespace

std::optional<QString> skipTitle(const Center& center, const PermissionPlan& plan)
{
    // A plan of one key has nothing to skip to, so while unverified it offers neither this button
    // nor the next one.
    if (verified(center, plan) || plan.keys.size() < 2)
        return std::nullopt;
    return last(plan) ? QStringLiteral("Finish for now") : QStringLiteral("Skip for now");
}

std::optional<QString> nextTitle(const Center& center, const PermissionPlan& plan)
{
    if (!verified(center, plan))
        return std::nullopt;
    return last(plan) ? QStringLiteral("Done") : QStringLiteral("Next permission");
}

bool offersStart(const Center& center, const PermissionPlan& plan)
{
    return !verified(center, plan) && center.welcome();
}

QString scrollIdentity(const Center& center)
{
    if (const auto& plan = center.setup(); plan && plan->current())
        return plan->current()->title();
    return center.connections() ? QStringLiteral("apps") : QStringLiteral("start");
}

} // namespace Permissions
