// Repository links: the Git working copy of an item and its GitHub page at the current commit,
// read from the repository's own files (no Git program, no network).

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/Files.h"

#include <QHash>
#include <QRegularExpression>

#include <exception>
#include <optional>

namespace QVFiles {

namespace {

const QString webAddress = QStringLiteral("https://github.com/");
// The remote address forms whose rest is owner/repository, tried in this order.
const QString remotePrefixes[] = {
    webAddress,
    QStringLiteral("git@github.com:"),
    QStringLiteral("ssh://git@github.com/"),
};

// Cuts characters found in `characters` from both ends only. If the whole text consists of them,
// `start` meets `end` and the result is empty.
QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text[start]))
        ++start;
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// owner/repository from a remote address, or none.
std::optional<QString> slugOf(const QString& remote)
{
    // Anchored, so exactly one slash is allowed and nothing may follow the repository name, such
    // as a further path or a query.
    static const QRegularExpression slug(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9_-]+/[a-zA-Z0-9_.-]+")));
    for (const QString& prefix : remotePrefixes) {
        if (!remote.startsWith(prefix))
            continue;
        QString rest = remote.mid(prefix.size());
        if (rest.endsWith(QLatin1String(".git")))
            rest.chop(4);
        if (!slug.match(rest).hasMatch())
            continue;
        // The pattern lets dots through, so a repository called "." or ".." would match; in the
        // link it would act as a path step instead of a name.
        const QStringList pieces = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pieces.isEmpty() || pieces.last() == QLatin1String(".") || pieces.last() == QLatin1String(".."))
            continue;
        return rest;
    }
    return std::nullopt;
}

// Each section header of a Git config with the last "url" given in it.
QHash<QString, QString> remoteTable(const QString& config)
{
    const QString blanks = QStringLiteral(" \t");
    QHash<QString, QString> urls;
    QString section;
    for (const QString& raw : config.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = trimmedOf(raw, blanks);
        if (line.startsWith(QLatin1Char('['))) {
            // The header is kept whole, brackets and quotes included, because `githubURL` looks up
            // the exact text `[remote "origin"]`.
            section = line;
            continue;
        }
        // Splitting at the first "=" leaves any later one in the address. The key must equal
        // "url", so "pushurl" is passed over.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (trimmedOf(line.left(equals), blanks) == QLatin1String("url"))
            urls.insert(section, trimmedOf(line.mid(equals + 1), blanks));
    }
    return urls;
}

// Accepts full ids only: 40 hexadecimal digits for SHA-1 or 64 for SHA-256. The empty text
// `commitOfBranch` returns for an unknown branch fails here too.
bool isCommitId(const QString& id)
{
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-fA-F]+")));
    return (id.size() == 40 || id.size() == 64) && hex.match(id).hasMatch();
}

// The branch's own file is read first because Git lets it override a packed entry, which may be
// older. Returns empty text if neither source has the branch.
QString commitOfBranch(const QString& gitDir, const QString& reference)
{
    try {
        return contents({QUrl::fromLocalFile(path::child(gitDir, reference))}).trimmed();
    } catch (const std::exception&) {
        // Not loose: packed, or nowhere.
    }
    QString packed;
    try {
        packed = contents({QUrl::fromLocalFile(path::child(gitDir, QStringLiteral("packed-refs")))});
    } catch (const std::exception&) {
    }
    // A packed line reads "<id> refs/heads/main". The leading space makes the whole reference
    // match, not just the tail of a longer one.
    const QString ending = QLatin1Char(' ') + reference;
    for (const QString& line : packed.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.endsWith(ending))
            return line.section(QLatin1Char(' '), 0, 0);
    return {};
}

} // namespace

QUrl gitRoot(const QUrl& url)
{
    check(url);
    // A folder is searched itself before its parents, so the root of a working copy finds itself;
    // a file starts at its parent. The nearest ".git" wins, which matters for nested repositories.
    QString folder = path::standardized(path::of(url));
    if (!isDirectory(url))
        folder = path::parent(folder);
    // The file-system root is never a working copy.
    for (; folder != QLatin1String("/") && !folder.isEmpty(); folder = path::parent(folder))
        if (plat::Files::exists(path::child(folder, QStringLiteral(".git"))))
            return QUrl::fromLocalFile(folder);
    path::refuse(QStringLiteral("Couldn't locate a Git repository here."));
}

QUrl githubURL(const QUrl& url)
{
    const QString root = path::of(gitRoot(url));
    const QString gitDir = path::child(root, QStringLiteral(".git"));
    // `gitRoot` accepts any ".git" entry, but the reads below need a real folder. A linked
    // worktree, whose ".git" is a file, is refused here.
    directory(QUrl::fromLocalFile(gitDir));

    const QHash<QString, QString> remotes =
        remoteTable(contents({QUrl::fromLocalFile(path::child(gitDir, QStringLiteral("config")))}));
    std::optional<QString> slug;
    // "origin" is preferred, but one that is missing or has no GitHub address gives way to
    // "upstream". The assignment inside the condition keeps the slug that ends the loop.
    for (const QString& remote : {QStringLiteral("origin"), QStringLiteral("upstream")}) {
        const auto found = remotes.constFind(QStringLiteral("[remote \"%1\"]").arg(remote));
        if (found != remotes.constEnd() && (slug = slugOf(*found)))
            break;
    }
    if (!slug || !QUrl(webAddress + *slug, QUrl::StrictMode).isValid())
        path::refuse(QStringLiteral("No GitHub origin or upstream found."));

    const QString head = contents({QUrl::fromLocalFile(path::child(gitDir, QStringLiteral("HEAD")))}).trimmed();
    QString commit = head; // a detached HEAD names its commit
    if (head.startsWith(QLatin1String("ref: refs/heads/"))) {
        // Drops "ref: ", so "ref: refs/heads/main" becomes "refs/heads/main", a path relative to
        // the Git folder.
        const QString reference = head.mid(5);
        // A reference is a path inside the Git folder; ".." could lead out of it.
        if (reference.contains(QLatin1String("..")))
            path::refuse(QStringLiteral("Invalid Git reference."));
        commit = commitOfBranch(gitDir, reference);
    }
    // Also stops a HEAD that refers to something outside refs/heads: its text was left in `commit`
    // and is no id.
    if (!isCommitId(commit))
        path::refuse(QStringLiteral("Commit the repository before sharing this path."));

    QString linkPath =
        QLatin1Char('/') + *slug + (isDirectory(url) ? QStringLiteral("/tree/") : QStringLiteral("/blob/")) + commit;
    const QString item = path::standardized(path::of(url));
    // Both paths are standardized and the root is an ancestor of the item or the item itself, so
    // skipping as many names as the root has leaves the relative path. With root /work/app and
    // item /work/app/src/a.c, the loop starts at index 2 and adds "/src/a.c"; for the root itself
    // it adds nothing.
    const QStringList rootNames = root.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList itemNames = item.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = rootNames.size(); i < itemNames.size(); ++i)
        linkPath += QLatin1Char('/') + itemNames[i];
    // `linkPath` begins with a slash, so the address gives up its own. Decoded mode takes the
    // names as plain text: a "#", "?" or "%" in a file name is escaped instead of being read as
    // URL syntax.
    QUrl link(webAddress.chopped(1));
    link.setPath(linkPath, QUrl::DecodedMode);
    return link;
}

} // namespace QVFiles
