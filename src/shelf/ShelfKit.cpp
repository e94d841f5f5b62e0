/*
 * Keeps the shelves' state and carries out the changes to it. Operations on shelves edit a copy of
 * m_groups and pass it to a private setter, which stores the value and emits its signal if
 * something differs. m_groups holds at least one shelf and m_active is a valid index into it;
 * listeners may read both as soon as a signal arrives, so steps are ordered to keep the pair valid
 * in between. Questions run as sheets on m_panel, and their answers go to renamed(), discarded(),
 * pin(), copy() or ingest(). Copies run in the background and report through the notice.
 */
#include "shelf/ShelfKit.h"

#include "app/FileActionError.h"
#include "finder/FinderBackground.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Defaults.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shelf/ShelfScope.h"

#include <algorithm>

namespace {

// Measured in UTF-8 bytes and inclusive: a text of exactly 1 MiB still fits.
constexpr qsizetype maxTextBytes = 1'048'576;
constexpr qsizetype maxNameLength = 48;

QString lastName(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

QString message(const std::exception& error)
{
    if (const auto* action = dynamic_cast<const FileActionError*>(&error))
        return action->localizedDescription();
    return QString::fromUtf8(error.what());
}

} // namespace

ShelfKit::ShelfKit() : m_groups{makeGroup(QStringLiteral("Shelf 1"))} {}

// The fresh id identifies a shelf through renames and index shifts; names may repeat.
ShelfGroup ShelfKit::makeGroup(const QString& name)
{
    return {QUuid::createUuid(), name, {}};
}

QList<ShelfItem> ShelfKit::targets() const
{
    if (m_selection.isEmpty())
        return items();
    QList<ShelfItem> selected;
    for (const ShelfItem& item : items())
        if (m_selection.contains(item.id))
            selected.append(item);
    return selected;
}

void ShelfKit::stop()
{
    if (m_copyingJob) {
        m_copyingJob->cancel();
        m_copyingJob.reset();
    }
    if (m_panel) {
        Q_EMIT panelClosed();
        m_panel = nullptr;
    }
    setSelection({});
    // Active goes back to 0 before the list shrinks to one shelf; the other way round, listeners
    // to groupsChanged could index past its end.
    setActive(0);
    setGroups({makeGroup(QStringLiteral("Shelf 1"))});
    m_serial = 1;
    setNotice({});
}

bool ShelfKit::ingest(const QList<QUrl>& urls, const QStringList& texts)
{
    // Which rule refused an item is not shown; they are counted below.
    QList<ShelfItem> candidates = ShelfItem::admitted(urls);
    for (const QString& text : texts) {
        const qsizetype size = plat::Text::utf8Size(text);
        if (size >= 1 && size <= maxTextBytes)
            candidates.append(ShelfItem::text(text));
    }
    // What is missing among the candidates was refused: 3 URLs and 2 texts that give 4 candidates
    // make 1 skipped.
    const qsizetype skipped = urls.size() + texts.size() - candidates.size();

    QList<ShelfItem> list = items();
    const bool changed = ShelfItem::merge(candidates, list);
    if (changed) {
        QList<ShelfGroup> groups = m_groups;
        groups[m_active].items = list;
        setGroups(std::move(groups));
        // Selected ids that are not in the merged list are dropped, so the selection names items
        // of this shelf.
        QSet<QUuid> kept;
        for (const ShelfItem& item : list)
            if (m_selection.contains(item.id))
                kept.insert(item.id);
        setSelection(kept);
        setNotice({});
    } else {
        setNotice(QStringLiteral("Already on this shelf."));
    }
    // Comes last so that it replaces either notice set above.
    if (skipped > 0)
        setNotice(QStringLiteral("Skipped %1 unsupported or unavailable items.").arg(skipped));
    return changed;
}

void ShelfKit::select(int index)
{
    // Menu entries hold an index from when they were built, so one out of range is ignored.
    if (index < 0 || index >= m_groups.size())
        return;
    // The selected ids belong to the shelf being left.
    setSelection({});
    setActive(index);
    setNotice({});
}

void ShelfKit::setSelection(const QSet<QUuid>& ids)
{
    if (ids == m_selection)
        return;
    m_selection = ids;
    Q_EMIT selectionChanged();
}

void ShelfKit::newShelf()
{
    // Counts shelves made, not shelves present: once "Shelf 2" is removed, the next is still
    // "Shelf 3". stop() starts over.
    ++m_serial;
    QList<ShelfGroup> groups = m_groups;
    groups.append(makeGroup(QStringLiteral("Shelf %1").arg(m_serial)));
    setGroups(std::move(groups));
    select(int(m_groups.size()) - 1);
}

plat::Alert ShelfKit::renameAlert(const QString& name)
{
    plat::Alert alert;
    alert.messageText = QStringLiteral("Name this shelf");
    alert.buttons = {{QStringLiteral("Save"), {}}, {QStringLiteral("Cancel"), {}}};
    alert.field = plat::AlertField{name, {}, QSizeF(240, 25)};
    return alert;
}

plat::Alert ShelfKit::discardAlert() const
{
    // The last shelf is emptied rather than removed, which keeps m_groups from becoming empty.
    const bool only = m_groups.size() == 1;
    plat::Alert alert;
    alert.messageText = only ? QStringLiteral("Clear this shelf?") : QStringLiteral("Remove this shelf?");
    alert.informativeText =
        QStringLiteral("Stored text and file references on this shelf will be forgotten. Originals stay in place.");
    // Return cancels: forgetting a whole shelf takes a deliberate click.
    alert.buttons = {{only ? QStringLiteral("Clear") : QStringLiteral("Remove"), {}},
                     {QStringLiteral("Cancel"), QStringLiteral("\r")}};
    return alert;
}

void ShelfKit::renameShelf()
{
    if (!m_panel)
        return;
    // The shelf or the model may go while the sheet is up, so the shelf is remembered by id and
    // the model through a QPointer. Response 0 is the first button, Save.
    const QUuid shelf = m_groups[m_active].id;
    QString field;
    const QPointer<ShelfKit> self(this);
    plat::Alert alert = renameAlert(m_groups[m_active].name);
    alert.sheetOn = m_panel;
    const plat::AlertResponse response = plat::Dialogs::runAlert(alert, field);
    if (self && response == 0)
        renamed(shelf, field);
}

void ShelfKit::renamed(const QUuid& shelf, const QString& text)
{
    // Trimmed before the cut, so leading spaces do not use up the 48 graphemes. A blank name, or a
    // shelf gone meanwhile, changes nothing.
    const QString name = plat::Text::graphemePrefix(text.trimmed(), maxNameLength);
    const qsizetype index = indexOf(shelf);
    if (name.isEmpty() || index < 0)
        return;
    QList<ShelfGroup> groups = m_groups;
    groups[index].name = name;
    setGroups(std::move(groups));
}

void ShelfKit::discard()
{
    if (!m_panel)
        return;
    const QUuid shelf = m_groups[m_active].id;
    const QPointer<ShelfKit> self(this);
    plat::Alert alert = discardAlert();
    alert.sheetOn = m_panel;
    const plat::AlertResponse response = plat::Dialogs::runAlert(alert);
    if (self && response == 0)
        discarded(shelf);
}

void ShelfKit::discarded(const QUuid& shelf)
{
    // The question was about the shelf active then; if another one is active by now, nothing is
    // discarded.
    if (m_groups[m_active].id != shelf)
        return;
    // The neighbour is selected first so that m_active fits the shorter list: with 3 shelves and
    // index 2, shelf 1 becomes active and then 2 is removed. Index 0 stays 0 and afterwards names
    // the shelf that followed.
    const int index = m_active;
    select(std::max(index - 1, 0));
    QList<ShelfGroup> groups = m_groups;
    if (groups.size() > 1)
        groups.removeAt(index);
    else
        groups[0].items.clear();
    setGroups(std::move(groups));
}

void ShelfKit::remove(const QList<ShelfItem>& items)
{
    QSet<QUuid> ids;
    for (const ShelfItem& item : items)
        ids.insert(item.id);
    QList<ShelfGroup> groups = m_groups;
    groups[m_active].items.removeIf([&](const ShelfItem& item) { return ids.contains(item.id); });
    setGroups(std::move(groups));
    setSelection(m_selection - ids);
    setNotice({});
}

void ShelfKit::relocate(const QList<ShelfItem>& items, const QUuid& shelf)
{
    const qsizetype target = indexOf(shelf);
    if (target < 0 || target == m_active)
        return;
    // All or nothing: one file that fails the check keeps the whole set on this shelf, and the
    // notice says so.
    if (!checkedFiles(items))
        return;
    QList<ShelfGroup> groups = m_groups;
    // remove() acts on the active shelf, so it must run before select() makes the target active.
    // It takes the items off this shelf whether or not the merge added them to the other.
    ShelfItem::merge(items, groups[target].items);
    setGroups(std::move(groups));
    remove(items);
    select(int(target));
}

std::optional<QList<QUrl>> ShelfKit::checkedFiles(const QList<ShelfItem>& items)
{
    // An empty result means there were no files among the items, unlike nullopt, which means a
    // check failed.
    QList<QUrl> urls;
    for (const ShelfItem& item : items) {
        if (item.isText())
            continue;
        // A failed check arrives as an exception. The URLs gathered so far are dropped with it, so
        // a caller gets the whole list or none of it.
        try {
            urls.append(*item.verifiedURL());
        } catch (const std::exception&) {
            setNotice(ShelfItem::changedMessage(item.url()));
            return std::nullopt;
        }
    }
    return urls;
}

void ShelfKit::setDragActive(bool active)
{
    if (active == m_dragActive)
        return;
    m_dragActive = active;
    Q_EMIT dragActiveChanged();
}

void ShelfKit::loadPins()
{
    QList<QUrl> pins;
    // Each stored path becomes a folder URL as it stands; a pin that went away shows when used.
    // Entries that are no absolute path are passed over, not allowed to hide the others.
    for (const QVariant& value : plat::Defaults::standard().array(pinKey)) {
        const QString path = value.typeId() == QMetaType::QString ? value.toString() : QString();
        if (path.startsWith(QLatin1Char('/')) && !path.contains(QChar(0)))
            pins.append(QUrl::fromLocalFile(path));
    }
    setPins(std::move(pins));
}

void ShelfKit::choose(bool pin, const std::optional<QList<ShelfItem>>& copying)
{
    if (!m_panel)
        return;
    plat::OpenPanel panel;
    // A sheet on the shelf's panel, which never brings the application forward.
    panel.sheetOn = m_panel;
    panel.bringAppForward = false;
    panel.startFolder = plat::Paths::home();
    panel.folders = true;
    // Adding accepts files and several choices at once; a pin or a copy needs a single folder.
    panel.files = !pin && !copying;
    panel.multiple = panel.files;
    if (pin) {
        panel.prompt = QStringLiteral("Pin folder");
        panel.message = QStringLiteral("Remember a destination on this Mac.");
    } else if (copying) {
        panel.prompt = QStringLiteral("Copy here");
        panel.message = ShelfScope{*copying, true}.copyLabel() + QStringLiteral(". Duplicate names receive a number.");
    } else {
        panel.prompt = QStringLiteral("Add to shelf");
        panel.message = QStringLiteral("Choose local files and folders.");
    }
    const QPointer<ShelfKit> self(this);
    const plat::PanelResponse chosen = plat::Dialogs::runOpenPanel(panel);
    if (!self || !chosen || chosen->isEmpty())
        return;
    if (pin) {
        this->pin(QUrl::fromLocalFile(chosen->first()));
    } else if (copying) {
        copy(*copying, QUrl::fromLocalFile(chosen->first()));
    } else {
        QList<QUrl> urls;
        for (const QString& path : *chosen)
            urls.append(QUrl::fromLocalFile(path));
        ingest(urls, {});
    }
}

void ShelfKit::pin(const QUrl& folder)
{
    QUrl checked;
    try {
        checked = QVFiles::directory(folder);
    } catch (const std::exception& error) {
        setNotice(message(error));
        return;
    }
    // Standardized so that different spellings of a path do not make separate pins. Pinning a
    // folder again changes nothing but the notice.
    const QUrl standardized = QUrl::fromLocalFile(QVFiles::path::standardized(QVFiles::path::of(checked)));
    QList<QUrl> pins = m_pins;
    if (!pins.contains(standardized))
        pins.append(standardized);
    setPins(std::move(pins));
    storePins();
    setNotice(QStringLiteral("Pinned %1.").arg(lastName(standardized)));
}

void ShelfKit::unpin(const QUrl& folder)
{
    QList<QUrl> pins = m_pins;
    pins.removeAll(folder);
    setPins(std::move(pins));
    storePins();
    setNotice({});
}

void ShelfKit::storePins()
{
    QVariantList paths;
    for (const QUrl& pin : m_pins)
        paths.append(QVFiles::path::of(pin));
    plat::Defaults::standard().set(pinKey, paths);
}

void ShelfKit::copy(const QList<ShelfItem>& items, const QUrl& folder)
{
    if (m_copying || items.isEmpty() ||
        std::any_of(items.begin(), items.end(), [](const ShelfItem& item) { return item.isFolder(); }))
        return;
    const QString name = lastName(folder);
    setCopying(true);
    setNotice(QStringLiteral("Copying to %1…").arg(name));
    // The job and m_copyingJob are given the same cancellation, which is how stop() and the
    // destructor reach a running copy.
    const plat::Cancellation cancellation = plat::Cancellation::make();
    m_copyingJob = cancellation;
    // The work captures the items and the folder by value, so editing the shelf during the copy
    // does not alter what is copied.
    finder::inBackground<int>(
        this, [items, folder, cancellation] { return ShelfItem::copy(items, folder, cancellation); },
        [this, name](std::shared_ptr<int> count, std::exception_ptr failure) {
            if (failure) {
                // Rethrowing gives the stored exception its type back, which message() needs to
                // pick the text. The count is read in the other branch alone, where there was no
                // failure.
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    setNotice(message(error));
                }
            } else {
                // The name goes in last, so a percent sign and digit in it are not taken for a
                // placeholder.
                setNotice(QStringLiteral("Copied %1 to %2.").arg(*count).arg(name));
            }
            setCopying(false);
            m_copyingJob.reset();
        });
}

void ShelfKit::setGroups(QList<ShelfGroup> groups)
{
    if (groups == m_groups)
        return;
    m_groups = std::move(groups);
    Q_EMIT groupsChanged();
}

void ShelfKit::setActive(int index)
{
    if (index == m_active)
        return;
    m_active = index;
    Q_EMIT activeChanged();
}

void ShelfKit::setNotice(const QString& notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

void ShelfKit::setCopying(bool copying)
{
    if (copying == m_copying)
        return;
    m_copying = copying;
    Q_EMIT copyingChanged();
}

void ShelfKit::setPins(QList<QUrl> pins)
{
    if (pins == m_pins)
        return;
    m_pins = std::move(pins);
    Q_EMIT pinsChanged();
}

// Gives -1 for no match, which callers must test before indexing.
qsizetype ShelfKit::indexOf(const QUuid& shelf) const
{
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].id == shelf)
            return i;
    return -1;
}
