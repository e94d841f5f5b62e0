#include "workflows/Workshop.h"

#include "app/Pref.h"
#include "workflows/StudioKeys.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

QByteArray encoded(const std::vector<Recipe>& recipes)
{
    QJsonArray list;
    for (const Recipe& recipe : recipes)
        list.append(recipe.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

struct Decoded {
    std::vector<Recipe> recipes;
    bool whole = false; // nothing was left out
};

// The stored workflows that decode as a whole list and pass validation, in stored order.
Decoded decoded(const QByteArray& data)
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
    Decoded result;
    for (Recipe& recipe : all) {
        try {
            recipe.validate();
            result.recipes.push_back(std::move(recipe));
        } catch (const std::exception&) {
        }
    }
    result.whole = result.recipes.size() == all.size();
    return result;
}

} // namespace

Workshop::Workshop() : m_store(Pref::defaults(), StudioKeys::recipes)
{
    auto& store = Pref::defaults();
    const bool stored = store.isStored(StudioKeys::recipes);
    if (stored) {
        Decoded read = decoded(store.data(StudioKeys::recipes));
        m_recipes = std::move(read.recipes);
        // What was left out would be gone with the next write: it is set aside first.
        if (!read.whole)
            m_store.markUnreadable();
    }
    if (!m_recipes.empty())
        return;
    m_recipes = Recipe::examples();
    if (!stored)
        store.set(StudioKeys::recipes, encoded(m_recipes));
}

bool Workshop::storesRecipe(const QString& toolId) const
{
    if (std::any_of(m_recipes.begin(), m_recipes.end(),
                    [&](const Recipe& recipe) { return recipe.toolId() == toolId; }))
        return true;
    return m_store.keptMentions(toolId.mid(StudioKeys::recipePrefix.size()));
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
    m_store.write(encoded(m_recipes));
    if (onLibraryChanged)
        onLibraryChanged();
}

void Workshop::setPanel(const QString& panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    Q_EMIT panelChanged();
}
