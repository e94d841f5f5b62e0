/*
 * Builds a simulated app with a menu bar in the accessibility tree, and records the files opened
 * with it. Opening files goes through the start step first, so the app is running with its menus
 * before the paths are recorded. Pressing the markup item flips a flag and retitles that item.
 */
#include "platform/sim/apps/SimPreview.h"

#include "platform/AX.h"
#include "platform/Sim.h"
#include "platform/sim/WindowScenes.h"

namespace plat {

QString SimPreview::install()
{
    return Sim::instance().workspace().install(bundleId, name);
}

void SimPreview::start()
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    const auto running = Workspace::shared().running(bundleId);
    // Nothing is rebuilt while the same process runs and its markup node still exists. If either
    // has gone, the menus are made again and the toolbar counts as hidden.
    if (running && *running == m_app && ax.exists(m_markupItem))
        return;
    m_app = running ? *running : sim.workspace().launch(bundleId, name);
    m_markupShown = false;
    const scene::MenuBar bar = scene::menuBar(
        m_app, {name, QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"), QStringLiteral("Go"),
                QStringLiteral("Tools"), QStringLiteral("Window"), QStringLiteral("Help")});
    ax.setAttribute(ax.application(m_app.pid()), QStringLiteral("AXMenuBar"), QVariant::fromValue(ax.element(bar.bar)));
    // Items are counted from zero in the order of the titles above, so 3 is View; a title inserted
    // before it would shift this index.
    const SimAX::NodeId view = ax.add(bar.items.at(3), QStringLiteral("AXMenu"));
    for (const QString& title : {QStringLiteral("Hide Sidebar"), QStringLiteral("Show Markup Toolbar"),
                                 QStringLiteral("Hide Toolbar"), QStringLiteral("Enter Full Screen")}) {
        const SimAX::NodeId item = ax.add(view, QStringLiteral("AXMenuItem"), {{AX::Attribute::title, title}});
        if (title != QLatin1String("Show Markup Toolbar")) {
            ax.addAction(item, AX::Action::press, QStringLiteral("press"));
            continue;
        }
        m_markupItem = item;
        // The handler reads the members at press time, so this object must outlive the menu item.
        ax.addAction(item, AX::Action::press, QStringLiteral("press"), [this] {
            m_markupShown = !m_markupShown;
            Sim::instance().ax().setAttribute(m_markupItem, AX::Attribute::title,
                                              m_markupShown ? QStringLiteral("Hide Markup Toolbar")
                                                            : QStringLiteral("Show Markup Toolbar"));
        });
    }
}

QString SimPreview::open(const QStringList& paths)
{
    start();
    m_opened.append(paths);
    return {};
}

} // namespace plat
