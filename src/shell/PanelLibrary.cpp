/*
 * Computes the library's rows on demand from the stored pins, the Center's features and the
 * editor's search text. Nothing is cached, so each call reflects the current state.
 */
#include "shell/PanelLibrary.h"

#include "app/Center.h"
#include "app/Group.h"
#include "shell/ControlEditor.h"
#include "shell/PanelTile.h"

#include <QCollator>

#include <algorithm>

QString PanelLibrary::query() const
{
    // Trimmed, so a search of spaces alone counts as no query and keeps the reorder buttons.
    return m_editor.search().trimmed();
}

std::optional<int> PanelLibrary::pinIndex(const QString& id) const
{
    const int index = int(Center::pinnedIds().indexOf(id));
    return index < 0 ? std::nullopt : std::optional<int>(index);
}

std::vector<Feature> PanelLibrary::shown() const
{
    const QStringList pins = Center::pinnedIds();
    std::vector<Feature> candidates;
    for (const Feature& feature : m_model.features()) {
        const auto kind = feature.kind.tag;
        // The kind is checked for unpinned tools only; pinned ones are added below whatever their
        // kind.
        const bool runnable = kind == Feature::Kind::Case::action || kind == Feature::Kind::Case::toggle ||
                              kind == Feature::Kind::Case::config;
        if (runnable && !pins.contains(feature.id))
            candidates.push_back(feature);
    }
    // Names sort as Finder sorts them: numbers by value, letter case ignored.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so tools with equal titles stay in the order the Center lists them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Feature& a, const Feature& b) { return collator.compare(a.title, b.title) < 0; });

    std::vector<Feature> list = m_model.pinned();
    list.insert(list.end(), candidates.begin(), candidates.end());
    const QString q = query();
    if (q.isEmpty())
        return list;
    std::vector<Feature> matches;
    std::copy_if(list.begin(), list.end(), std::back_inserter(matches), [&](const Feature& f) {
        // Any one match is enough. Searching "dark" finds the tool that controlName calls "Dark
        // mode", even if its title lacks the word.
        return f.title.contains(q, Qt::CaseInsensitive) || PanelTile::controlName(f).contains(q, Qt::CaseInsensitive) ||
               Groups::title(f.group).contains(q, Qt::CaseInsensitive);
    });
    return matches;
}
