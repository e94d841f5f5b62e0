#pragma once

#include "shell/kit/SheetCard.h"
#include "windows/WorkspacePage.h"

class DisclosureGroupView;
class QLineEdit;
class TextBlock;

// The "Focus & Shortcuts" section of the workspace settings, collapsed at first: the names of the
// Shortcuts run when a session starts and when it is restored, under a one-line summary.
class WorkspaceShortcutsView : public SheetCard {
    Q_OBJECT

public:
    explicit WorkspaceShortcutsView(const WorkspacePage& page, QWidget* parent = nullptr);

    void present(const WorkspacePage& page);
    DisclosureGroupView* group() const { return m_group; }

    static inline const QString groupName = QStringLiteral("workspaceShortcuts");
    static inline const QString summaryName = QStringLiteral("workspaceShortcutsSummary");
    static inline const QString openName = QStringLiteral("workspaceOpenShortcuts");
    static inline const QString enterName = QStringLiteral("workspaceEnter");
    static inline const QString leaveName = QStringLiteral("workspaceLeave");
    static constexpr int padding = 16;

private:
    WorkspacePage m_page;
    DisclosureGroupView* m_group;
    TextBlock* m_summary;
    QLineEdit* m_enter;
    QLineEdit* m_leave;
};
