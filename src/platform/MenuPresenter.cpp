#include "platform/MenuPresenter.h"

#include "platform/KeyCodes.h"
#include "platform/LiteralText.h"
#include "platform/Symbols.h"
#include "platform/Timer.h"

#include <QAction>

#include <memory>

namespace plat::MenuPresenter {

namespace {

// "q" is ⌘Q, "Z" ⇧⌘Z (⌘ being Meta), "," ⌘,.
QKeySequence keySequence(const QString& keyEquivalent)
{
    const bool upper = keyEquivalent != keyEquivalent.toLower();
    return QKeySequence(QStringLiteral("Meta+") + (upper ? QStringLiteral("Shift+") : QString()) +
                        keyEquivalent.toUpper());
}

void fill(QMenu* menu, const MenuModel& model)
{
    for (const MenuItem& item : model.items()) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        const QString title = literalText(item.title);
        if (item.submenu) {
            QMenu* sub = menu->addMenu(title);
            fill(sub, *item.submenu);
            action = sub->menuAction();
        } else {
            action = menu->addAction(title);
        }
        if (!item.symbol.isEmpty())
            action->setIcon(Symbols::icon(item.symbol, item.symbolTintRed ? QColor(Qt::red) : QColor()));
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setToolTip(item.toolTip);
        action->setEnabled(item.enabled);
        if (!item.keyEquivalent.isEmpty()) {
            const QKeySequence shortcut = keySequence(item.keyEquivalent);
            action->setShortcut(shortcut);
            // The menu shows what follows a tab as the shortcut, in place of Qt's own "Meta+Q".
            action->setText(title + QLatin1Char('\t') + KeyCodes::shortcutText(shortcut[0]));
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
    auto* menu = new QMenu(literalText(model.title()), parent);
    fill(menu, model);
    return menu;
}

void popUp(const MenuModel& model, const QPoint& position)
{
    std::unique_ptr<QMenu> menu(build(model));
    menu->exec(position);
}

} // namespace plat::MenuPresenter
