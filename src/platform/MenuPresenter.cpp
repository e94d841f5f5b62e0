#include "platform/MenuPresenter.h"

#include "platform/KeyCodes.h"
#include "platform/LiteralText.h"
#include "platform/Sim.h"
#include "platform/SimulatedMacView.h"
#include "platform/Symbols.h"
#include "platform/Timer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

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

constexpr int headerMargin = 8;

// A heading's label stays in the active text colour though its row cannot be chosen (Qt greys out
// the widget of a disabled row).
class HeadingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(contentsRect(), int(Qt::AlignLeft | Qt::AlignVCenter), text());
    }
};

// Under the simulation's scripted mode (tests), or without widgets, the simulated Mac answers.
bool answeredBySimulation()
{
    return Sim::instance().isScripted() || !qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The chosen item's action, after the menu has closed.
void runLater(const MenuItem& item)
{
    auto copy = std::make_shared<MenuItem>(item);
    post(nullptr, [copy] { copy->action(*copy); });
}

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
        if (item.header) {
            // A heading: a bold row in the menu's own text colour, never highlighted or chosen.
            auto* heading = new QWidgetAction(menu);
            auto* label = new HeadingLabel(item.title);
            label->setTextFormat(Qt::PlainText);
            label->setObjectName(QString::fromLatin1(headerName));
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
            label->setContentsMargins(headerMargin, headerMargin / 2, headerMargin, headerMargin / 2);
            heading->setDefaultWidget(label);
            heading->setText(title);
            heading->setFont(font);
            heading->setEnabled(false);
            menu->addAction(heading);
            continue;
        }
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
        if (item.action && !item.submenu)
            QObject::connect(action, &QAction::triggered, menu, [item] { runLater(item); });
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

void popUpOnDisplay(const MenuModel& model, const QPointF& point)
{
    popUp(model, answeredBySimulation() ? point.toPoint() : SimulatedMacView::onDesktop(point));
}

void popUp(const MenuModel& model, const QPoint& position)
{
    if (answeredBySimulation()) {
        if (const MenuItem* chosen = Sim::instance().dialogs().answer(model, position))
            runLater(*chosen);
        return;
    }
    std::unique_ptr<QMenu> menu(build(model));
    menu->exec(position);
}

} // namespace plat::MenuPresenter
