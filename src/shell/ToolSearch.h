#pragma once

#include "app/Feature.h"
#include "workflows/RecipeSearchInfo.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The ranking behind the main window's search, recomputed on every keystroke. The entries' texts
// are folded once and reused until an entry's id, texts or group change.
namespace ToolSearch {

// The alias phrases of the tools that have any, in table order.
struct Alias {
    QString id;
    QStringList phrases;
};
const std::vector<Alias>& aliases();

// The search words of a text: folded for case and diacritics, cut at every character that is
// neither a letter, a number nor one of ⌘ ⌥ ⌃ ⇧, empty pieces dropped.
QStringList words(const QString& text);

// The matching entries, best first: by tier (0 best, 6 last), then by position in `features`.
// Empty when the query has no words.
std::vector<Feature> ranked(const QString& query, const std::vector<Feature>& features,
                            const std::vector<RecipeSearchInfo>& recipes);

// The tier `ranked` gives one entry for the query, or none when the entry would not be listed.
std::optional<int> tier(const QString& query, const Feature& entry, const std::vector<RecipeSearchInfo>& recipes);

// The title of the general-settings row the query is about, or none.
std::optional<QString> settingsLink(const QString& query);

} // namespace ToolSearch
