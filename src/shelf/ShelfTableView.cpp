/*
 * Keeps a list widget in step with the kit's active shelf and turns mouse, key and drag input into
 * calls on the kit. The kit's signals lead to refresh(), which copies the items into m_items and
 * the row model and then applies the kit's selection; a selection made by the user goes back
 * through selectionMoved(), with m_refreshing keeping the two directions apart. Row numbers index
 * m_items and the row model alike, so both must be replaced together. Drags come in through
 * validate() and receive() and go out through writer() and dragData(), with thin event handlers
 * around them.
 */
#include "shelf/ShelfTableView.h"

#include "platform/DragItems.h"
#include "platform/MenuPresenter.h"
#include "platform/Symbols.h"
#include "shelf/ShelfItemMenu.h"
#include "shelf/ShelfKit.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>

// The rows the list shows: a snapshot of the active shelf, replaced whole when it changed.
class ShelfRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A model reset drops the view's selection, so refresh() has to select the wanted rows again
    // after calling this.
    void setItems(const QList<ShelfItem>& items)
    {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    // The pointer leads into m_items and holds only until the next setItems(). A row out of range
    // gives null, including the -1 of an invalid index.
    const ShelfItem* item(int row) const { return row >= 0 && row < m_items.size() ? &m_items[row] : nullptr; }

    // The list is flat: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const ShelfItem* shown = item(index.row());
        if (!shown)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return shown->name();
        case Qt::ToolTipRole:
            return shown->isText() ? shown->name() : shown->url().toLocalFile();
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The view starts a drag only from rows with this flag, which the base class does not set.
        return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
    }

private:
    QList<ShelfItem> m_items;
};

namespace {

// Type icons from the icon theme: the icon stands for the kind of file, the file is never read.
QIcon typeIcon(const ShelfItem& item, QHash<QString, QIcon>& cache)
{
    QString name;
    QString generic = QStringLiteral("application-x-generic");
    if (item.isFolder()) {
        name = QStringLiteral("folder");
    } else {
        // MatchExtension judges by the file name alone, so a file that is gone or unreadable still
        // gets an icon.
        static const QMimeDatabase database;
        const QMimeType type =
            database.mimeTypeForFile(QFileInfo(item.url().toLocalFile()).fileName(), QMimeDatabase::MatchExtension);
        name = type.iconName();
        if (!type.genericIconName().isEmpty())
            generic = type.genericIconName();
    }
    // The icon depends on both names, so both form the key; a folder gives
    // "folder|application-x-generic".
    const QString key = name + QLatin1Char('|') + generic;
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    // The theme is tried for the exact type, then the generic one, then plain text. If all three
    // fail, the empty icon is cached as well, so the search is not repeated.
    QIcon icon = QIcon::fromTheme(name, QIcon::fromTheme(generic, QIcon::fromTheme(QStringLiteral("text-x-generic"))));
    cache.insert(key, icon);
    return icon;
}

// A row: the icon, the item's name over its detail.
class ShelfRowDelegate : public QStyledItemDelegate {
public:
    ShelfRowDelegate(ShelfRows& rows, QObject* parent) : QStyledItemDelegate(parent), m_rows(rows) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), ShelfTableView::rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ShelfItem* item = m_rows.item(index.row());
        if (!item)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect cell = option.rect.adjusted(0, 0, 0, -1); // one point between rows
        if (option.state & QStyle::State_Selected) {
            QPainterPath path;
            path.addRoundedRect(QRectF(cell).adjusted(3, 1, -3, -1), 8, 8);
            painter->fillPath(path, Color::withOpacity(Color::ember(), 0.18));
        }
        // Placed from the cell's bottom edge, as the row lays itself out.
        const int bottom = cell.bottom() + 1;
        // The offsets count upwards from the bottom edge. For a 48-high row at y 0, bottom is 47,
        // so the icon starts at 10, the name at 7 and the detail at 25.
        const QRect icon(cell.left() + 10, bottom - 9 - 28, 28, 28);
        if (item->isText()) {
            const QRectF symbol(icon.center().x() - 9 + 0.5, icon.center().y() - 9 + 0.5, 18, 18);
            plat::Symbols::paint(*painter, symbol, QStringLiteral("text.alignleft"), Color::tint().resolved());
        } else {
            typeIcon(*item, m_icons).paint(painter, icon);
        }
        // The 58 is the 46 before the text plus 12 free at the right: a cell 120 wide leaves 62.
        // The floor of 0 keeps a very narrow cell from giving a negative width.
        const int width = std::max(0, cell.width() - 58);
        const QRect name(cell.left() + 46, bottom - 23 - 17, width, 17);
        const QRect detail(cell.left() + 46, bottom - 8 - 14, width, 14);
        const QFont nameFont = Fonts::system(13, Fonts::Weight::medium);
        const QFont detailFont = Fonts::system(11);
        painter->setFont(nameFont);
        painter->setPen(Color::ink().resolved());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(nameFont).elidedText(item->name(), Qt::ElideMiddle, width));
        painter->setFont(detailFont);
        painter->setPen(Color::soft().resolved());
        painter->drawText(detail, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(detailFont).elidedText(item->detail(), Qt::ElideRight, width));
        painter->restore();
    }

private:
    ShelfRows& m_rows;
    // Mutable because paint() is const but fills the cache.
    mutable QHash<QString, QIcon> m_icons; // by icon name: dies with the list, before the application
};

// Climbs the parents, so a child widget of a list counts as the list. It matches any
// ShelfTableView, not just the one under the pointer; a drag from another application has a null
// source and gives false.
bool fromShelfList(const QObject* source)
{
    for (const QObject* object = source; object; object = object->parent())
        if (qobject_cast<const ShelfTableView*>(object))
            return true;
    return false;
}

// One usable item is enough. Only the declared types are looked at, so receive() may still find
// nothing to keep in a drag that passed here.
bool offers(const std::vector<plat::Pasteboard::Item>& items)
{
    return std::any_of(items.begin(), items.end(), [](const plat::Pasteboard::Item& item) {
        return item.contains(plat::Pasteboard::fileURLType) || item.contains(plat::Pasteboard::textType);
    });
}

} // namespace

ShelfTableView::ShelfTableView(ShelfKit& kit, QWidget* parent)
    : QListView(parent), m_kit(kit), m_rows(new ShelfRows(this))
{
    setObjectName(objectNameValue);
    setAccessibleName(QStringLiteral("Shelf items"));
    setModel(m_rows);
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new ShelfRowDelegate(*m_rows, this));
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumWidth(120);
    // Transparent, so the empty state below shows through.
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);

    // Must come after setModel(), which creates a new selection model; an earlier connection would
    // listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ShelfTableView::selectionMoved);
    // All three signals share one slot, which compares before it changes anything, so a repeated
    // signal costs little.
    connect(&kit, &ShelfKit::groupsChanged, this, &ShelfTableView::refresh);
    connect(&kit, &ShelfKit::activeChanged, this, &ShelfTableView::refresh);
    connect(&kit, &ShelfKit::selectionChanged, this, &ShelfTableView::refresh);
    refresh();
}

void ShelfTableView::refresh()
{
    // Raised before the first change because select() below emits selectionChanged at once;
    // without it selectionMoved() would write back to the kit in the middle of the update.
    m_refreshing = true;
    if (m_items != m_kit.items()) {
        const qsizetype before = m_items.size();
        m_items = m_kit.items();
        m_rows->setItems(m_items);
        // Only growth scrolls: going from 3 to 5 items brings row 4 into view, while a removal or
        // a change of equal length requests no scroll.
        if (m_items.size() > before) {
            doItemsLayout(); // the reset lays the rows out later; the scroll needs them now
            scrollTo(m_rows->index(int(m_items.size()) - 1), QAbstractItemView::EnsureVisible);
        }
    }
    QItemSelection wanted;
    QList<int> rows;
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_kit.selection().contains(m_items[row].id)) {
            const QModelIndex index = m_rows->index(row);
            wanted.select(index, index);
            rows.append(row);
        }
    }
    // Both lists are in ascending order, so they compare directly. After a reset nothing is
    // selected, so any wanted rows are selected anew; an empty wanted selection clears the old
    // one.
    if (rows != selectedRows())
        selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    m_refreshing = false;
}

void ShelfTableView::selectionMoved()
{
    if (m_refreshing)
        return;
    // Ids are passed on rather than rows, since a row number means something else once the items
    // change.
    QSet<QUuid> ids;
    for (const int row : selectedRows())
        ids.insert(m_items[row].id);
    m_kit.setSelection(ids);
}

QList<int> ShelfTableView::selectedRows() const
{
    QList<int> rows;
    // Rows past the end of m_items are left out, so callers index it without a check of their own.
    // The selection model's order is not row order, and sorting makes drags and menus follow the
    // shelf: rows 4 and 1 come back as 1, 4.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (index.row() < m_items.size())
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ShelfTableView::accepts(const QMimeData& data, const QObject* source) const
{
    return !fromShelfList(source) && offers(plat::DragItems::itemsOf(data));
}

Qt::DropAction ShelfTableView::validate(const QMimeData& data, const QObject* source)
{
    if (!accepts(data, source))
        return Qt::IgnoreAction;
    m_kit.setDragActive(true);
    // This runs on entering and again on each move, so the repaint is asked for only when the line
    // first appears.
    if (!m_dropLine) {
        m_dropLine = true;
        viewport()->update();
    }
    return Qt::CopyAction;
}

bool ShelfTableView::receive(const QMimeData& data, const QObject* source)
{
    // A drop arrives instead of a drag leave event, so the state set by validate() is cleared
    // here, before any return.
    m_kit.setDragActive(false);
    m_dropLine = false;
    viewport()->update();
    if (fromShelfList(source))
        return false;
    const std::vector<plat::Pasteboard::Item> items = plat::DragItems::itemsOf(data);
    QList<QUrl> urls;
    QStringList texts;
    for (const plat::Pasteboard::Item& item : items) {
        // The file URL wins over the text: an item carrying both counts once, as its file.
        if (const auto url = item.constFind(plat::Pasteboard::fileURLType); url != item.constEnd()) {
            // A web address declared as a file is dropped; its text is not taken instead.
            const QUrl parsed = QUrl::fromEncoded(*url, QUrl::StrictMode);
            if (parsed.isValid() && parsed.isLocalFile())
                urls.append(parsed);
        } else if (const auto text = item.constFind(plat::Pasteboard::textType); text != item.constEnd()) {
            texts.append(QString::fromUtf8(*text));
        }
    }
    if (urls.isEmpty() && texts.isEmpty())
        return false;
    return m_kit.ingest(urls, texts);
}

std::optional<plat::Pasteboard::Item> ShelfTableView::writer(int row)
{
    if (row < 0 || row >= m_items.size())
        return std::nullopt;
    const ShelfItem& item = m_items[row];
    if (item.isText())
        return plat::Pasteboard::Item{{plat::Pasteboard::textType, item.textValue().toUtf8()}};
    const auto urls = m_kit.checkedFiles({item});
    if (!urls || urls->isEmpty())
        return std::nullopt;
    return plat::Pasteboard::Item{{plat::Pasteboard::fileURLType, urls->front().toEncoded()}};
}

QMimeData* ShelfTableView::dragData()
{
    std::vector<plat::Pasteboard::Item> items;
    // Each row is checked separately, so one that cannot be dragged is left out without stopping
    // the others: 3 rows with 1 refused give 2 items.
    for (const int row : selectedRows())
        if (auto item = writer(row))
            items.push_back(std::move(*item));
    return items.empty() ? nullptr : plat::DragItems::mimeOf(items);
}

plat::MenuModel ShelfTableView::menuAt(const QPoint& viewportPoint)
{
    const QModelIndex hit = indexAt(viewportPoint);
    if (!hit.isValid() || hit.row() >= m_items.size())
        return ShelfItemMenu::build(m_kit, {});
    // This happens outside refresh(), so selectionMoved() passes the new selection to the kit
    // before the menu is built. With rows 1 and 2 selected, a right click on 5 selects 5 alone,
    // while one on 2 keeps both.
    if (!selectedRows().contains(hit.row()))
        selectionModel()->select(hit, QItemSelectionModel::ClearAndSelect);
    QList<ShelfItem> clicked;
    for (const int row : selectedRows())
        clicked.append(m_items[row]);
    return ShelfItemMenu::build(m_kit, clicked);
}

// The base handler is not called: it would judge the drag by the model's own mime types and drop
// support, which ShelfRows does not override.
void ShelfTableView::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = validate(*event->mimeData(), event->source());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The action is set explicitly because the source may have proposed another one, such as a
    // move.
    event->setDropAction(action);
    event->accept();
}

void ShelfTableView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = validate(*event->mimeData(), event->source());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void ShelfTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // Undoes what validate() set when the drag goes away without a drop.
    m_kit.setDragActive(false);
    m_dropLine = false;
    viewport()->update();
    QListView::dragLeaveEvent(event);
}

void ShelfTableView::dropEvent(QDropEvent* event)
{
    if (receive(*event->mimeData(), event->source())) {
        // Reports a copy to the source, so one that had proposed a move does not take its
        // originals away.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Replaces the base version, which would take the data from the model and could remove the rows
// after a move.
void ShelfTableView::startDrag(Qt::DropActions)
{
    QMimeData* data = dragData();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, so nothing is deleted here.
    drag->setMimeData(data);
    // Always a copy: a drag never moves or deletes a shelved file.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void ShelfTableView::keyPressEvent(QKeyEvent* event)
{
    const bool deleteKey = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // With nothing selected the key goes on to QListView like any other.
    if (deleteKey && !m_kit.selection().isEmpty()) {
        m_kit.remove(m_kit.targets());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ShelfTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // The hit test needs viewport coordinates, while the menu is placed by the global position.
    plat::MenuPresenter::popUp(menuAt(viewport()->mapFromGlobal(event->globalPos())), event->globalPos());
    event->accept();
}

void ShelfTableView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first so the line lies on top of them.
    QListView::paintEvent(event);
    if (!m_dropLine || m_items.isEmpty())
        return;
    // Drops always add at the end, whatever the pointer's row.
    const int y = visualRect(m_rows->index(int(m_items.size()) - 1)).bottom();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::ember(), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, y), QPointF(viewport()->width() - 8, y));
}
