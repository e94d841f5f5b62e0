#pragma once

#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QString>
#include <QStringList>

namespace plat {

// Preview ("com.apple.Preview") on the simulated Mac: installed in /Applications and opened with
// files through the workspace (it launches, comes to the front and shows them). Its menu bar
// ("AXMenuBar" of the application) holds the View menu with "Show Markup Toolbar", an "AXMenuItem"
// whose press shows the toolbar and turns the item into "Hide Markup Toolbar".
class SimPreview {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.Preview");
    static inline const QString name = QStringLiteral("Preview");

    // Installs Preview (not running); returns where it lives on the Mac.
    QString install();
    // Preview runs (launched when it does not yet) with its menu bar.
    void start();
    RunningApp app() const { return m_app; }

    bool isMarkupShown() const { return m_markupShown; }
    // The markup item of the View menu; 0 before `start`.
    SimAX::NodeId markupItem() const { return m_markupItem; }
    // The files opened with Preview, in order.
    const QStringList& opened() const { return m_opened; }

    void reset() { *this = SimPreview(); }

    // Used by the simulated workspace when files are opened with Preview (running and in front).
    QString open(const QStringList& paths);

private:
    RunningApp m_app;
    SimAX::NodeId m_markupItem = 0;
    bool m_markupShown = false;
    QStringList m_opened;
};

} // namespace plat
