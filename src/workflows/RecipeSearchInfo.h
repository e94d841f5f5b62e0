#pragma once

#include <QStringList>
#include <QUuid>

// What tool search reads of a stored workflow: its id, which names its tool
// StudioKeys::recipePrefix + <UUID>, and the display titles of its steps, by which the workflow is found.
struct RecipeSearchInfo {
    QUuid id;
    QStringList steps;
};
