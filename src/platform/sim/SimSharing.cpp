/*
 * Records what is shared through each service and, for AirDrop, builds the recipient sheet as
 * accessibility elements. `record` finds or launches the host application, replaces any earlier
 * sheet and adds one row per recipient. The sheet's id, its host's pid and its rows are kept
 * together and cleared together by `closeSheet`. Lookups check that an element still exists,
 * because it may have gone from the tree in the meantime.
 */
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

namespace {

// The application's windows as it answers them.
QVariantList windowsOf(SimAX& ax, SimAX::NodeId app)
{
    return ax.attribute(app, AX::Attribute::windows).toList();
}

} // namespace

void SimSharing::record(const QString& name, const QStringList& paths)
{
    // Every share is noted, whichever service it names; only AirDrop goes on to show a sheet.
    m_journal.push_back({name, paths});
    if (name != Sharing::airDrop)
        return;
    auto& workspace = Sim::instance().workspace();
    std::optional<RunningApp> host = Workspace::shared().running(m_host);
    if (!host)
        host = workspace.launch(
            m_host, m_host == Sharing::airDrop ? QStringLiteral("AirDrop") : QStringLiteral("SharingViewService"),
            ActivationPolicy::accessory);
    // Must come before the new ids are stored, since it uses the old sheet's id and pid to take it
    // down.
    closeSheet();
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId app = ax.application(host->pid());
    const SimAX::NodeId window =
        ax.add(app, QStringLiteral("AXWindow"), {{AX::Attribute::title, QStringLiteral("AirDrop")}});
    QVariantList windows = windowsOf(ax, app);
    // The application's window list is an attribute of its own, so the sheet is put into it
    // explicitly, at the front.
    windows.prepend(QVariant::fromValue(ax.element(window)));
    ax.setAttribute(app, AX::Attribute::windows, windows);
    m_sheet = window;
    m_sheetPid = host->pid();
    for (const QString& device : m_recipients) {
        const SimAX::NodeId row =
            ax.add(window, QStringLiteral("AXRow"), {{AX::Attribute::title, device}, {AX::Attribute::focused, false}});
        // Makes focus writable, so that a recipient can be chosen by focusing its row;
        // `focusedRecipient` reads it back.
        ax.setSettable(row, AX::Attribute::focused);
        m_sheetRows.push_back(row);
    }
}

bool SimSharing::isSheetOpen() const
{
    return m_sheet != 0 && Sim::instance().ax().exists(m_sheet);
}

quint64 SimSharing::row(const QString& device) const
{
    const auto& ax = Sim::instance().ax();
    for (const SimAX::NodeId row : m_sheetRows)
        if (ax.exists(row) && ax.attribute(row, AX::Attribute::title).toString() == device)
            return row;
    return 0;
}

void SimSharing::closeSheet()
{
    auto& ax = Sim::instance().ax();
    if (isSheetOpen()) {
        const SimAX::NodeId app = ax.application(m_sheetPid);
        QVariantList windows = windowsOf(ax, app);
        // Fetched before the removal below, as it is needed to find the sheet's entry in the
        // window list.
        const AXElement sheet = ax.element(m_sheet);
        windows.removeIf([&](const QVariant& window) { return window.value<AXElement>() == sheet; });
        ax.setAttribute(app, AX::Attribute::windows, windows);
        ax.remove(m_sheet);
    }
    // Reset even when the sheet had already gone, so no stale ids remain.
    m_sheet = 0;
    m_sheetPid = 0;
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
