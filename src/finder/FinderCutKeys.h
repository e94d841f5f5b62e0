#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderCut.h"
#include "finder/FinderTask.h"
#include "platform/Event.h"
#include "platform/Workspace.h"

#include <QUuid>

#include <functional>

// ⌘X and ⌘V in Finder or ForkLift: a native cut and paste of files (the manager copies on ⌘X,
// and ⌘V becomes its own move once that copy reached the pasteboard), or in Finder a paste of the
// clipboard's text or image as a new file.
class FinderCutKeys {
public:
    // `runInFront` runs a file task on Finder's front window, as a keystroke there does.
    FinderCutKeys(const FinderContext& context, std::function<void(FinderTask)> runInFront)
        : m_context(context), m_runInFront(std::move(runInFront))
    {
    }

    // When the copy asked for by ⌘X is looked for on the pasteboard, in seconds after ⌘X.
    static constexpr double cutChecks[] = {0.03, 0.1, 0.25, 0.5};

    // Every key-down, in any application: a copy, a new cut or an undo drops a pending cut.
    void keyDown(const plat::Event& event);
    // A key-down of X or V (any modifiers) in a file manager. True swallows the key.
    bool handleTransfer(const plat::Event& event, const plat::RunningApp& application, FinderCut::Manager manager);

    // The cut in progress, in memory only.
    const FinderCut& cut() const { return m_cut; }
    void setCut(const FinderCut& cut) { m_cut = cut; }

private:
    void checkCut(const QUuid& ticket, const plat::RunningApp& application, double delay);
    void pasteAsFile(qint64 changeCount);

    FinderContext m_context;
    std::function<void(FinderTask)> m_runInFront;
    FinderCut m_cut;
};
