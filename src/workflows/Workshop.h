#pragma once

#include "workflows/Recipe.h"

#include <QObject>

#include <functional>
#include <vector>

// The workflow library: the saved workflows, kept under StudioKeys::recipes. Never empty: without
// a valid stored workflow it holds the built-in examples.
class Workshop : public QObject {
    Q_OBJECT

public:
    // Reads the library from the store; the first start stores the examples.
    Workshop();

    const std::vector<Recipe>& recipes() const { return m_recipes; }
    // Appends workflows to the library (not yet stored: `persist` does that).
    void append(const std::vector<Recipe>& recipes);
    // Stores the library, then calls `onLibraryChanged`. The write is announced by that call
    // instead of a settings notification.
    void persist();

    // Installed by the studio hub: called after every write of the library.
    std::function<void()> onLibraryChanged;

Q_SIGNALS:
    void recipesChanged();

private:
    std::vector<Recipe> m_recipes;
};
