#pragma once

#include "app/Feature.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class Center;
class ToolRowView;

// The rows of the page the main window shows, kept across a rebuild of the page: a row depends
// only on its tool (and redraws itself as that changes), so the next page takes the rows it
// shares with the last one instead of building them again. Typing a search changes the page
// with nearly every keystroke while most of its rows stay.
class ToolRowPoolView {
public:
    // Kept rows wait, hidden, inside `home` (a window of their own would take the focus).
    explicit ToolRowPoolView(QWidget* home);
    ~ToolRowPoolView();
    ToolRowPoolView(const ToolRowPoolView&) = delete;
    ToolRowPoolView& operator=(const ToolRowPoolView&) = delete;

    // Takes the rows out of a page that is about to go, before it is deleted.
    void keep(QWidget* page);
    // Whether a row of this tool is kept.
    bool holds(const QString& id) const { return !m_kept.value(id).isNull(); }
    // The kept row of this tool, or a new one; the caller places it and shows it.
    ToolRowView* take(Center& center, const Feature& entry);
    // Deletes the kept rows the new page did not take.
    void dropUnused();

private:
    QWidget* m_shelf; // never shown: holds kept rows between two pages
    QHash<QString, QPointer<ToolRowView>> m_kept;
};
