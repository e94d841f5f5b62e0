#pragma once

#include "platform/Event.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QString>
#include <QStringList>

namespace plat {

// Safari ("com.apple.Safari") on the simulated Mac: one window showing a page, whose parts can
// take the focus as the user clicks them: the page itself ("AXWebArea", "AXEditable" false), the
// address field ("AXTextField") and an editable region of the page ("AXGroup", "AXEditable"
// true). While Safari is frontmost, ⌘[ and ⌘] reaching the system go back and forward.
class SimSafari {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.Safari");

    // Safari runs (launched when it does not yet) with its window, the page focused.
    void start();
    RunningApp app() const { return m_app; }

    SimAX::NodeId webArea() const { return m_webArea; }
    SimAX::NodeId addressField() const { return m_addressField; }
    SimAX::NodeId editableGroup() const { return m_editable; }
    // The user clicks into one of them (0: nothing has the focus).
    void focus(SimAX::NodeId node);

    // What the keys did, in order: "back", "forward".
    const QStringList& journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }

    void reset() { *this = SimSafari(); }

    // Used by the simulated event system: a key that reached the system; true when Safari was
    // frontmost and took it.
    bool reach(const Event& event);

private:
    RunningApp m_app;
    SimAX::NodeId m_window = 0;
    SimAX::NodeId m_webArea = 0;
    SimAX::NodeId m_addressField = 0;
    SimAX::NodeId m_editable = 0;
    QStringList m_journal;
};

} // namespace plat
