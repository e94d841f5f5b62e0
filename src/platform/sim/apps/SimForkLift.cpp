/*
 * Presents a one-window file manager through the accessibility tree and answers the file keys sent
 * to it. `start` comes first: it adds the window and list nodes that the rename field and the
 * focus depend on. `beginRename` and `endRename` add and remove a text field under the list and
 * move the application's focused element with it. `reach` takes the keys, leaves the file work to
 * SimFinder and keeps only the folder and the selection here.
 */
#include "platform/sim/apps/SimForkLift.h"

#include "platform/AX.h"
#include "platform/KeyCodes.h"
#include "platform/Sim.h"
#include "platform/sim/SimFinder.h"

#include <QDir>

namespace plat {

void SimForkLift::start(const QString& folder, const QString& bundle)
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    const auto running = Workspace::shared().running(bundle);
    // An instance that already runs is adopted, so a second one is not launched under the same
    // bundle id.
    m_app = running ? *running : sim.workspace().launch(bundle, QStringLiteral("ForkLift"));
    m_started = true;
    m_folder = QDir::cleanPath(folder);
    const SimAX::NodeId app = ax.application(m_app.pid());
    m_window = ax.add(app, AX::Role::window,
                      {{AX::Attribute::subrole, AX::Subrole::standardWindow},
                       {AX::Attribute::title, QStringLiteral("ForkLift")},
                       {AX::Attribute::position, QPointF(200, 120)},
                       {AX::Attribute::size, QSizeF(900, 560)}});
    m_list = ax.add(m_window, AX::Role::outline,
                    {{AX::Attribute::position, QPointF(200, 170)}, {AX::Attribute::size, QSizeF(900, 510)}});
    ax.setAttribute(app, AX::Attribute::windows, QVariantList{QVariant::fromValue(ax.element(m_window))});
    ax.setAttribute(app, AX::Attribute::focusedWindow, QVariant::fromValue(ax.element(m_window)));
    focus(m_list);
}

void SimForkLift::setFolder(const QString& folder)
{
    m_folder = QDir::cleanPath(folder);
    // The selected paths were chosen in the previous folder, so a later ⌘C must not copy them.
    m_selection.clear();
}

void SimForkLift::beginRename()
{
    // A nonzero `m_renameField` doubles as the "rename under way" flag; a second call would
    // otherwise overwrite the id of a field still in the tree.
    if (!m_started || m_renameField)
        return;
    m_renameField = Sim::instance().ax().add(m_list, AX::Role::textField, {{AX::Attribute::focused, true}});
    focus(m_renameField);
}

void SimForkLift::endRename()
{
    if (!m_renameField)
        return;
    Sim::instance().ax().remove(m_renameField);
    // Back to 0, or `reach` would go on withholding the file keys and `beginRename` would refuse
    // to start.
    m_renameField = 0;
    focus(m_list);
}

void SimForkLift::focus(SimAX::NodeId node)
{
    auto& ax = Sim::instance().ax();
    ax.setAttribute(ax.application(m_app.pid()), AX::Attribute::focusedUIElement,
                    QVariant::fromValue(ax.element(node)));
}

bool SimForkLift::reach(const Event& event)
{
    if (!m_started)
        return false;
    const auto front = Sim::instance().workspace().frontmost();
    if (!front || !(*front == m_app))
        return false;
    // Events other than key-downs, and keys typed during a rename, count as taken but touch no
    // files.
    if (event.type != EventType::keyDown || m_renameField)
        return true;
    // Flags that are not modifiers are masked off so that the comparisons below can be exact.
    const EventFlags mods = event.flags & EventFlag::modifiers;
    if (event.keyCode == KeyCodes::Code::c && mods == EventFlag::command) {
        SimFinder::copyItems(m_selection);
    } else if (event.keyCode == KeyCodes::Code::v &&
               (mods == EventFlag::command || mods == (EventFlag::alternate | EventFlag::command))) {
        // The second argument is true for ⌥⌘V, which moves, and false for ⌘V, which copies.
        const QStringList arrived = SimFinder::pasteItems(m_folder, mods != EventFlag::command);
        // A paste that brings nothing leaves the selection as it was.
        if (!arrived.isEmpty())
            m_selection = arrived;
    }
    return true;
}

} // namespace plat
