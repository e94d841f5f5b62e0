#pragma once

#include "platform/MenuModel.h"

#include <QString>

#include <functional>
#include <memory>

// The target of every studio menu item: holds the item's closure and runs it on a later turn of
// the main thread, once the menu has closed, never inside the menu's own handling. The item's
// action keeps the command alive, so the command and all its closure captured live exactly as
// long as the item.
class SelectionCommand {
public:
    explicit SelectionCommand(std::function<void()> perform) : m_perform(std::move(perform)) {}

    // What choosing the item does: queues the closure and returns at once.
    void choose() const;

private:
    std::function<void()> m_perform;
};

namespace StudioMenu {

// Appended to the title of an item whose tool still lacks a permission.
inline const QString lockSuffix = QStringLiteral("  ·  Set up…");
inline const QString lockSymbol = QStringLiteral("lock.fill");
inline const QString lockDescription = QStringLiteral("Requires access");

// Appends a plain action item: the title, the system symbol (none when the system does not know
// it), no key equivalent, and `perform` run through a SelectionCommand.
plat::MenuItem& command(plat::MenuModel& menu, const QString& title, const QString& symbol,
                        std::function<void()> perform);
// The same, marked locked when asked: the title gets the lock suffix and the symbol is a red lock,
// whatever `symbol` says. A locked item still runs its closure when chosen.
plat::MenuItem& choice(plat::MenuModel& menu, const QString& title, const QString& symbol, bool locked,
                       std::function<void()> perform);

} // namespace StudioMenu
