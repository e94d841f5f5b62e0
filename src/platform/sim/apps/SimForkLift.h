#pragma once

#include "platform/Event.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QString>
#include <QStringList>

namespace plat {

// A second file manager, ForkLift, that answers only copy, paste and move of files (⌘C, ⌘V,
// ⌥⌘V) in its one window: a folder, a selection, and a rename field that can take the focus.
class SimForkLift {
public:
    static inline const QString bundleId = QStringLiteral("com.binarynights.ForkLift");
    static inline const QString setappBundleId = QStringLiteral("com.binarynights.ForkLift-setapp");

    // ForkLift runs (under either of its bundle ids) with one window on the folder, its list focused.
    void start(const QString& folder, const QString& bundle = bundleId);
    bool isStarted() const { return m_started; }
    RunningApp app() const { return m_app; }

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);
    void select(const QStringList& paths) { m_selection = paths; }
    QStringList selection() const { return m_selection; }
    // A name being edited takes the focus from the list.
    void beginRename();
    void endRename();

    // Its answer to a key that reached the system while it is frontmost; true when it was.
    bool reach(const Event& event);

    void reset() { *this = SimForkLift(); }

private:
    void focus(SimAX::NodeId node);

    bool m_started = false;
    RunningApp m_app;
    QString m_folder;
    QStringList m_selection;
    SimAX::NodeId m_window = 0;
    SimAX::NodeId m_list = 0;
    SimAX::NodeId m_renameField = 0;
};

} // namespace plat
