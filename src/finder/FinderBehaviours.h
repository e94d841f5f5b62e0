#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"
#include "platform/AXElement.h"
#include "platform/Event.h"
#include "platform/Workspace.h"

#include <QList>
#include <QPointF>
#include <QUrl>

#include <functional>

class FinderColumns;

// Finder's keyboard and mouse behaviours inside the event tap: Return opens, ⌘W remembers the
// folder for ⇧⌘T, ⌥N makes a text file, Delete trashes or goes back, Escape goes up, ⌘Q closes
// the windows, a middle click opens a sidebar place in a tab, and Option-right-click on a selected
// item opens the module's menu. Each returns true to swallow the event.
class FinderBehaviours {
public:
    // `showMenu` opens the module's menu at a point (bottom-left coordinates); `runInFront` runs a
    // file task on Finder's front window, as a keystroke there does.
    FinderBehaviours(const FinderContext& context, FinderColumns& columns,
                     std::function<void(const QPointF& at)> showMenu, std::function<void(FinderTask)> runInFront)
        : m_context(context), m_columns(columns), m_showMenu(std::move(showMenu)), m_runInFront(std::move(runInFront))
    {
    }

    // At most this many closed folders are remembered for ⇧⌘T.
    static constexpr int closedTabLimit = 20;
    // Finder needs a moment to open the new tab, and to go back, before it is steered.
    static constexpr double reopenDelay = 0.2;
    static constexpr double selectBackDelay = 0.22;

    bool handleKey(const plat::Event& event, const plat::RunningApp& application);
    bool handleMenuClick(const plat::Event& event, const plat::RunningApp& application);
    bool handleMiddleClick(const plat::Event& event);
    // Whether this mouse-up ends a middle click already handled; it is swallowed once.
    bool swallowsUp(const plat::Event& event);
    // The Delete key's "Go back": Finder's Back, then the folder left is selected in its parent.
    void navigateBack(const plat::RunningApp& application, const plat::AXElement& ax);

    // Folders of Finder tabs closed with ⌘W since start, oldest first, for reopening.
    const QList<QUrl>& closedTabs() const { return m_closedTabs; }
    // Adds a closed tab's folder, dropping the oldest beyond `closedTabLimit`.
    void remember(const QUrl& folder);
    void forget();
    // Whether the next mouse-up of a handled click is swallowed.
    bool suppressUp() const { return m_suppressUp; }

private:
    void closeTab(const plat::AXElement& window);
    void reopen(const QUrl& folder);
    void closeFinderWindows();
    void selectFolderLeft(const plat::RunningApp& application, const plat::AXElement& ax, const plat::AXElement& window,
                          const QUrl& previous);

    FinderContext m_context;
    FinderColumns& m_columns;
    std::function<void(const QPointF& at)> m_showMenu;
    std::function<void(FinderTask)> m_runInFront;
    QList<QUrl> m_closedTabs;
    bool m_suppressUp = false;
};
