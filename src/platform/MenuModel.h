#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace plat {

// A menu as data: what the status menu, the Dock menu and context menus show. Presented with Qt
// menus in the app; tests read the tree and choose items by title.
struct MenuItem {
    QString title;
    QString symbol;             // system symbol name; empty for none
    bool symbolTintRed = false; // the red lock of a tool that lacks access
    QString accessibilityText;
    bool checked = false;
    QString toolTip;
    QString keyEquivalent; // "," or "q": with ⌘ (upper case adds ⇧)
    bool enabled = true;
    bool separator = false;
    bool header = false;      // a heading over the items below it, never chosen
    bool destructive = false; // removes something the user made
    QVariant representedObject;
    std::function<void(const MenuItem&)> action; // none: the item only opens its submenu
    std::shared_ptr<class MenuModel> submenu;

    // An item that runs `action` when chosen (none: it only opens its submenu).
    static MenuItem make(const QString& title, std::function<void()> action = {}, const QString& key = {});
};

class MenuModel {
public:
    explicit MenuModel(QString title = {}) : m_title(std::move(title)) {}

    const QString& title() const { return m_title; }
    const std::vector<MenuItem>& items() const { return m_items; }
    std::vector<MenuItem>& items() { return m_items; }

    MenuItem& add(MenuItem item);
    void addSeparator();
    // A heading (not selectable) over the items that follow.
    void addHeader(const QString& title);
    void clear() { m_items.clear(); }

    // The first item with this title at this level; null when none.
    const MenuItem* find(const QString& title) const;
    // Follows titles through submenus ("All tools", "Audio", "Audio settings…").
    const MenuItem* find(const std::vector<QString>& path) const;
    // Runs the item's action as choosing it does; false when there is no such item or no action.
    bool choose(const std::vector<QString>& path) const;
    // The titles of this level, with "-" for separators and headings in brackets ("[Recent]").
    std::vector<QString> titles() const;

private:
    QString m_title;
    std::vector<MenuItem> m_items;
};

} // namespace plat
