#include "platform/MenuPresenter.h"

#include "platform/KeyCodes.h"
#include "platform/LiteralText.h"
#include "platform/Symbols.h"
#include "platform/Timer.h"

#include <QAction>
#include <QEvent>
#include <QPointer>

#include <memory>
#include <vector>

namespace plat::MenuPresenter {

namespace {

// "q" is ⌘Q, "Z" ⇧⌘Z (⌘ being Meta), "," ⌘,.
QKeySequence keySequence(const QString& keyEquivalent)
{
    const bool upper = keyEquivalent != keyEquivalent.toLower();
    return QKeySequence(QStringLiteral("Meta+") + (upper ? QStringLiteral("Shift+") : QString()) +
                        keyEquivalent.toUpper());
}

// Keeps the items' symbols in the menu's text colour, and in its highlighted text colour on the
// selected row, whenever the palette changes with the appearance.
class SymbolTint : public QObject {
public:
    explicit SymbolTint(QMenu* menu) : QObject(menu), m_menu(menu) { menu->installEventFilter(this); }

    void add(QAction* action, const MenuItem& item)
    {
        m_symbols.push_back({action, item.symbol, item.symbolTintRed});
        apply(m_symbols.back());
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            for (const Entry& entry : m_symbols)
                apply(entry);
        return false;
    }

private:
    struct Entry {
        QPointer<QAction> action;
        QString symbol;
        bool red;
    };

    void apply(const Entry& entry) const
    {
        if (!entry.action)
            return;
        const QPalette& palette = m_menu->palette();
        entry.action->setIcon(Symbols::icon(entry.symbol, entry.red ? QColor(Qt::red) : palette.color(QPalette::Text),
                                            palette.color(QPalette::HighlightedText)));
    }

    QMenu* m_menu;
    std::vector<Entry> m_symbols;
};

void fill(QMenu* menu, const MenuModel& model)
{
    auto* tint = new SymbolTint(menu);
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
            tint->add(action, item);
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
