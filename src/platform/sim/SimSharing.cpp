#include "platform/sim/SimSharing.h"

#include "platform/AX.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

namespace plat {

SimSharing::SimSharing()
    : m_services{{Sharing::airDrop, QStringLiteral("AirDrop")},
                 {Sharing::mail, QStringLiteral("Mail")},
                 {Sharing::messages, QStringLiteral("Messages")}}
{
}

void SimSharing::setRefuses(const QString& name, bool refuses)
{
    if (refuses)
        m_refused.insert(name);
    else
        m_refused.remove(name);
}

void SimSharing::record(const QString& name, const QStringList& paths)
{
    m_journal.push_back({name, paths});
    if (name != Sharing::airDrop)
        return;
    auto& workspace = Sim::instance().workspace();
    std::optional<RunningApp> extension = Workspace::shared().running(Sharing::airDrop);
    if (!extension)
        extension = workspace.launch(Sharing::airDrop, QStringLiteral("AirDrop"), ActivationPolicy::accessory);
    closeSheet();
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId app = ax.application(extension->pid());
    const SimAX::NodeId window =
        ax.add(app, QStringLiteral("AXWindow"), {{AX::Attribute::title, QStringLiteral("AirDrop")}});
    ax.setAttribute(app, AX::Attribute::windows, QVariantList{QVariant::fromValue(ax.element(window))});
    m_sheet = window;
    for (const QString& device : m_recipients) {
        const SimAX::NodeId row =
            ax.add(window, QStringLiteral("AXRow"), {{AX::Attribute::title, device}, {AX::Attribute::focused, false}});
        ax.setSettable(row, AX::Attribute::focused);
        m_sheetRows.push_back(row);
    }
}

bool SimSharing::isSheetOpen() const
{
    return m_sheet != 0 && Sim::instance().ax().exists(m_sheet);
}

void SimSharing::closeSheet()
{
    auto& ax = Sim::instance().ax();
    if (isSheetOpen()) {
        if (const auto extension = Workspace::shared().running(Sharing::airDrop))
            ax.setAttribute(ax.application(extension->pid()), AX::Attribute::windows, QVariantList{});
        ax.remove(m_sheet);
    }
    m_sheet = 0;
    m_sheetRows.clear();
}

QString SimSharing::focusedRecipient() const
{
    const auto& ax = Sim::instance().ax();
    for (const SimAX::NodeId row : m_sheetRows)
        if (ax.exists(row) && ax.attribute(row, AX::Attribute::focused).toBool())
            return ax.attribute(row, AX::Attribute::title).toString();
    return {};
}

} // namespace plat
