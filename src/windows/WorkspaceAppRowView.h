#pragma once

#include "windows/WorkspacePage.h"

#include <QWidget>

// One application of a workspace profile: its name, the display and the window layout of its
// main window, and the button that removes it; its context menu remembers, places and moves it.
class WorkspaceAppRowView : public QWidget {
    Q_OBJECT

public:
    WorkspaceAppRowView(const WorkspacePage& page, const WorkspaceApp& app, QWidget* parent = nullptr);

    plat::MenuModel menu() const { return m_page.appMenu(m_app); }

    static QString nameFor(const QString& id) { return QStringLiteral("workspaceApp:") + id; }
    static inline const QString displayName = QStringLiteral("workspaceAppDisplay");
    static inline const QString layoutName = QStringLiteral("workspaceAppLayout");
    static inline const QString removeName = QStringLiteral("workspaceAppRemove");
    static constexpr int spacing = 9;
    static constexpr int displayWidth = 167;
    static constexpr int layoutWidth = 137;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    WorkspacePage m_page;
    WorkspaceApp m_app;
};
