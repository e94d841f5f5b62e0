#pragma once

#include "platform/MenuModel.h"
#include "platform/Pasteboard.h"
#include "shelf/ShelfItem.h"

#include <QListView>

#include <optional>

class QMimeData;
class ShelfKit;

// The list of the shelf panel: the active shelf's items in rows, its selection kept equal to the
// model's both ways, rows dragged out to other applications as file URLs or text (always a copy),
// files and texts of other applications dropped in, the model's `dragActive` raised while an
// acceptable drag is over it, the selection removed with Delete or Forward Delete, and the item
// menu on a right click.
class ShelfTableView : public QListView {
    Q_OBJECT

public:
    explicit ShelfTableView(ShelfKit& kit, QWidget* parent = nullptr);

    static constexpr int rowHeight = 48;
    static inline const QString objectNameValue = QStringLiteral("shelfTable");

    // Pushes the model's items and selection into the list; reloads only when the items changed.
    void refresh();

    // Drops. A drag from a shelf list itself is refused; another is accepted when it carries a file
    // URL or plain text.
    bool accepts(const QMimeData& data, const QObject* source) const;
    // An acceptable drag over the list: raises `dragActive` and offers a copy.
    Qt::DropAction validate(const QMimeData& data, const QObject* source);
    // The drop: hands its file URLs and texts to the model in one call; false when none was kept.
    bool receive(const QMimeData& data, const QObject* source);

    // What dragging a row puts on the pasteboard: its text, or its file URL once the file is still
    // the one added (none otherwise, the model telling why).
    std::optional<plat::Pasteboard::Item> writer(int row);
    // The drag data of the selected rows (null when none can be dragged), owned by the caller.
    QMimeData* dragData();

    // The item menu for a right click at a point of the viewport: a row not among the selected
    // ones is selected alone first; beside the rows, the menu for no items.
    plat::MenuModel menuAt(const QPoint& viewportPoint);

    // The items shown, in rows.
    const QList<ShelfItem>& items() const { return m_items; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void selectionMoved();
    QList<int> selectedRows() const;

    ShelfKit& m_kit;
    class ShelfRows* m_rows;
    QList<ShelfItem> m_items;
    // True while the model's state is pushed into the list, so the selection it causes is not
    // written back.
    bool m_refreshing = false;
    // An acceptable drag is over the list: the drop line sits after the last row.
    bool m_dropLine = false;
};
