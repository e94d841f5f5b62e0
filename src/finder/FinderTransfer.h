#pragma once

#include "finder/FinderContext.h"
#include "finder/QVFiles.h"

#include <QList>
#include <QUrl>

#include <exception>
#include <functional>

// Moving or copying items into a folder for the tasks and the menu: plans in the background,
// asks before a move, transfers in the background and shows the result.
class FinderTransfer {
public:
    FinderTransfer(QObject& owner, const FinderPrompts& prompts, FinderResults& results)
        : m_owner(owner), m_prompts(prompts), m_results(results)
    {
    }

    // `done` gets whether anything was moved or copied, or the failure.
    using Transferred = std::function<void(bool transferred, std::exception_ptr failure)>;
    void transfer(const QList<QUrl>& selection, const QUrl& to, QVFiles::Operation operation, QVFiles::Naming naming,
                  Transferred done);
    // A transfer's end handed on as a task's end: whether anything moved does not matter to it.
    static Transferred ending(finder::Done done);

private:
    QObject& m_owner;
    const FinderPrompts& m_prompts;
    FinderResults& m_results;
};
