#pragma once

#include "app/Feature.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Center;
class ControlEditor;

// The control library's list: the pinned tools in pin order, then every other runnable tool by
// title, narrowed by the editor's search; with each row's place in Center::pinnedIds().
class PanelLibrary {
public:
    PanelLibrary(Center& model, ControlEditor& editor) : m_model(model), m_editor(editor) {}

    QString query() const;
    std::vector<Feature> shown() const;
    // The first position of the id in the stored pins; none when it is not pinned.
    std::optional<int> pinIndex(const QString& id) const;
    // Reorder buttons show only without a query.
    bool reorders() const { return query().isEmpty(); }

    Center& model() const { return m_model; }
    ControlEditor& editor() const { return m_editor; }

private:
    Center& m_model;
    ControlEditor& m_editor;
};
