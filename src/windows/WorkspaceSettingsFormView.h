#pragma once

#include "windows/WorkspacePage.h"

#include <QWidget>

class MixerKit;
class QLineEdit;
class WorkspaceAppsView;
class WorkspaceFoldersView;
class WorkspaceSessionView;
class WorkspaceShortcutsView;

// The settings form of one workspace profile: its name, its apps and folders (while it is
// configured), the session settings and the Shortcuts. Every control writes the whole profile at
// once through the page; made afresh for each chosen profile, so its sections start collapsed.
class WorkspaceSettingsForm : public QWidget {
    Q_OBJECT

public:
    WorkspaceSettingsForm(const WorkspacePage& page, MixerKit& mixer, QWidget* parent = nullptr);

    WorkspaceAppsView* apps() const { return m_apps; }
    WorkspaceFoldersView* folders() const { return m_folders; }
    WorkspaceSessionView* session() const { return m_session; }
    WorkspaceShortcutsView* shortcuts() const { return m_shortcuts; }

    static inline const QString nameFieldName = QStringLiteral("workspaceName");
    static constexpr int spacing = 16;
    static constexpr int namePadding = 14;

private:
    void refresh();

    WorkspacePage m_page;
    QLineEdit* m_name;
    WorkspaceAppsView* m_apps;
    WorkspaceFoldersView* m_folders;
    WorkspaceSessionView* m_session;
    WorkspaceShortcutsView* m_shortcuts;
};
