#pragma once

#include "shell/kit/SheetCard.h"
#include "windows/WorkspacePage.h"

#include <QUrl>

#include <optional>
#include <vector>

class QVBoxLayout;

// The "Project folders" card of the workspace settings: the folders a profile opens in Finder,
// each with its removal button and a context menu to open or remove it. Rebuilt only when the
// folders change.
class WorkspaceFoldersView : public SheetCard {
    Q_OBJECT

public:
    explicit WorkspaceFoldersView(const WorkspacePage& page, QWidget* parent = nullptr);

    void present(const WorkspacePage& page);

    static QString rowName(const QUrl& folder) { return QStringLiteral("workspaceFolder:") + folder.path(); }
    static inline const QString addName = QStringLiteral("workspaceAddFolders");
    static inline const QString hintName = QStringLiteral("workspaceFoldersHint");
    static inline const QString removeName = QStringLiteral("workspaceFolderRemove");
    static constexpr int padding = 16;
    static constexpr int spacing = 10;

private:
    void rebuild(const std::vector<QUrl>& folders);

    WorkspacePage m_page;
    QVBoxLayout* m_column;
    std::optional<std::vector<QUrl>> m_built;
};
