/*
 * Builds a simulated browser window in the accessibility tree and tracks which part of it has the
 * focus. Start creates the window and its nodes and then focuses the page. Keys that reach the
 * system are journaled only while this app is in front.
 */
#include "platform/sim/apps/SimSafari.h"

#include "platform/AX.h"
#include "platform/KeyCodes.h"
#include "platform/Sim.h"

namespace plat {

void SimSafari::start()
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    const auto running = Workspace::shared().running(bundleId);
    m_app = running ? *running : sim.workspace().launch(bundleId, QStringLiteral("Safari"));
    // A running process is reused, but the window and its nodes are created on every call, and the
    // stored ids then refer to the newest ones.
    m_window = sim.windows().open(m_app, {.title = QStringLiteral("Start Page")});
    m_addressField =
        ax.add(m_window, AX::Role::textField,
               {{AX::Attribute::description, QStringLiteral("Smart Search Field")}, {AX::Attribute::value, QString()}});
    const SimAX::NodeId scroll = ax.add(m_window, AX::Role::scrollArea);
    m_webArea = ax.add(scroll, QStringLiteral("AXWebArea"),
                       {{AX::Attribute::title, QStringLiteral("Start Page")}, {QStringLiteral("AXEditable"), false}});
    m_editable = ax.add(m_webArea, AX::Role::group, {{QStringLiteral("AXEditable"), true}});
    focus(m_webArea);
}

// The focus lives as an attribute of the application element, not in this class. Node 0 removes
// the attribute.
void SimSafari::focus(SimAX::NodeId node)
{
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId app = ax.application(m_app.pid());
    if (node == 0)
        ax.removeAttribute(app, AX::Attribute::focusedUIElement);
    else
        ax.setAttribute(app, AX::Attribute::focusedUIElement, QVariant::fromValue(ax.element(node)));
}

bool SimSafari::reach(const Event& event)
{
    // Before start there is no valid app, so every key is declined.
    if (!m_app.isValid() || event.type != EventType::keyDown)
        return false;
    const auto front = Sim::instance().workspace().frontmost();
    // Command must be the only modifier held; adding Shift makes the key pass by untaken.
    if (!front || !(*front == m_app) || (event.flags & EventFlag::modifiers) != EventFlag::command)
        return false;
    if (event.keyCode == KeyCodes::Code::leftBracket)
        m_journal.append(QStringLiteral("back"));
    else if (event.keyCode == KeyCodes::Code::rightBracket)
        m_journal.append(QStringLiteral("forward"));
    else
        return false;
    return true;
}

} // namespace plat
