#pragma once

#include "app/Feature.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A custom action of the catalogue: an application to open or hide, or a Shortcuts shortcut to
// run, stored as JSON under ToolsKeys::customItems.
struct CustomItem {
    QString id; // ToolsKeys::customPrefix + an upper-case UUID
    QString name;
    std::optional<QString> bundle; // absent: a shortcut
    QString filter;                // application names separated by commas; empty: everywhere

    // The catalogue row of the action.
    Feature feature() const;
    // Whether the action is listed while the application with this display name is in front: its
    // filter is empty or names that application (ignoring case). A filter of blanks and commas
    // alone names no application, so the action is never listed.
    bool shows(const QString& applicationName) const;
    // Whether a pinned tool is listed for that application, in the status menu and the quick
    // panel alike: the first custom item with its id decides; any other tool always shows.
    static bool showsPin(const std::vector<CustomItem>& items, const QString& id, const QString& applicationName);

    // Whether the id is one of a custom action (ToolsKeys::customPrefix and more); no other id may
    // name one, so a stored item can never take the place of a built-in tool.
    static bool isCustomId(const QString& id);
    // A fresh id for a new custom action.
    static QString newId();

    // The stored list; one bad element makes the whole list unreadable (empty).
    static std::vector<CustomItem> decode(const QByteArray& json);
    static QByteArray encode(const std::vector<CustomItem>& items);
    // Each element of a stored list that decodes on its own, in order, and whether they are all of
    // it (the bytes hold a list and no element was left out).
    struct Elements {
        std::vector<CustomItem> items;
        bool whole = false;
    };
    static Elements elements(const QByteArray& json);
};
