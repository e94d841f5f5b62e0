/*
 * Works out what the rules dialog offers and what its input does to the rules, without drawing or
 * storing anything. The constructor merges ruled and running applications into one sorted list,
 * and a position in that list is the entry number that titles(), change() and save() share. save()
 * returns a changed copy of the rules or a refusal, leaving it to the caller to store or show it.
 */
#include "windows/WindowIdleSelection.h"

#include "platform/Text.h"

#include <QRegularExpression>

#include <algorithm>

WindowIdleSelection::WindowIdleSelection(WindowIdleRules rules, const std::vector<plat::RunningApp>& running)
    : m_rules(std::move(rules))
{
    // Keeps one entry per bundle identifier: a second call for the same one only renames it, so
    // the order of the two loops below decides which name wins.
    auto put = [this](const QString& bundle, const QString& name) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry& entry) { return entry.bundle == bundle; });
        if (it != m_entries.end())
            it->name = name;
        else
            m_entries.push_back({bundle, name});
    };
    for (const auto& [bundle, rule] : m_rules)
        put(bundle, rule.name);
    for (const plat::RunningApp& app : running) {
        const QString bundle = app.bundleIdentifier();
        // Without a bundle identifier there is no key to store a rule under. Finder is skipped
        // only here, so a rule already stored for it is still listed and can be removed.
        if (!app.isOtherRegularApp() || bundle.isEmpty() || bundle == WindowIdleRule::finderIdentifier)
            continue;
        const QString name = app.localizedName();
        put(bundle, name.isEmpty() ? bundle : name);
    }
    plat::Text::sortFinderOrder<Entry>(m_entries, [](const Entry& entry) { return entry.name; });
}

QStringList WindowIdleSelection::titles() const
{
    QStringList titles;
    // One title per entry in the same order, so the chosen pop-up index is the entry number.
    for (const Entry& entry : m_entries) {
        QString title = entry.name;
        if (const auto rule = m_rules.find(entry.bundle); rule != m_rules.end())
            title += QStringLiteral("  ·  %1 after %2 min")
                         .arg(rule->second.quit ? QStringLiteral("Quit") : QStringLiteral("Hide"))
                         .arg(rule->second.minutes);
        titles.append(title);
    }
    return titles;
}

std::optional<WindowIdleSelection::Shown> WindowIdleSelection::change(int entry) const
{
    if (entry < 0 || entry >= int(m_entries.size()))
        return std::nullopt;
    const auto rule = m_rules.find(m_entries[std::size_t(entry)].bundle);
    // The defaults of Shown propose hiding after 10 minutes.
    if (rule == m_rules.end())
        return Shown{};
    return Shown{rule->second.quit ? Action::quit : Action::hide, rule->second.minutes};
}

WindowIdleSelection::Outcome WindowIdleSelection::save(const WindowIdleRules& current, const Choice& choice) const
{
    // Neither rules nor a refusal: the caller stores nothing and shows nothing.
    if (choice.entry < 0 || choice.entry >= int(m_entries.size()))
        return {};
    const Entry& entry = m_entries[std::size_t(choice.entry)];
    WindowIdleRules rules = current;
    // Removal comes before the minutes are checked, so it works whatever the field holds.
    if (choice.action == int(Action::remove)) {
        rules.erase(entry.bundle);
        return {rules, {}};
    }
    const auto minutes = WindowIdleSelection::minutes(choice.minutes);
    if (!minutes)
        return {std::nullopt, rangeRefusal()};
    // Any remaining action but quit is stored as hiding. The entry's name replaces the stored one,
    // which keeps it current for when the application is not running.
    rules[entry.bundle] = {entry.name, *minutes, choice.action == int(Action::quit)};
    return {rules, {}};
}

QStringList WindowIdleSelection::actionTitles()
{
    // The order must follow the values of Action, because the item index is read back as the
    // action.
    return {QStringLiteral("Hide"), QStringLiteral("Quit normally"), QStringLiteral("Remove rule")};
}

QString WindowIdleSelection::fieldLabel()
{
    return QStringLiteral("minutes in the background (%1–%2)")
        .arg(WindowIdleRule::minimumMinutes)
        .arg(WindowIdleRule::maximumMinutes);
}

QString WindowIdleSelection::rangeRefusal()
{
    return QStringLiteral("Enter a whole number between %1 and %2")
        .arg(WindowIdleRule::minimumMinutes)
        .arg(WindowIdleRule::maximumMinutes);
}

std::optional<int> WindowIdleSelection::minutes(const QString& text)
{
    // toInt() alone would accept surrounding blanks, so the pattern refuses " 10" first. "+15"
    // gives 15, and "-5" fits the pattern but fails the lower bound.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = whole.match(text).hasMatch();
    // Digits too large for an int, such as "99999999999", clear ok here and end as none.
    const int minutes = ok ? text.toInt(&ok, 10) : 0;
    if (!ok || minutes < WindowIdleRule::minimumMinutes || minutes > WindowIdleRule::maximumMinutes)
        return std::nullopt;
    return minutes;
}
