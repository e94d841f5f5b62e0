#pragma once

#include "app/Feature.h"

#include <QString>

#include <optional>

struct QuickPanel;

// What one tile of the quick panel shows for a pinned tool: symbol, short name, one second line
// (a lock or the state, application or shortcut), and its accessibility texts.
struct PanelTile {
    PanelTile(const QuickPanel& panel, const Feature& feature);

    Feature feature;
    QString symbol;
    QString name;
    bool active = false;
    std::optional<QString> status; // absent: no second line unless locked
    std::optional<QString> lock;   // the lock line's text while a permission is missing
    QString hint;
    QString accessibleLabel;
    QString accessibleValue;
    QString toolTip;

    // The compact symbol and name the panel and the library draw.
    static QString controlSymbol(const Feature& feature);
    static QString controlName(const Feature& feature);
};
