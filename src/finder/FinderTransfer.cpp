/*
 * Moves or copies a selection into a folder in two background steps, with the question to the user
 * between them. The first step makes the plan; the second carries that same plan out, and its
 * callback shows the result. Declining a move skips the second step, and a failure in either step
 * goes to `done`.
 */
#include "finder/FinderTransfer.h"

#include "finder/FinderBackground.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderResults.h"

#include "finder/QVFilesPath.h"

namespace {

// How many names the move confirmation lists before "…".
constexpr int listedNames = 6;

// Also for a folder's URL, which ends in a slash.
QString lastComponent(const QUrl& url)
{
    return QVFiles::path::lastName(QVFiles::path::of(url));
}

// For a folder named Docs, a count of 1 gives "Move 1 item to Docs?" and 3 gives "Move 3 items to
// Docs?".
QString moveTitle(qsizetype count, const QUrl& to)
{
    return QStringLiteral("Move %1 item%2 to %3?")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(lastComponent(to));
}

QString moveText(const QList<QUrl>& selection, const QUrl& to)
{
    QStringList names;
    for (qsizetype i = 0; i < selection.size() && i < listedNames; ++i)
        names.append(lastComponent(selection[i]));
    QString text = QVFiles::path::of(to) + QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
    // Six items are listed in full; with seven, six names and the "…" appear.
    if (selection.size() > listedNames)
        text += QStringLiteral("\n…");
    return text + QStringLiteral("\n\nExisting files are kept. Duplicate names get a number.");
}

} // namespace

void FinderTransfer::transfer(const QList<QUrl>& selection, const QUrl& to, QVFiles::Operation operation,
                              QVFiles::Naming naming, Transferred done)
{
    if (selection.isEmpty()) {
        done(false, nullptr);
        return;
    }
    finder::inBackground<QVFiles::Plan>(
        &m_owner, [selection, to, operation, naming] { return QVFiles::plan(selection, to, operation, naming); },
        [this, selection, to, operation, naming, done](std::shared_ptr<QVFiles::Plan> plan,
                                                       std::exception_ptr failure) {
            if (failure) {
                done(false, failure);
                return;
            }
            // Copies go ahead without a question. A declined move ends with false and no failure,
            // so callers can tell it from an error.
            if (operation == QVFiles::Operation::move &&
                !m_prompts.confirm(moveTitle(selection.size(), to), moveText(selection, to), QStringLiteral("Move"))) {
                done(false, nullptr);
                return;
            }
            finder::inBackground<bool>(
                &m_owner,
                [plan, operation] {
                    // inBackground is asked for a bool result here, so a value is returned; the
                    // callback ignores it.
                    QVFiles::transfer(*plan, operation);
                    return true;
                },
                [this, plan, naming, done](std::shared_ptr<bool>, std::exception_ptr failure) {
                    if (failure) {
                        done(false, failure);
                        return;
                    }
                    // The first target decides: with token naming and a file there, that file is
                    // handled as a new item, otherwise the targets are revealed. Testing isEmpty
                    // first keeps front() from being called on an empty plan.
                    if (naming == QVFiles::Naming::expandTokens && !plan->isEmpty() &&
                        !QVFiles::isDirectory(plan->front().target)) {
                        m_results.created(plan->front().target, FinderResults::MayOpen::yes);
                    } else {
                        QList<QUrl> targets;
                        for (const QVFiles::Pair& pair : *plan)
                            targets.append(pair.target);
                        FinderResults::reveal(targets);
                    }
                    done(true, nullptr);
                });
        });
}

FinderTransfer::Transferred FinderTransfer::ending(finder::Done done)
{
    // Drops the flag, so a declined move ends the task just as a finished one does, with no
    // failure.
    return [done = std::move(done)](bool, std::exception_ptr failure) { done(failure); };
}
