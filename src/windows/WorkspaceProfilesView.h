#pragma once

#include "windows/WorkspacePage.h"

#include <QWidget>

class Center;
class PlainButton;
class PopUpButton;
class QHBoxLayout;
class QVBoxLayout;
class SoftButton;
class WorkspaceKit;
class WorkspaceLaunchView;
class WorkspaceSettingsForm;

// The "Workspace Profiles" page: the profile bar, the launch card, the notice line (after a line
// saying so when stored profiles could not be read), the settings form of the chosen profile and
// the footer. It keeps nothing of its own; the profile bar and the
// form are disabled while a session runs, and the form is made afresh for each chosen profile.
class WorkspaceProfilesView : public QWidget {
    Q_OBJECT

public:
    WorkspaceProfilesView(WorkspaceKit& kit, Center* center, QWidget* parent = nullptr);

    WorkspaceLaunchView* launch() const { return m_launch; }
    WorkspaceSettingsForm* form() const { return m_form; }
    // The options menu of the profile bar.
    plat::MenuModel options() const { return WorkspacePage::drawn(m_kit, m_center).optionsMenu(); }

    static inline const QString barName = QStringLiteral("workspaceBar");
    static inline const QString pickerName = QStringLiteral("workspacePicker");
    static inline const QString newName = QStringLiteral("workspaceNew");
    static inline const QString optionsName = QStringLiteral("workspaceOptions");
    static inline const QString noticeName = QStringLiteral("workspaceNotice");
    static inline const QString keptAsideName = QStringLiteral("workspaceKeptAside");
    static inline const QString footerName = QStringLiteral("workspaceFooter");
    static constexpr int spacing = 16;
    static constexpr int barSpacing = 10;
    static constexpr int pickerWidth = 290;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshBar();
    void refreshNotice();
    void rebuildForm();
    void refreshActive();

    WorkspaceKit& m_kit;
    Center* m_center;
    QVBoxLayout* m_column;
    QWidget* m_bar;
    PopUpButton* m_picker;
    WorkspaceLaunchView* m_launch;
    QWidget* m_notice;
    WorkspaceSettingsForm* m_form = nullptr;
    std::vector<WorkspacePage::Choice> m_choices;
};
