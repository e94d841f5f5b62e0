#pragma once

#include "shell/kit/SheetCard.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspacePage.h"

#include <optional>

class QVBoxLayout;

// The "Apps & windows" card of the workspace settings: the profile's apps in opening order, the
// buttons to add apps and remember their layout, and the Accessibility hint when windows are to
// be placed. Rebuilt only when what it shows changes.
class WorkspaceAppsView : public SheetCard {
    Q_OBJECT

public:
    explicit WorkspaceAppsView(const WorkspacePage& page, QWidget* parent = nullptr);

    // Shows the profile as the page now reads it.
    void present(const WorkspacePage& page);

    static inline const QString rememberName = QStringLiteral("workspaceRememberLayout");
    static inline const QString addName = QStringLiteral("workspaceAddApps");
    static inline const QString hintName = QStringLiteral("workspaceAppsHint");
    static inline const QString accessName = QStringLiteral("workspaceAccessHint");
    static constexpr int padding = 16;
    static constexpr int spacing = 12;

private:
    struct Shape {
        std::vector<WorkspaceApp> apps;
        std::vector<WorkspaceKit::Display> displays;
        bool guide = false;
        bool operator==(const Shape&) const = default;
    };
    void rebuild(const Shape& shape);

    WorkspacePage m_page;
    QVBoxLayout* m_column;
    std::optional<Shape> m_built;
};
