#pragma once

#include "app/StoredRecord.h"
#include "workflows/Recipe.h"

#include <QObject>

#include <functional>
#include <vector>

// The workflow library: the saved workflows, kept under StudioKeys::recipes. Never empty: without
// a valid stored workflow it holds the built-in examples. A stored library that did not read
// whole (damaged, from another version, or with a workflow this version refuses, such as a
// longer name) is kept aside unchanged at the first write.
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
    // Installed by the studio hub: called with the catalogue id of a workflow taken out of the library.
    std::function<void(const QString& toolId)> onRecipeRemoved;

    // The section the workflow page shows.
    static inline const QString buildPanel = QStringLiteral("Build");
    static inline const QString rulesPanel = QStringLiteral("Folder rules");
    static inline const QString resultsPanel = QStringLiteral("Results");
    const QString& panel() const { return m_panel; }
    void setPanel(const QString& panel);

    // Whether the library holds this catalogue id; one that a library not read whole names
    // counts too, so its pin and shortcut stay.
    bool storesRecipe(const QString& toolId) const;
    // Whether stored workflows that could not be read are kept, in place or set aside.
    bool keepsUnreadable() const { return m_store.keepsUnreadable(); }
    static inline const QString keptAside =
        QStringLiteral("Saved workflows that couldn’t be read are kept aside unchanged.");

Q_SIGNALS:
    void recipesChanged();
    void panelChanged();

private:
    std::vector<Recipe> m_recipes;
    QString m_panel = buildPanel;
    StoredRecord m_store;
};
