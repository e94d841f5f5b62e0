#include "workflows/Workshop.h"

#include "app/Pref.h"
#include "workflows/StudioKeys.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray encoded(const std::vector<Recipe>& recipes)
{
    QJsonArray list;
    for (const Recipe& recipe : recipes)
        list.append(recipe.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// The stored workflows that decode as a whole list and pass validation, in stored order.
std::vector<Recipe> decoded(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return {};
    std::vector<Recipe> all;
    try {
        for (const QJsonValue& element : document.array())
            all.push_back(Recipe::fromJson(element));
    } catch (const std::exception&) {
        return {}; // one element that does not read spoils the list
    }
    std::vector<Recipe> kept;
    for (Recipe& recipe : all) {
        try {
            recipe.validate();
            kept.push_back(std::move(recipe));
        } catch (const std::exception&) {
        }
    }
    return kept;
}

} // namespace

Workshop::Workshop()
{
    auto& store = Pref::defaults();
    const bool stored = store.isStored(StudioKeys::recipes);
    if (stored)
        m_recipes = decoded(store.data(StudioKeys::recipes));
    if (!m_recipes.empty())
        return;
    m_recipes = Recipe::examples();
    // A damaged library is left where it is until the user changes the library.
    if (!stored)
        store.set(StudioKeys::recipes, encoded(m_recipes));
}

void Workshop::append(const std::vector<Recipe>& recipes)
{
    if (recipes.empty())
        return;
    m_recipes.insert(m_recipes.end(), recipes.begin(), recipes.end());
    Q_EMIT recipesChanged();
}

void Workshop::persist()
{
    Pref::defaults().set(StudioKeys::recipes, encoded(m_recipes));
    if (onLibraryChanged)
        onLibraryChanged();
}
