#pragma once

#include "windows/WorkspacePage.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class WorkspaceKit;

// The launch card of the workspace profiles page: the chosen profile (or the active session) on
// a dark gradient, with the controls to start, pin, bind or restore it, or to add the first apps
// and folders. Rebuilt only when what it shows changes.
class WorkspaceLaunchView : public QWidget {
    Q_OBJECT

public:
    WorkspaceLaunchView(WorkspaceKit& kit, Center* center, QWidget* parent = nullptr);

    // The context menu the card offers now.
    plat::MenuModel menu() const { return page().launchMenu(); }

    static inline const QString titleName = QStringLiteral("workspaceLaunchTitle");
    static inline const QString subtitleName = QStringLiteral("workspaceLaunchSubtitle");
    static inline const QString pinName = QStringLiteral("workspacePin");
    static inline const QString shortcutName = QStringLiteral("workspaceShortcut");
    static inline const QString startName = QStringLiteral("workspaceStart");
    static inline const QString restoreName = QStringLiteral("workspaceRestore");
    static inline const QString addName = QStringLiteral("workspaceAdd");
    static inline const QString progressName = QStringLiteral("workspaceProgress");
    static constexpr int padding = 19;
    static constexpr int spacing = 14;
    static constexpr double radius = 19;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Shape {
        WorkspacePage::Launch launch = WorkspacePage::Launch::unconfigured;
        QString title;
        QString subtitle;
        bool busy = false;
        bool pinned = false;
        bool operator==(const Shape&) const = default;
    };
    WorkspacePage page() const { return WorkspacePage::drawn(m_kit, m_center); }
    Shape shape() const;
    void refresh();
    void rebuild();

    WorkspaceKit& m_kit;
    Center* m_center;
    QHBoxLayout* m_row;
    std::optional<Shape> m_built;
};
