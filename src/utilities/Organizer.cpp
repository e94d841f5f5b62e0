#include "utilities/Organizer.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QDir>
#include <QHashFunctions>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <future>
#include <vector>

namespace Organizer {

namespace {

const QString refusedLocation =
    QStringLiteral("Choose a dedicated working folder outside application or system directories.");
const QString itemChanged = QStringLiteral("The item changed during cleanup.");

// Names whose files are still being downloaded or written.
const QStringList partialExtensions = {QStringLiteral("part"), QStringLiteral("download"), QStringLiteral("crdownload"),
                                       QStringLiteral("partial"), QStringLiteral("tmp")};

// A folder of this name anywhere in the path belongs to the system or to applications.
const QStringList refusedNames = {QStringLiteral("Library"), QStringLiteral("Applications"), QStringLiteral("System"),
                                  QStringLiteral(".Trash")};

// The trees of this system that hold programs, devices or its own state, never a user's files.
const QStringList systemRoots = {QStringLiteral("bin"),  QStringLiteral("boot"), QStringLiteral("dev"),
                                 QStringLiteral("etc"),  QStringLiteral("opt"),  QStringLiteral("proc"),
                                 QStringLiteral("root"), QStringLiteral("run"),  QStringLiteral("sbin"),
                                 QStringLiteral("srv"),  QStringLiteral("sys"),  QStringLiteral("usr"),
                                 QStringLiteral("var")};

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

QString canonical(const QString& path)
{
    return QVFiles::path::standardized(plat::Files::resolved(path));
}

bool isSystemTree(const QString& path)
{
    const QString first = path.section(QLatin1Char('/'), 1, 1);
    return systemRoots.contains(first) || first.startsWith(QLatin1String("lib"));
}

bool hasRefusedName(const QString& path)
{
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& refused : refusedNames)
        if (names.contains(refused))
            return true;
    return false;
}

} // namespace

size_t qHash(const Item& item, size_t seed)
{
    return qHashMulti(seed, item.url, item.added, item.modified, item.size, item.inode, item.born);
}

bool isReserved(const QString& path)
{
    // The simulated Mac lives in a folder of this system that may lie anywhere, even below one of
    // its system trees: its places are judged as the Mac paths they stand for.
    if (const std::optional<QString> mac = plat::Paths::macPath(path))
        return *mac == QLatin1String("/") || *mac == QLatin1String("/Users") || *mac == QLatin1String("/Volumes") ||
               mac == plat::Paths::macPath(plat::Paths::home()) || hasRefusedName(*mac);
    return path == QLatin1String("/") || path == canonical(QDir::homePath()) || isSystemTree(path) ||
           hasRefusedName(path);
}

QUrl folder(const QUrl& url)
{
    QVFiles::check(url);
    QVFiles::directory(url);
    const QString path = canonical(QVFiles::path::of(url));
    if (isReserved(path))
        refuse(refusedLocation);
    return QUrl::fromLocalFile(path);
}

namespace {

// Whether the name's extension, in any letter case, marks a file still being downloaded or written.
bool isPartial(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    const QStringView extension = QStringView(name).sliced(dot + 1);
    return std::any_of(partialExtensions.begin(), partialExtensions.end(),
                       [&](const QString& partial) { return extension.compare(partial, Qt::CaseInsensitive) == 0; });
}

// The snapshot of a file named `name`, already known to be in scope and no partial file, from one
// reading of its type, flags, size, dates and file number; none when rules must leave it.
std::optional<Item> snapshot(const QUrl& url, const QString& name, const plat::FileMeta& meta)
{
    const bool hidden = meta.hidden || name.startsWith(QLatin1Char('.'));
    if (meta.type != plat::FileMeta::Type::regular || hidden || meta.aliasTarget || meta.locked ||
        meta.cloud != plat::FileMeta::Cloud::none)
        return std::nullopt;
    Item item;
    item.url = url;
    item.modified = meta.modified();
    item.added = meta.dateAdded().value_or(meta.creation.value_or(item.modified));
    item.size = meta.size;
    item.inode = meta.identity.inode;
    item.born = meta.identity.bornNs;
    return item;
}

} // namespace

std::optional<Item> entry(const QUrl& url)
{
    QVFiles::check(url);
    const QString path = QVFiles::path::of(url);
    const QString name = QVFiles::path::lastName(path);
    if (isPartial(name))
        return std::nullopt;
    return snapshot(url, name, plat::FileMeta::read(path));
}

QList<Item> items(const QUrl& url)
{
    const QString root = QVFiles::path::of(folder(url));
    // The folder is canonical and in scope, so an entry that is no link is in scope unless its own
    // name is "Downloads"; links and folders are never plain files. Hidden names and the rest are
    // left to the one reading of each file.
    std::vector<plat::Files::Entry> entries = plat::Files::list(root);
    std::erase_if(entries, [](const plat::Files::Entry& entry) {
        return entry.type == plat::Files::EntryType::directory || entry.type == plat::Files::EntryType::symbolicLink ||
               entry.name.startsWith(QLatin1Char('.')) || QVFiles::path::hasDownloads(entry.name) ||
               isPartial(entry.name);
    });
    // Finder's order of the names is worked out on a thread of its own while the files are read
    // here: neither needs the other, and each takes a good part of a large folder's listing.
    QStringList names;
    names.reserve(qsizetype(entries.size()));
    for (const plat::Files::Entry& entry : entries)
        names.append(entry.name);
    std::future<std::vector<qsizetype>> order =
        std::async(std::launch::async, [&names] { return plat::Text::finderOrder(names); });

    // Each file is read relative to the folder: the kernel walks the folder's path once, not per file.
    const plat::FileDescriptor opened = plat::Files::openFolder(root);
    std::vector<std::optional<Item>> read(entries.size());
    for (size_t index = 0; index < entries.size(); ++index) {
        const QString& name = entries[index].name;
        const QString path = QVFiles::path::child(root, name);
        try {
            read[index] = snapshot(QVFiles::path::url(path), name, plat::FileMeta::readIn(opened, name, path));
        } catch (const std::exception&) {
            // A file that vanished or cannot be read now is simply not a candidate this time.
        }
    }
    QList<Item> found;
    found.reserve(qsizetype(entries.size()));
    for (const qsizetype index : order.get())
        if (std::optional<Item>& item = read[size_t(index)])
            found.append(std::move(*item));
    return found;
}

void archive(const Item& item, const QUrl& url)
{
    const QString root = QVFiles::path::of(folder(url));
    const QString itemPath = QVFiles::path::of(item.url);
    if (QVFiles::path::parent(QVFiles::path::standardized(itemPath)) != root)
        refuse(itemChanged);
    const std::optional<Item> now = entry(item.url);
    if (!now || *now != item)
        refuse(itemChanged);

    const QString archivePath = QVFiles::path::child(root, QStringLiteral("Archive"));
    if (!plat::Files::isTaken(archivePath))
        plat::Files::createFolder(archivePath);
    const QUrl archiveFolder = QUrl::fromLocalFile(archivePath);
    // A link would carry the file out of the working folder.
    if (plat::Files::isSymbolicLink(archivePath) || QVFiles::path::of(folder(archiveFolder)) != archivePath)
        refuse(QStringLiteral("Archive must be a real subfolder."));
    const QVFiles::Plan plan =
        QVFiles::plan({item.url}, archiveFolder, QVFiles::Operation::move, QVFiles::Naming::asIs);
    QVFiles::transfer(plan, QVFiles::Operation::move);
}

} // namespace Organizer
