/*
 * Decides what a tool row shows and which buttons it gets, as free functions that hold no state
 * beyond constant id lists. Each answer is computed afresh from the entry, Center or the
 * arguments, so a row must ask again after a change, as ToolRowView does in its refresh methods.
 * The kind test in hasTrailingButtons also gates the shortcut button, while missingReasons builds
 * its line from reason and awakeLine formats its time through countdown.
 */
#include "shell/ToolRow.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "input/InputKeys.h"
#include "utilities/ToolsKeys.h"
#include "windows/WindowKeys.h"

namespace ToolRow {

namespace {

const QStringList groupSymbolPages{Pages::overview, Pages::searchResults, Pages::pinned};
const QStringList ownRecorders{InputKeys::inspect, InputKeys::sound};
const QStringList applicationLists{WindowKeys::redApps,       WindowKeys::dragExclude,    WindowKeys::guardApps,
                                   WindowKeys::appsGuardApps, WindowKeys::appsExceptLast, WindowKeys::appsKeep};

} // namespace

std::optional<QString> iconSymbol(const Feature& entry, const QString& pageTitle)
{
    if (!entry.icon.isEmpty())
        return entry.icon;
    // Matched against the page's title, so a title that differs from these constants gives an
    // entry without its own icon no symbol.
    if (groupSymbolPages.contains(pageTitle))
        return Groups::symbol(entry.group);
    return std::nullopt;
}

bool hasTrailingButtons(const Feature& entry)
{
    using Case = Feature::Kind::Case;
    return entry.kind.is(Case::action) || entry.kind.is(Case::toggle) || entry.kind.is(Case::config);
}

bool hasShortcutButton(const Feature& entry)
{
    return hasTrailingButtons(entry) && !ownRecorders.contains(entry.id);
}

bool isCustom(const Feature& entry)
{
    return entry.id.startsWith(ToolsKeys::customPrefix);
}

bool isApplicationList(const Feature& entry)
{
    return entry.kind.is(Feature::Kind::Case::field) && applicationLists.contains(entry.id);
}

QStringList pinnedIds()
{
    return Center::pinnedIds();
}

std::optional<int> pinPosition(const QString& id)
{
    const int position = int(pinnedIds().indexOf(id));
    // Position 0 is a real pin, so absence is reported as an empty optional; callers should test
    // has_value, not the number.
    if (position < 0)
        return std::nullopt;
    return position;
}

double leadingPadding(const Feature& entry)
{
    return entry.parents().isEmpty() ? regularPadding : indentedPadding;
}

std::optional<QString> parentLine(const Center& center, const Feature& entry)
{
    const QStringList parents = entry.parents();
    if (parents.isEmpty())
        return std::nullopt;
    QStringList titles;
    bool inEffect = false;
    for (const QString& id : parents) {
        const auto parent = center.feature(id);
        // A parent id that Center doesn't know is skipped and adds no title.
        if (!parent)
            continue;
        titles.append(parent->title);
        // One parent that is modified and lacks no permission switches the prefix for the whole
        // line: with A idle and B in effect it reads "Used by A or B".
        if (parent->modified() && center.missing(*parent).empty())
            inEffect = true;
    }
    return (inEffect ? usedByPrefix : appliesPrefix) + titles.join(QStringLiteral(" or "));
}

QString reason(const PermissionKey& key, std::optional<PermissionState> state)
{
    // An empty optional equals no state, so an unknown permission falls through to the "Review"
    // text.
    if (state == PermissionState::notRunning)
        return key.title() + QStringLiteral(" is closed");
    if (state == PermissionState::notInstalled)
        return key.title() + QStringLiteral(" isn’t installed");
    QString text = QStringLiteral("Review ") + key.title();
    if (key.isAutomation())
        text += QStringLiteral(" automation");
    return text;
}

QString missingReasons(const Center& center, const std::vector<PermissionKey>& missing)
{
    QStringList reasons;
    for (const PermissionKey& key : missing) {
        const auto it = center.permissions().constFind(key);
        reasons.append(reason(key, it == center.permissions().constEnd() ? std::nullopt : std::optional(it.value())));
    }
    return reasons.join(QStringLiteral(" + "));
}

std::optional<QString> awakeLine(const Feature& entry, std::uint32_t assertion, std::optional<QDateTime> end,
                                 const QDateTime& now)
{
    if (entry.id != ToolsKeys::awake || assertion == 0)
        return std::nullopt;
    if (!end)
        return activeUntilOff;
    // Whole seconds, rounded up, as a counting-down timer shows them.
    const qint64 milliseconds = now.msecsTo(*end);
    // With 244001 ms left, (244001 + 999) / 1000 gives 245, shown as "4:05"; plain division would
    // already show "4:04".
    return timeLeftPrefix + countdown((milliseconds + 999) / 1000);
}

QString countdown(qint64 seconds)
{
    // An end time already past gives a negative count, which shows as "0:00".
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    const QString tail = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    // Minutes are padded only behind an hour: 3723 gives "1:02:03", 245 gives "4:05".
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(tail);
    return QStringLiteral("%1:%2").arg(minutes).arg(tail);
}

QString runLabel(const Center& center, const Feature& entry)
{
    return center.missing(entry).empty() ? entry.verb() : setUpAndRun;
}

bool optionLocked(const Center& center, const Feature& entry, const QString& option)
{
    // The requirements are asked for this option, not for the entry's current value; an option
    // that needs nothing is never locked.
    for (const PermissionKey& key : entry.requirements(QVariant(option)))
        if (center.state(key) != PermissionState::granted)
            return true;
    return false;
}

} // namespace ToolRow
