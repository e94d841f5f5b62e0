// The image and naming tasks: copies without location data or metadata, the payloads of the codes
// in images, and names suggested by the on-device language model.

#include "finder/FinderModule.h"

#include "app/QV.h"
#include "capture/CaptureScanner.h"
#include "finder/FinderBackground.h"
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
struct FinderModule::Naming {
    // The items in the order they are handled; the list stays fixed while the plan grows towards
    // its length.
    QList<QUrl> items;
    // Doubles as the cursor of the run: its size is the index of the next item to name.
    QVFiles::Plan plan;
    // Nothing is renamed until the whole plan is confirmed, so a name promised to an earlier item
    // is not on disk yet. This set carries those promises to the later QVFiles::newURL calls.
    QSet<QString> reserved;
};

void FinderModule::stripCopies(FinderTask task, const QList<QUrl>& items, const Done& done)
{
    // Every task other than removeGPS takes the full removal, so a new task routed here would lose
    // all metadata by default.
    const auto removal = task == FinderTask::removeGPS ? QVFiles::Removal::location : QVFiles::Removal::allMetadata;
    finder::inBackground<QList<QUrl>>(
        this,
        [items, removal] {
            QList<QUrl> copies;
            for (const QUrl& item : items)
                copies.append(QVFiles::strip(item, removal));
            return copies;
        },
        [done](std::shared_ptr<QList<QUrl>> copies, std::exception_ptr failure) {
            // The result is dereferenced only without a failure; after one, nothing is revealed
            // and the exception goes to done.
            if (!failure)
                reveal(*copies);
            done(failure);
        });
}

void FinderModule::copyCodes(const QList<QUrl>& items, const Done& done)
{
    finder::inBackground<QString>(
        this,
        [items] {
            QStringList payloads;
            for (const QUrl& item : items)
                payloads.append(QVFiles::barcodes(item));
            // One payload per line: payloads "A" and "B" reach the pasteboard as "A", a line break
            // and "B".
            return payloads.join(QLatin1Char('\n'));
        },
        [done](std::shared_ptr<QString> text, std::exception_ptr failure) {
            // A failure leaves the user's pasteboard as it was.
            if (!failure)
                copyToPasteboard(*text);
            done(failure);
        });
}

void FinderModule::aiName(const QList<QUrl>& items, const Done& done)
{
    // Shared ownership keeps the state alive between the background turns, after this method has
    // returned.
    auto naming = std::make_shared<Naming>();
    naming->items = items;
    nameNext(naming, done);
}

void FinderModule::nameNext(std::shared_ptr<Naming> naming, const Done& done)
{
    // With three items the method runs with index 0, 1 and 2, and the fourth call finds 3 == 3 and
    // goes on to the renaming. A failure on the way ends the run before any file is renamed.
    const qsizetype index = naming->plan.size();
    if (index == naming->items.size()) {
        renamePlanned(naming->plan, done);
        return;
    }
    const QUrl item = naming->items[index];
    try {
        // Called only for the exception it may throw, which is handed to done before the model is
        // asked.
        QVFiles::file(item);
    } catch (...) {
        done(std::current_exception());
        return;
    }
    // One item at a time: the model is never asked twice at once.
    finder::inBackground<QString>(
        this, [item] { return CaptureScanner::aiTitle(CaptureScanner::read(item, namingPixels)); },
        [this, naming, item, done](std::shared_ptr<QString> title, std::exception_ptr failure) {
            if (failure) {
                done(failure);
                return;
            }
            try {
                const QString source = QVFiles::path::of(item);
                const QString extension = QVFiles::path::baseAndExtension(QVFiles::path::lastName(source)).second;
                // The title replaces only the base name: "IMG_1.jpg" with the title "Red bicycle"
                // becomes "Red bicycle.jpg".
                const QString name = extension.isEmpty() ? *title : *title + QLatin1Char('.') + extension;
                const QUrl target =
                    QVFiles::newURL(QUrl::fromLocalFile(QVFiles::path::parent(source)), name, naming->reserved);
                // Stored in lower case, so "Cat.jpg" and "cat.jpg" make the same entry.
                naming->reserved.insert(QVFiles::path::of(target).toLower());
                // Appending moves the index on, so it has to happen before nameNext, which would
                // otherwise take the same item again.
                naming->plan.append({item, target});
            } catch (...) {
                done(std::current_exception());
                return;
            }
            nameNext(naming, done);
        });
}

void FinderModule::renamePlanned(const QVFiles::Plan& plan, const Done& done)
{
    QStringList lines;
    for (const QVFiles::Pair& pair : plan)
        lines.append(nameOf(pair.source) + QStringLiteral(" → ") + nameOf(pair.target));
    if (!QV::confirm(QStringLiteral("Rename %1 files?").arg(plan.size()), lines.join(QLatin1Char('\n')),
                     QStringLiteral("Rename"))) {
        // Declining is not an error: done gets no exception and no file is touched.
        done(nullptr);
        return;
    }
    // The bool carries no information; it only gives the background call a result type, and the
    // completion looks at the failure alone.
    finder::inBackground<bool>(
        this,
        [plan] {
            QVFiles::transfer(plan, QVFiles::Operation::move);
            return true;
        },
        [done](std::shared_ptr<bool>, std::exception_ptr failure) { done(failure); });
}
