#include "platform/MenuPresenter.h"

#include "platform/Symbols.h"
#include "platform/Timer.h"

#include <QAction>

#include <memory>

namespace plat::MenuPresenter {

namespace {

void fill(QMenu* menu, const MenuModel& model)
{
    for (const MenuItem& item : model.items()) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (item.submenu) {
            QMenu* sub = menu->addMenu(item.title);
            fill(sub, *item.submenu);
            action = sub->menuAction();
        } else {
            action = menu->addAction(item.title);
        }
        if (!item.symbol.isEmpty())
            action->setIcon(Symbols::icon(item.symbol, item.symbolTintRed ? QColor(Qt::red) : QColor()));
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setToolTip(item.toolTip);
        action->setEnabled(item.enabled);
        if (!item.keyEquivalent.isEmpty()) {
            const QString key = item.keyEquivalent;
            const bool upper = key != key.toLower();
            action->setShortcut(
                QKeySequence(QStringLiteral("Meta+") + (upper ? QStringLiteral("Shift+") : QString()) + key.toUpper()));
        }
        if (item.action && !item.submenu) {
            auto copy = std::make_shared<MenuItem>(item);
            QObject::connect(action, &QAction::triggered, menu,
                             [copy] { post(nullptr, [copy] { copy->action(*copy); }); });
        }
    }
    menu->setToolTipsVisible(true);
}

} // namespace

QMenu* build(const MenuModel& model, QWidget* parent)
{
    auto* menu = new QMenu(model.title(), parent);
    fill(menu, model);
    return menu;
}

void popUp(const MenuModel& model, const QPoint& position)
{
    std::unique_ptr<QMenu> menu(build(model));
    menu->exec(position);
}

} // namespace plat::MenuPresenter
