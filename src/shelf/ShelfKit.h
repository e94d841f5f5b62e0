#pragma once

#include "platform/Cancellation.h"
#include "shelf/ShelfGroup.h"
#include "shelf/ShelfItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace plat {
struct Alert;
}

// The drag shelf's model: named shelves of checked file references and texts, kept in memory for
// the run, one active shelf with a selection, a one-line notice, the pinned destination folders
// (the only thing stored) and the background copy job. Main thread only.
class ShelfKit : public QObject {
    Q_OBJECT

public:
    ShelfKit();
    ~ShelfKit() override;

    // Installed by the studio hub; an absent one means the request is ignored.
    std::function<void(const QList<QUrl>&)> prepare;
    std::function<void(const QList<QUrl>&)> actions;
    std::function<void(const QString&)> textActions;

    inline static const QString pinKey = QStringLiteral("studio.shelf.destinations");

    const QList<ShelfGroup>& groups() const { return m_groups; }
    int active() const { return m_active; }
    const QSet<QUuid>& selection() const { return m_selection; }
    const QList<QUrl>& pins() const { return m_pins; }
    const QString& notice() const { return m_notice; }
    bool copying() const { return m_copying; }
    bool dragActive() const { return m_dragActive; }
    int serial() const { return m_serial; }
    bool hasCopyJob() const { return m_copyingJob.has_value(); }

    // The items of the active shelf; the selected ones in shelf order, or all when none is selected.
    const QList<ShelfItem>& items() const { return m_groups[m_active].items; }
    QList<ShelfItem> targets() const;

    // Cancels the copy job and closes the panel; the shelves go back to one empty "Shelf 1".
    void stop();
    // Adds the admitted files and the texts of a fitting size to the active shelf; true when it changed.
    bool ingest(const QList<QUrl>& urls, const QStringList& texts);
    void select(int index);
    void setSelection(const QSet<QUuid>& ids);
    void newShelf();
    // Ask, on the panel, for a new name of the active shelf, or whether to remove (clear) it.
    void renameShelf();
    void discard();
    void remove(const QList<ShelfItem>& items);
    void relocate(const QList<ShelfItem>& items, const QUuid& shelf);
    // The URLs of the file and folder items once each still names the file added; none (with the
    // notice set) at the first that does not.
    std::optional<QList<QUrl>> checkedFiles(const QList<ShelfItem>& items);
    void setDragActive(bool active);

    // Makes the floating panel the first time (pins loaded, placed at the top right of the screen
    // under the pointer) and brings it to the front without activating the application.
    void showPanel();
    // The panel the sheets belong to; rename and discard do nothing without it.
    void setPanel(QObject* panel) { m_panel = panel; }
    QObject* panel() const { return m_panel; }
    // Reads the pinned folders from the settings; the panel calls it whenever it is made.
    void loadPins();
    // Asks, on the panel, for a folder to pin (`pin`), a folder to copy `copying` into, or (neither)
    // files and folders to add to the active shelf.
    void choose(bool pin, const std::optional<QList<ShelfItem>>& copying);
    void pin(const QUrl& folder);
    void unpin(const QUrl& folder);
    // Starts copying the items into the folder in the background; ignored while a copy runs, for no
    // items, or when one of them is a folder.
    void copy(const QList<ShelfItem>& items, const QUrl& folder);

    // The sheets' contents and what their answers do, for the panel to show.
    static plat::Alert renameAlert(const QString& name);
    plat::Alert discardAlert() const;
    void renamed(const QUuid& shelf, const QString& text);
    void discarded(const QUuid& shelf);

Q_SIGNALS:
    void groupsChanged();
    void activeChanged();
    void selectionChanged();
    void pinsChanged();
    void noticeChanged();
    void copyingChanged();
    void dragActiveChanged();
    // Asks the panel to close and forget its content.
    void panelClosed();

private:
    static ShelfGroup makeGroup(const QString& name);
    void setGroups(QList<ShelfGroup> groups);
    void setActive(int index);
    void setNotice(const QString& notice);
    void setCopying(bool copying);
    void setPins(QList<QUrl> pins);
    void storePins();
    qsizetype indexOf(const QUuid& shelf) const;

    QList<ShelfGroup> m_groups;
    int m_active = 0;
    QSet<QUuid> m_selection;
    QList<QUrl> m_pins;
    QString m_notice;
    bool m_copying = false;
    bool m_dragActive = false;
    QPointer<QObject> m_panel;
    std::optional<plat::Cancellation> m_copyingJob;
    int m_serial = 1;
};
