#pragma once

#include "app/Group.h"

#include <QWidget>

#include <optional>

class Center;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

// The explanation block above a group page's tool rows: how the group's tools are reached, the
// folder they work on, and buttons to related pages and tools. Groups without such help, and no
// group, show nothing.
class LibraryLinksView : public QWidget {
    Q_OBJECT

public:
    LibraryLinksView(Center& center, std::optional<Group> group, QWidget* parent = nullptr);

    // True when the group has anything to show.
    bool isEmpty() const { return m_empty; }

    static inline const QString viewName = QStringLiteral("libraryLinks");
    static inline const QString linkName = QStringLiteral("libraryLink");
    static inline const QString runName = QStringLiteral("libraryRun");
    static inline const QString textName = QStringLiteral("libraryText");
    static inline const QString folderName = QStringLiteral("libraryFolder");

private:
    void rebuild();
    // A button to the main window's page `page`.
    QWidget* link(const QString& title, const QString& page, QWidget* parent);
    // A button that runs the tool `id`.
    QWidget* run(const QString& title, const QString& id, QWidget* parent);
    // The read-only line showing the folder stored under `key`.
    QWidget* folder(const QString& key, const QString& title, QWidget* parent);
    QWidget* text(const QString& value, QWidget* parent);
    QHBoxLayout* row(QBoxLayout* into, QWidget* parent);

    Center& m_center;
    std::optional<Group> m_group;
    QWidget* m_content = nullptr;
    QString m_drawn;
    bool m_empty = true;
};
