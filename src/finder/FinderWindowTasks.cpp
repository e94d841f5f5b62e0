/*
 * Runs two tasks on Finder's front window through the bridge kept in the context. Inverting is a
 * single script, sent only once the current folder is known not to be the root. Switching hidden
 * files takes two steps: a script that brings Finder forward with a window, then a keystroke
 * scheduled for a moment later.
 */
#include "finder/FinderWindowTasks.h"

#include "app/FileActionError.h"
#include "app/QV.h"
#include "finder/FinderBridge.h"
#include "platform/KeyCodes.h"
#include "platform/Timer.h"

namespace {

// ⇧⌘. shows or hides hidden files in Finder.
constexpr std::uint16_t periodKey = 47;

// Each `obj` is a reference into the list, so `contents of` is needed to compare and collect the
// items themselves.
const QString invertScript = QStringLiteral("set oldSelection to selection\n"
                                            "set newSelection to {}\n"
                                            "repeat with obj in (get items of target of front Finder window)\n"
                                            "    if (contents of obj) is not in oldSelection then set end of "
                                            "newSelection to contents of obj\n"
                                            "end repeat\n"
                                            "set selection to newSelection");

} // namespace

void FinderWindowTasks::invert()
{
    if (m_context.bridge.currentFolder().path() == QLatin1String("/"))
        throw FileActionError(QStringLiteral("Select an ordinary folder."));
    m_context.bridge.script(invertScript);
}

void FinderWindowTasks::toggleHidden()
{
    m_context.bridge.script(QStringLiteral("activate\nif (count of Finder windows) is 0 then make new Finder window"));
    const FinderBridge* bridge = &m_context.bridge;
    plat::after(hiddenKeyDelay, &m_context.owner, [bridge] {
        // Another application may have come forward during the delay, so the front is asked about
        // when the timer fires, and otherwise no key is sent.
        if (bridge->inFront())
            QV::key(periodKey, plat::EventFlag::shift | plat::EventFlag::command);
    });
}
