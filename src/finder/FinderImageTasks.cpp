/*
 * Does the slow image work in pairs of functions: the first makes a value in the background, the
 * second gets it, or the failure, and ends with `done`. Naming is a chain: `aiName` starts
 * `nameNext`, whose ending calls it again until each item has a planned target, and
 * `renamePlanned` then asks once and moves them. No file is renamed before that, so a failure
 * while names are gathered leaves them as they were.
 */
#include "finder/FinderImageTasks.h"

#include "capture/CaptureScanner.h"
#include "finder/FinderBackground.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderResults.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include <memory>

namespace {

// The long edge of the picture the model is shown.
constexpr int namingPixels = 1280;

QString nameOf(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

} // namespace

// A renaming in the making: what is planned so far and the paths promised to it.
struct FinderImageTasks::Naming {
    QList<QUrl> items;
    // One pair per finished item, so its size is also the index of the next item.
    QVFiles::Plan plan;
    // Lower-cased paths of the targets planned so far, which the renaming has yet to put on disk.
    QSet<QString> reserved;
};

void FinderImageTasks::stripCopies(FinderTask task, const QList<QUrl>& items, const finder::Done& done)
{
    const auto removal = task == FinderTask::removeGPS ? QVFiles::Removal::location : QVFiles::Removal::allMetadata;
    finder::inBackground<QList<QUrl>>(
        &m_context.owner,
        [items, removal] {
            QList<QUrl> copies;
            for (const QUrl& item : items)
                copies.append(QVFiles::strip(item, removal));
            return copies;
        },
        [done](std::shared_ptr<QList<QUrl>> copies, std::exception_ptr failure) {
            // The result is read only when nothing failed; `done` is called either way.
            if (!failure)
                FinderResults::reveal(*copies);
            done(failure);
        });
}

void FinderImageTasks::copyCodes(const QList<QUrl>& items, const finder::Done& done)
{
    finder::inBackground<QString>(
        &m_context.owner,
        [items] {
            QStringList payloads;
            for (const QUrl& item : items)
                payloads.append(QVFiles::barcodes(item));
            return payloads.join(QLatin1Char('\n'));
        },
        [done](std::shared_ptr<QString> text, std::exception_ptr failure) {
            if (!failure)
                FinderResults::copyToPasteboard(*text);
            done(failure);
        });
}

void FinderImageTasks::aiName(const QList<QUrl>& items, const finder::Done& done)
{
    auto naming = std::make_shared<Naming>();
    naming->items = items;
    nameNext(naming, done);
}

void FinderImageTasks::nameNext(std::shared_ptr<Naming> naming, const finder::Done& done)
{
    // With two of three items planned this is 2, the last item; at 3 the plan is complete.
    const qsizetype index = naming->plan.size();
    if (index == naming->items.size()) {
        renamePlanned(naming->plan, done);
        return;
    }
    const QUrl item = naming->items[index];
    // Later rounds start from a background task's ending, so an error goes to `done` instead of
    // being thrown.
    try {
        QVFiles::file(item);
    } catch (...) {
        done(std::current_exception());
        return;
    }
    // One item at a time: the model is never asked twice at once.
    finder::inBackground<QString>(
        &m_context.owner, [item] { return CaptureScanner::aiTitle(CaptureScanner::read(item, namingPixels)); },
        [this, naming, item, done](std::shared_ptr<QString> title, std::exception_ptr failure) {
            if (failure) {
                done(failure);
                return;
            }
            try {
                const QString source = QVFiles::path::of(item);
                const QString extension = QVFiles::path::baseAndExtension(QVFiles::path::lastName(source)).second;
                // The title replaces only the base name: "IMG_1.jpg" titled "Red barn" becomes
                // "Red barn.jpg".
                const QString name = extension.isEmpty() ? *title : *title + QLatin1Char('.') + extension;
                const QUrl target =
                    QVFiles::newURL(QUrl::fromLocalFile(QVFiles::path::parent(source)), name, naming->reserved);
                // Lower-cased so that "Red.jpg" and "red.jpg" count as one name.
                naming->reserved.insert(QVFiles::path::of(target).toLower());
                // Moves the chain on: without it `nameNext` would take the same item again.
                naming->plan.append({item, target});
            } catch (...) {
                done(std::current_exception());
                return;
            }
            nameNext(naming, done);
        });
}

void FinderImageTasks::renamePlanned(const QVFiles::Plan& plan, const finder::Done& done)
{
    QStringList lines;
    for (const QVFiles::Pair& pair : plan)
        lines.append(nameOf(pair.source) + QStringLiteral(" → ") + nameOf(pair.target));
    if (!m_context.prompts.confirm(QStringLiteral("Rename %1 files?").arg(plan.size()), lines.join(QLatin1Char('\n')),
                                   QStringLiteral("Rename"))) {
        // Declining is a normal end, not an error.
        done(nullptr);
        return;
    }
    // The plan is copied into the task, since the one referred to belongs to `Naming`, which may
    // be gone before the move runs.
    finder::inBackground<bool>(
        &m_context.owner,
        [plan] {
            QVFiles::transfer(plan, QVFiles::Operation::move);
            return true;
        },
        [done](std::shared_ptr<bool>, std::exception_ptr failure) { done(failure); });
}
