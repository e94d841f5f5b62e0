/*
 * Builds studio menu items whose closures run after the menu has finished with them. command()
 * wires the action, and choice() adds the lock marks on top.
 */
#include "workflows/SelectionCommand.h"

#include "platform/Symbols.h"
#include "platform/Timer.h"

void SelectionCommand::choose() const
{
    // The queued call owns this copy, so it still runs if the item and its command are gone by
    // then.
    auto perform = m_perform;
    plat::post(nullptr, [perform] {
        if (perform)
            perform();
    });
}

namespace StudioMenu {

plat::MenuItem& command(plat::MenuModel& menu, const QString& title, const QString& symbol,
                        std::function<void()> perform)
{
    auto target = std::make_shared<const SelectionCommand>(std::move(perform));
    plat::MenuItem& item = menu.add(plat::MenuItem::make(title));
    item.action = [target](const plat::MenuItem&) { target->choose(); };
    item.symbol = plat::Symbols::has(symbol) ? symbol : QString();
    return item;
}

plat::MenuItem& choice(plat::MenuModel& menu, const QString& title, const QString& symbol, bool locked,
                       std::function<void()> perform)
{
    if (!locked)
        return command(menu, title, symbol, std::move(perform));
    plat::MenuItem& item = command(menu, title + lockSuffix, lockSymbol, std::move(perform));
    // A lock symbol the system lacks leaves the title suffix as the only mark.
    if (!item.symbol.isEmpty()) {
        item.accessibilityText = lockDescription;
        item.symbolTintRed = true;
    }
    return item;
}

} // namespace StudioMenu
