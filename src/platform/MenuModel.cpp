/*
 * Holds a menu as a tree of plain items and reads it back by title. Each level appends to a vector
 * of its own and submenus hang off items, so a path is followed one title per level, both to look
 * an item up and to choose it.
 */
#include "platform/MenuModel.h"

namespace plat {

MenuItem MenuItem::make(const QString& title, std::function<void()> action, const QString& key)
{
    MenuItem item;
    item.title = title;
    item.keyEquivalent = key;
    // An empty action stays empty: wrapped, it would pass the check in choose() and then throw
    // when called.
    if (action)
        item.action = [action = std::move(action)](const MenuItem&) { action(); };
    return item;
}

MenuItem& MenuModel::add(MenuItem item)
{
    m_items.push_back(std::move(item));
    // The reference points into the vector, so adding another item may invalidate it.
    return m_items.back();
}

void MenuModel::addSeparator()
{
    MenuItem item;
    item.separator = true;
    m_items.push_back(std::move(item));
}

void MenuModel::addHeader(const QString& title)
{
    MenuItem item;
    item.title = title;
    item.header = true;
    item.enabled = false;
    m_items.push_back(std::move(item));
}

const MenuItem* MenuModel::find(const QString& title) const
{
    for (const MenuItem& item : m_items)
        if (!item.separator && item.title == title)
            return &item;
    return nullptr;
}

const MenuItem* MenuModel::find(const std::vector<QString>& path) const
{
    const MenuModel* level = this;
    const MenuItem* item = nullptr;
    for (const QString& title : path) {
        if (!level)
            return nullptr;
        item = level->find(title);
        if (!item)
            return nullptr;
        // Null for an item without a submenu, so a path that goes on below it finds nothing.
        level = item->submenu.get();
    }
    // Still null for an empty path, which choose() answers with false.
    return item;
}

bool MenuModel::choose(const std::vector<QString>& path) const
{
    const MenuItem* item = find(path);
    if (!item || !item->action || !item->enabled)
        return false;
    item->action(*item);
    return true;
}

std::vector<QString> MenuModel::titles() const
{
    std::vector<QString> result;
    for (const MenuItem& item : m_items) {
        if (item.separator)
            result.push_back(QStringLiteral("-"));
        else if (item.header)
            result.push_back(QLatin1Char('[') + item.title + QLatin1Char(']'));
        else
            result.push_back(item.title);
    }
    return result;
}

} // namespace plat
