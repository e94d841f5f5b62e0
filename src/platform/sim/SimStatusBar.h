#pragma once

#include "platform/MenuModel.h"

#include <vector>

namespace plat {

class StatusItem;

// The simulated menu bar's record: the status items that exist and the menus they showed.
class SimStatusBar {
public:
    StatusItem* item() const { return m_items.empty() ? nullptr : m_items.back(); }
    const std::vector<MenuModel>& menusShown() const { return m_menus; }

    void added(StatusItem* item) { m_items.push_back(item); }
    void removed(StatusItem* item) { std::erase(m_items, item); }
    void shown(const MenuModel& menu) { m_menus.push_back(menu); }
    void reset() { m_menus.clear(); }

private:
    std::vector<StatusItem*> m_items;
    std::vector<MenuModel> m_menus;
};

} // namespace plat
