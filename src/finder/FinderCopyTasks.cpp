#include "finder/FinderCopyTasks.h"

#include "finder/FinderBackground.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderResults.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

namespace {

// At most this many entries go into a copied folder tree.
constexpr int treeLimit = 5000;

QString nameOf(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

// A name as the text of a Markdown link: its brackets would end the text early.
QString linkText(QString name)
{
    return name.replace(QLatin1Char('['), QStringLiteral("\\[")).replace(QLatin1Char(']'), QStringLiteral("\\]"));
}

// The file URL as the Mac writes it: every character but letters, digits and the ones a URL path
// allows as they are ("-._~!$&'()*+,/:;=@") percent-encoded, brackets too.
QString absoluteString(const QUrl& url)
{
    return QStringLiteral("file://") +
           QString::fromLatin1(QUrl::toPercentEncoding(url.toLocalFile(), "!$&'()*+,/:;=@"));
}

QString lineOf(FinderCopyTasks::Line line, const QUrl& url)
{
    using Line = FinderCopyTasks::Line;
    switch (line) {
    case Line::path:
        return url.toLocalFile();
    case Line::fileURL:
        return absoluteString(url);
    case Line::markdown:
        return QStringLiteral("[%1](<%2>)").arg(linkText(nameOf(url)), absoluteString(url));
    case Line::name:
        return nameOf(url);
    }
    return nameOf(url);
}

} // namespace

void FinderCopyTasks::copyLines(Line line, const QList<QUrl>& items, const finder::Done& done)
{
    QStringList lines;
    for (const QUrl& item : items)
        lines.append(lineOf(line, item));
    FinderResults::copyToPasteboard(lines.join(QLatin1Char('\n')));
    done(nullptr);
}

void FinderCopyTasks::copyContents(FinderTask task, const QList<QUrl>& items, const finder::Done& done)
{
    finder::inBackground<QString>(
        &m_context.owner,
        [task, items] { return task == FinderTask::tree ? QVFiles::tree(items, treeLimit) : QVFiles::contents(items); },
        [done](std::shared_ptr<QString> text, std::exception_ptr failure) {
            // A failure leaves the pasteboard as it was.
            if (!failure)
                FinderResults::copyToPasteboard(*text);
            done(failure);
        });
}

void FinderCopyTasks::copyChecksum(const QList<QUrl>& items, const finder::Done& done)
{
    const auto chosen =
        m_context.prompts.pick(QStringLiteral("Choose a checksum"), QVFiles::hashNames, QStringLiteral("Copy"));
    if (!chosen) {
        done(nullptr);
        return;
    }
    const QString algorithm = QVFiles::hashNames[*chosen];
    finder::inBackground<QString>(
        &m_context.owner,
        [items, algorithm] {
            QStringList lines;
            for (const QUrl& item : items) {
                const QString digest = QVFiles::hash(item, algorithm);
                // One file's digest stands alone, ready to paste into a comparison.
                lines.append(items.size() == 1 ? digest : digest + QStringLiteral("  ") + nameOf(item));
            }
            return lines.join(QLatin1Char('\n'));
        },
        [done](std::shared_ptr<QString> text, std::exception_ptr failure) {
            if (!failure)
                FinderResults::copyToPasteboard(*text);
            done(failure);
        });
}
