#include "shelf/ShelfItem.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Workers.h"

#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>
#include <unordered_map>

#include <sys/stat.h>

namespace {

constexpr qsizetype nameLength = 120;
// A batch this large is admitted on a few threads, in this many runs of neighbouring URLs.
constexpr qsizetype parallelAdmissionFrom = 256;
constexpr qsizetype admissionRuns = qsizetype(plat::workers::parallelFrom);

// A fresh item id: unique in this process, which is as long as an id lives (shelves are never
// stored). A count after a random prefix drawn once costs nothing per item; a random UUID asks the
// system's generator each time, which is slow on a virtual machine. Laid out as a UUID of version
// 8 (its bits chosen by us) and the usual variant.
QUuid freshId()
{
    static const quint64 prefix = QRandomGenerator::system()->generate64();
    static std::atomic<quint64> next{0};
    const quint64 count = next.fetch_add(1, std::memory_order_relaxed);
    const auto byte = [count](int shift) { return uchar(count >> shift); };
    return QUuid(uint(prefix >> 32), ushort(prefix >> 16), ushort((prefix & 0x0FFF) | 0x8000),
                 uchar((byte(56) & 0x3F) | 0x80), byte(48), byte(40), byte(32), byte(24), byte(16), byte(8), byte(0));
}

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: // line feed
    case 0x000B: // line tabulation
    case 0x000C: // form feed
    case 0x000D: // carriage return
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

quint16 kindOf(plat::FileMeta::Type type)
{
    return type == plat::FileMeta::Type::directory ? quint16(S_IFDIR) : quint16(S_IFREG);
}

struct Admission {
    ShelfItem::File file;
    ShelfItem::Identity identity;
};

// Whether each folder of a batch is in scope, found once for the batch, and the folder held open
// so that its items are read by their names in it.
class FoldersInScope {
public:
    // Whether `folder` is in scope; it is the folder of `lastOpen()` from then on.
    bool contains(QStringView folder)
    {
        // A batch mostly comes from one folder: the last one answers without a look-up.
        if (!m_last || folder != m_last->first) {
            auto [at, added] = m_known.try_emplace(folder.toString());
            if (added) {
                try {
                    QVFiles::check(QUrl::fromLocalFile(at->first));
                    at->second.inScope = true;
                } catch (const std::exception&) {
                }
            }
            m_last = &*at;
        }
        return m_last->second.inScope;
    }
    // The folder last asked about, open (owning nothing when it cannot be opened: its items are
    // then read by their paths).
    const plat::FileDescriptor& lastOpen()
    {
        Known& known = m_last->second;
        if (!known.opened) {
            known.fd = plat::Files::openFolder(m_last->first);
            known.opened = true;
        }
        return known.fd;
    }

private:
    struct Known {
        bool inScope = false;
        bool opened = false;
        plat::FileDescriptor fd{-1};
    };
    std::unordered_map<QString, Known> m_known;
    std::pair<const QString, Known>* m_last = nullptr;
};

// The scope rule for `local`, whose path is `path`. Within a folder in scope, an item that is no
// link leads where the folder does, plus its own name; a link is refused by its type afterwards.
// True when the item was judged by its folder, which `folders` then holds open.
bool checkScope(const QUrl& local, const QString& path, const QString& standardized, FoldersInScope* folders)
{
    if (folders && path != QLatin1String("/") && standardized == path) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QStringView folder = slash <= 0 ? QStringView(u"/") : QStringView(path).left(slash);
        const QStringView name = QStringView(path).mid(slash + 1);
        if (folders->contains(folder) && name.compare(QStringView(u"Downloads"), Qt::CaseInsensitive) != 0)
            return true;
    }
    QVFiles::check(local);
    return false;
}

// The URL stands for its local file as it is: no host, nothing after the path.
bool isPlainLocal(const QUrl& url)
{
    return url.host().isEmpty() && url.userInfo().isEmpty() && url.port() == -1 && !url.hasQuery() &&
           !url.hasFragment();
}

// The admission rules in their order; the first refusal ends it.
Admission admit(const QUrl& url, FoldersInScope* folders = nullptr)
{
    if (url.scheme() != QLatin1String("file") || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        refuse(QStringLiteral("Choose local files."));
    // "file://localhost/x" names the same item as "file:///x".
    const QUrl local = isPlainLocal(url) ? url : QUrl::fromLocalFile(url.path(QUrl::FullyDecoded));
    const QString given = local.toLocalFile();
    QString localPath = given;
    while (localPath.size() > 1 && localPath.endsWith(QLatin1Char('/')))
        localPath.chop(1);
    const QString standardizedPath = QVFiles::path::standardized(localPath);
    const bool inFolder = checkScope(local, localPath, standardizedPath, folders);

    const QUrl standardized = standardizedPath == given ? local : QUrl::fromLocalFile(standardizedPath);
    plat::FileMeta meta;
    try {
        meta = inFolder ? plat::FileMeta::readIn(folders->lastOpen(), QVFiles::path::lastName(standardizedPath),
                                                 standardizedPath)
                        : plat::FileMeta::read(standardizedPath);
    } catch (const plat::FileError&) {
        refuse(QStringLiteral("The item is unavailable."));
    }
    if (meta.type != plat::FileMeta::Type::regular && meta.type != plat::FileMeta::Type::directory)
        refuse(QStringLiteral("Choose a regular file or folder."));
    const ShelfItem::Identity identity{meta.identity.device, meta.identity.inode, kindOf(meta.type),
                                       meta.creation ? meta.identity.bornNs : 0};
    if (meta.aliasTarget)
        refuse(QStringLiteral("Choose the original file instead of an alias."));

    // The folder and file checks of QVFiles, on the metadata just read; the scope once more where
    // dropping "." and ".." names another path to resolve.
    if (standardizedPath != localPath)
        QVFiles::check(standardized);
    if (meta.type == plat::FileMeta::Type::directory) {
        if (meta.package)
            refuse(QStringLiteral("Choose a regular folder."));
        return {{standardized, true, standardizedPath}, identity};
    }
    if (meta.cloud == plat::FileMeta::Cloud::placeholder)
        refuse(QStringLiteral("Make this file available locally first."));
    return {{standardized, false, standardizedPath}, identity};
}

QString reason(const std::exception& error)
{
    if (const auto* action = dynamic_cast<const FileActionError*>(&error))
        return action->localizedDescription();
    return QString::fromUtf8(error.what());
}

} // namespace

ShelfItem::ShelfItem(QUuid id, Payload payload, std::optional<Identity> identity)
    : id(id), payload(std::move(payload)), identity(identity)
{
}

ShelfItem::ShelfItem(const QUrl& file) : ShelfItem(freshId(), File{}, std::nullopt)
{
    Admission admission = admit(file);
    payload = std::move(admission.file);
    identity = admission.identity;
}

QList<ShelfItem> ShelfItem::admitted(const QList<QUrl>& urls)
{
    // An admission mostly waits on the file system, so a large batch is spread over a few threads
    // in runs of neighbouring URLs, each run finding its folders' scope once; the results are
    // gathered in the given order.
    const qsizetype count = urls.size();
    const qsizetype runs = count < parallelAdmissionFrom ? 1 : admissionRuns;
    std::vector<std::optional<Admission>> admissions(static_cast<std::size_t>(count));
    const std::vector<std::exception_ptr> errors = plat::workers::forEach(size_t(runs), {}, [&](std::size_t run) {
        FoldersInScope folders;
        for (qsizetype i = count * qsizetype(run) / runs, end = count * qsizetype(run + 1) / runs; i < end; ++i) {
            try {
                admissions[size_t(i)] = admit(urls[i], &folders);
            } catch (const std::exception&) {
                // Left out; the caller counts them.
            }
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    QList<ShelfItem> items;
    items.reserve(count);
    for (std::optional<Admission>& admission : admissions)
        if (admission)
            items.append(ShelfItem(freshId(), std::move(admission->file), admission->identity));
    return items;
}

ShelfItem ShelfItem::text(const QString& text)
{
    return ShelfItem(freshId(), text, std::nullopt);
}

bool ShelfItem::isFolder() const
{
    const File* file = std::get_if<File>(&payload);
    return file && file->folder;
}

QUrl ShelfItem::url() const
{
    const File* file = std::get_if<File>(&payload);
    return file ? file->url : QUrl();
}

QString ShelfItem::textValue() const
{
    const QString* text = std::get_if<QString>(&payload);
    return text ? *text : QString();
}

QString ShelfItem::changedMessage(const QUrl& url)
{
    return QStringLiteral("“%1” changed or moved. Add it to the shelf again.")
        .arg(QVFiles::path::lastName(QVFiles::path::of(url)));
}

std::optional<QUrl> ShelfItem::verifiedURL() const
{
    const File* file = std::get_if<File>(&payload);
    if (!file)
        return std::nullopt;
    std::optional<Identity> fresh;
    try {
        fresh = admit(file->url).identity;
    } catch (const std::exception&) {
        // Whatever refused it, the user learns only that the item is no longer the one added.
        fresh.reset();
    }
    if (!fresh || fresh != identity)
        refuse(changedMessage(file->url));
    return file->url;
}

QString ShelfItem::name() const
{
    if (const File* file = std::get_if<File>(&payload))
        return QVFiles::path::lastName(file->path);
    QString line = plat::Text::graphemePrefix(std::get<QString>(payload), nameLength);
    for (QChar& c : line)
        if (isLineBreak(c))
            c = QLatin1Char(' ');
    return line;
}

QString ShelfItem::detail() const
{
    if (const File* file = std::get_if<File>(&payload))
        return QVFiles::path::lastName(QVFiles::path::parent(file->path));
    return QStringLiteral("Text · %1 bytes").arg(QLocale().toString(plat::Text::utf8Size(std::get<QString>(payload))));
}

bool ShelfItem::merge(const QList<ShelfItem>& items, QList<ShelfItem>& into)
{
    // Paths and texts compare under canonical equivalence: their NFC forms are the keys.
    QHash<QString, qsizetype> paths;
    paths.reserve(into.size() + items.size());
    QSet<QString> texts;
    for (qsizetype i = 0; i < into.size(); ++i) {
        if (const File* file = std::get_if<File>(&into[i].payload))
            paths.insert(plat::Text::nfc(file->path), i);
        else
            texts.insert(plat::Text::nfc(std::get<QString>(into[i].payload)));
    }
    into.reserve(into.size() + items.size());
    bool changed = false;
    for (const ShelfItem& item : items) {
        if (const File* file = std::get_if<File>(&item.payload)) {
            const QString key = plat::Text::nfc(file->path);
            const auto at = paths.constFind(key);
            if (at == paths.cend()) {
                paths.insert(key, into.size());
                into.append(item);
                changed = true;
            } else if (into[*at].identity != item.identity) {
                into[*at] = item;
                changed = true;
            }
        } else {
            const QString key = plat::Text::nfc(std::get<QString>(item.payload));
            if (!texts.contains(key)) {
                texts.insert(key);
                into.append(item);
                changed = true;
            }
        }
    }
    return changed;
}

int ShelfItem::copy(const QList<ShelfItem>& items, const QUrl& folder, const plat::Cancellation& cancellation)
{
    for (const ShelfItem& item : items)
        item.verifiedURL();
    QVFiles::directory(folder);
    const QString into = QVFiles::path::of(folder);

    int count = 0;
    // The folder checked above is held open for the job and its lock read once. Each text is made
    // at the next free "Shelf text" number, its O_EXCL create the only look at the name, so many
    // texts cost one step each; a file's name is looked up first, and its copy made with O_EXCL too,
    // so a name taken meanwhile is never written over.
    plat::Files::Batch batch;
    int nextText = 1;
    try {
        for (const ShelfItem& item : items) {
            cancellation.check();
            if (const QString* text = std::get_if<QString>(&item.payload)) {
                const QByteArray bytes = text->toUtf8();
                QVFiles::path::madeUnused(into, QStringLiteral("Shelf text.txt"), nextText,
                                          [&](const QString& path) { batch.createFile(path, bytes); });
                ++count;
            } else if (!item.isFolder()) {
                QSet<QString> reserved; // none: a name chosen is taken on disk before the next is sought
                const QString target = QVFiles::path::unusedPath(into, item.name(), reserved, batch);
                const QUrl source = *item.verifiedURL();
                batch.copy(source.toLocalFile(), target);
                ++count;
            }
        }
    } catch (const std::exception& error) {
        refuse(QStringLiteral("Copied %1 before stopping. %2").arg(count).arg(reason(error)));
    }
    return count;
}

size_t qHash(const ShelfItem& item, size_t seed)
{
    const QString* text = std::get_if<QString>(&item.payload);
    const QString key = text ? *text : std::get<ShelfItem::File>(item.payload).path;
    return qHashMulti(seed, item.id, key, item.isFolder(),
                      item.identity ? item.identity->inode ^ (item.identity->device << 1) : 0);
}
