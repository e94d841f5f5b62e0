/*
 * Replaces some of Finder's mouse and key shortcuts with the module's own. A handler returns true
 * when it has dealt with an event and false to leave it to Finder. The handlers run inside the
 * event tap, so they do quick checks and short Accessibility reads there; scripts and other slow
 * work are posted to the owner and check the state again when they run. closeTab fills the list of
 * closed folders, and the reopen shortcut takes from its end.
 */
#include "finder/FinderBehaviours.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "finder/FinderBridge.h"
#include "finder/FinderColumns.h"
#include "finder/FinderKeys.h"
#include "finder/FinderPrompts.h"
#include "finder/QVFilesPath.h"
#include "platform/AX.h"
#include "platform/EventState.h"
#include "platform/Events.h"
#include "platform/KeyCodes.h"
#include "platform/Pointer.h"
#include "platform/Timer.h"

namespace {

// Key positions: the behaviours follow the position under any keyboard layout.
namespace Key = plat::KeyCodes::Code;
namespace Flag = plat::EventFlag;
// Every read made inside the tap must come back quickly, or the system disables the tap.
constexpr double keyTimeout = 0.045;
constexpr int middleButton = 2;

const QString quickLook = QStringLiteral("QuickLook");
const QString floatingWindow = QStringLiteral("AXFloatingWindow");
// These two texts are compared with the stored preference, so they must match the stored choice
// exactly.
const QString trashChoice = QStringLiteral("Move to Trash");
const QString backChoice = QStringLiteral("Go back");

template <typename T> std::optional<T> axValue(const plat::AXElement& element, const QString& attribute)
{
    return FinderBridge::axValue<T>(element, attribute);
}

bool isOn(const QString& key)
{
    return Pref::defaults().boolean(key);
}

plat::EventFlags modifiers(const plat::Event& event)
{
    return event.flags & Flag::modifiers;
}

// Gives a URL only for a well-formed local file address, so callers can use its path without
// further checks.
std::optional<QUrl> fileURL(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return url;
}

} // namespace

bool FinderBehaviours::swallowsUp(const plat::Event& event)
{
    // The flag is set when a middle press was replaced, and the release that belongs to it is then
    // held back too. Without this Finder would see a release with no press. It is cleared at once,
    // so one press accounts for one release.
    if (!m_suppressUp || event.buttonNumber != middleButton)
        return false;
    m_suppressUp = false;
    return true;
}

// A middle click on the sidebar opens the place as a ⌘-click does (in a new tab).
bool FinderBehaviours::handleMiddleClick(const plat::Event& event)
{
    // The preference and the button are tested first, so other clicks do not cost a lookup of the
    // sidebar.
    if (!isOn(FinderKeys::middle) || event.buttonNumber != middleButton || !m_context.bridge.sidebar(event.location))
        return false;
    // A click needs both halves, press and release, each with the Command flag. Both carry the
    // event tag, which tells them apart from a click made by hand.
    for (const auto type : {plat::EventType::leftMouseDown, plat::EventType::leftMouseUp}) {
        auto click = plat::Events::mouse(type, event.location, 0);
        if (!click)
            continue;
        click->userData = QV::eventTag;
        click->flags = Flag::command;
        plat::Events::post(*click, plat::Events::TapLocation::hid);
    }
    m_suppressUp = true;
    return true;
}

// Option-right-click on a selected item: the module's menu instead of Finder's.
bool FinderBehaviours::handleMenuClick(const plat::Event& event, const plat::RunningApp& application)
{
    if (!isOn(FinderKeys::menu) || !(event.flags & Flag::alternate) || !m_context.authorized())
        return false;
    const auto hit = m_context.bridge.elementAt(event.location);
    if (!hit)
        return false;
    // The element under the pointer may belong to another program whose window covers Finder, so
    // its process must be the one passed in.
    qint64 pid = 0;
    if (hit->pid(pid) != plat::AX::success || pid != application.pid())
        return false;
    plat::AXElement ax = plat::AX::application(pid);
    ax.setMessagingTimeout(keyTimeout);
    if (!m_context.bridge.selectedItem(*hit, ax))
        return false;
    // The position is taken now, because the pointer may have moved by the time the posted block
    // opens the menu.
    const QPointF at = plat::Pointer::locationBottomLeft();
    plat::post(&m_context.owner, [this, pid, item = *hit, at] {
        // The selection may have changed before this turn.
        if (m_context.bridge.selectedItem(item, plat::AX::application(pid)))
            m_showMenu(at);
    });
    return true;
}

bool FinderBehaviours::handleKey(const plat::Event& event, const plat::RunningApp& application)
{
    const std::uint16_t code = event.keyCode;
    switch (code) {
    // Arrows and brackets stay with Finder. They may change what the columns show, so a resize is
    // scheduled, and they leave before any preference or Accessibility read.
    case Key::rightBracket:
    case Key::leftBracket:
    case Key::left:
    case Key::right:
    case Key::down:
    case Key::up:
        m_columns.scheduleResize();
        return false;
    // These keys schedule a resize as well, but go on, since they may be replaced below.
    case Key::deleteKey:
    case Key::escape:
    case Key::returnKey:
        m_columns.scheduleResize();
        break;
    case Key::q:
    case Key::w:
    case Key::t:
    case Key::n:
    case Key::f2:
        break;
    default:
        return false;
    }
    const plat::EventFlags mods = modifiers(event);
    // Typing letters never costs an Accessibility call.
    if ((code == Key::q || code == Key::w || code == Key::t || code == Key::n) && mods == 0)
        return false;

    plat::AXElement ax = plat::AX::application(application.pid());
    ax.setMessagingTimeout(keyTimeout);
    // The replacements below are for browsing files. In any other state, the key goes to Finder as
    // it was typed.
    if (!m_context.bridge.browsing(ax))
        return false;
    // Holding a key down sends repeats. Several cases below swallow them without acting again, so
    // holding ⌘W closes one tab and not a whole row.
    const bool repeated = event.autorepeat;
    const bool authorized = m_context.authorized();

    switch (code) {
    case Key::returnKey:
        if (!isOn(FinderKeys::open))
            return false;
        // Return opens the selection through ⌘O, and Shift-Return sends a plain Return, so
        // Finder's renaming stays within reach.
        if (mods == 0) {
            if (!repeated)
                QV::key(Key::o, Flag::command);
            return true;
        }
        if (mods == Flag::shift) {
            if (!repeated)
                QV::key(Key::returnKey, 0);
            return true;
        }
        return false;
    case Key::f2:
        if (mods != 0 || !isOn(FinderKeys::open))
            return false;
        if (!repeated)
            QV::key(Key::returnKey, 0);
        return true;
    case Key::w: {
        if (mods != Flag::command || !isOn(FinderKeys::reopen) || !authorized)
            return false;
        // The window is noted while the key is being handled, so closeTab can later tell whether
        // focus has moved to another one.
        auto window = axValue<plat::AXElement>(ax, plat::AX::Attribute::focusedWindow);
        if (!window)
            return false; // Finder closes the window itself; nothing is remembered
        // The key is swallowed here and sent again by closeTab, because finding the folder takes
        // too long for the tap and must happen before the window is gone.
        if (!repeated)
            plat::post(&m_context.owner, [this, window = *window] { closeTab(window); });
        return true;
    }
    case Key::t: {
        // With no folder to reopen, or on a repeat, the shortcut is passed on and not swallowed.
        if (mods != (Flag::shift | Flag::command) || !isOn(FinderKeys::reopen) || !authorized || repeated ||
            m_closedTabs.isEmpty())
            return false;
        // The tab closed last comes back first: after closing A and then B, the first press
        // reopens B. The new tab is requested at once, and the delay gives Finder time to create
        // it before reopen changes the target of the front window.
        const QUrl folder = m_closedTabs.takeLast();
        QV::key(Key::t, Flag::command);
        plat::after(reopenDelay, &m_context.owner, [this, folder] { reopen(folder); });
        return true;
    }
    case Key::n:
        if (mods != Flag::alternate || !isOn(FinderKeys::newText) || !authorized)
            return false;
        if (!repeated)
            plat::post(&m_context.owner, [this] { m_runInFront(FinderTask::newFile); });
        return true;
    case Key::deleteKey: {
        if (mods != 0)
            return false;
        const QString choice = Pref::defaults().string(FinderKeys::deleteKey);
        if (choice == trashChoice) {
            if (!repeated)
                QV::key(Key::deleteKey, Flag::command);
            return true;
        }
        if (choice == backChoice) {
            // Repeats are not filtered here, so holding Delete keeps going back through the
            // history.
            navigateBack(application, ax);
            return true;
        }
        return false;
    }
    case Key::escape:
        // With a mouse button down, Escape may be meant to cancel a drag, so Finder keeps it.
        if (mods != 0 || !isOn(FinderKeys::escape) || plat::EventState::pressedButtons() != 0)
            return false;
        // Escape still closes Quick Look and floating panels.
        if (const auto windows = axValue<std::vector<plat::AXElement>>(ax, plat::AX::Attribute::windows)) {
            // Each element is copied, because the timeout is set on it before the read. If the
            // list of windows cannot be read, the loop is skipped and the key still goes to the
            // parent folder.
            for (plat::AXElement window : *windows) {
                window.setMessagingTimeout(keyTimeout);
                const QString subrole = axValue<QString>(window, plat::AX::Attribute::subrole).value_or(QString());
                if (subrole.contains(quickLook) || subrole == floatingWindow)
                    return false;
            }
        }
        QV::key(Key::up, Flag::command);
        return true;
    case Key::q:
        if (mods != Flag::command || !isOn(FinderKeys::quit) || !authorized)
            return false;
        // Quitting is replaced, not just blocked: the windows are closed in a later turn, as the
        // script would hold up the tap.
        if (!repeated)
            plat::post(&m_context.owner, [this] { closeFinderWindows(); });
        return true;
    default:
        return false;
    }
}

// ⌘W, once the key has left the tap: remembers the folder of the window being closed.
void FinderBehaviours::closeTab(const plat::AXElement& window)
{
    // True while Finder is active and its focused window is the one the key was pressed for. Both
    // parts matter: the ⌘W sent at the end goes to whatever has focus then.
    const auto stillFocused = [this, &window] {
        const auto running = m_context.bridge.finder();
        if (!running || !running->isActive())
            return false;
        const auto focused =
            axValue<plat::AXElement>(plat::AX::application(running->pid()), plat::AX::Attribute::focusedWindow);
        return focused && *focused == window;
    };
    if (!stillFocused())
        return;
    std::optional<QUrl> folder;
    if (m_context.authorized()) {
        try {
            folder = m_context.bridge.currentFolder();
        } catch (const std::exception&) {
            // The window still closes; its folder is not remembered.
        }
    }
    // Asking for the folder takes time, and the user may have switched windows meanwhile. The
    // second test keeps the wrong folder out of the list and the wrong window from being closed.
    if (!stillFocused())
        return;
    if (folder)
        remember(*folder);
    // Sent even when no folder was found, since the original key press was swallowed and the
    // window would otherwise stay open.
    QV::key(Key::w, Flag::command);
}

void FinderBehaviours::reopen(const QUrl& folder)
{
    // The script addresses the front Finder window, so it is run only if Finder is still in front
    // after the delay.
    if (!m_context.bridge.inFront() || !m_context.authorized())
        return;
    try {
        m_context.bridge.script(QStringLiteral("set target of front Finder window to (POSIX file ") +
                                plat::AppleScript::quoted(QVFiles::path::of(folder)) + QStringLiteral(" as alias)"));
    } catch (const std::exception&) {
        m_context.prompts.showFailure(QStringLiteral("Reopen folder"), std::current_exception());
    }
}

// ⌘Q closes Finder's windows and hides it; Finder itself keeps running.
void FinderBehaviours::closeFinderWindows()
{
    const auto running = m_context.bridge.finder();
    if (!running || !running->isActive() || !m_context.authorized())
        return;
    try {
        m_context.bridge.script(QStringLiteral("close every Finder window"));
        // Reached only when the script succeeded; after a failure Finder stays visible and the
        // prompt explains why.
        running->hide();
    } catch (const std::exception&) {
        m_context.prompts.showFailure(QStringLiteral("Close Finder windows"), std::current_exception());
    }
}

void FinderBehaviours::navigateBack(const plat::RunningApp& application, const plat::AXElement& ax)
{
    const auto window = axValue<plat::AXElement>(ax, plat::AX::Attribute::focusedWindow);
    // Without a focused window there is no folder to select afterwards, but Back is still sent
    // because the key was swallowed.
    if (!window) {
        QV::key(Key::leftBracket, Flag::command);
        return;
    }
    plat::AXElement shown = *window;
    shown.setMessagingTimeout(keyTimeout);
    // The folder must be read before Back is sent; afterwards the window would already report the
    // new one.
    const auto previous = fileURL(axValue<QString>(shown, plat::AX::Attribute::document));
    QV::key(Key::leftBracket, Flag::command);
    // The scope rule on the URL itself, not standardized.
    if (!previous || QVFiles::path::hasDownloads(previous->path()))
        return;
    // Finder needs a moment to show the earlier folder. The window and the folder are copied into
    // the block, so it can check that it still deals with the same window.
    plat::after(selectBackDelay, &m_context.owner, [this, application, ax, window = *window, previous = *previous] {
        selectFolderLeft(application, ax, window, previous);
    });
}

// After Back: the folder just left is selected in its parent, unless something already is.
void FinderBehaviours::selectFolderLeft(const plat::RunningApp& application, const plat::AXElement& ax,
                                        const plat::AXElement& window, const QUrl& previous)
{
    // The preference is read again, as it may have been changed during the delay.
    if (!application.isActive() || Pref::defaults().string(FinderKeys::deleteKey) != backChoice ||
        !m_context.authorized())
        return;
    const auto focused = axValue<plat::AXElement>(ax, plat::AX::Attribute::focusedWindow);
    if (!focused || !(*focused == window))
        return;
    const auto current = fileURL(axValue<QString>(*focused, plat::AX::Attribute::document));
    if (!current)
        return;
    // Going back does not have to lead to the parent. From /Work/Plans to /Work the folder left is
    // visible and can be selected; from /Work/Plans to /Music it is not, and nothing is done.
    const QString left = QVFiles::path::of(previous), now = QVFiles::path::of(*current);
    if (left == now || QVFiles::path::parent(left) != now)
        return;
    try {
        // The script repeats the folder test inside Finder, since the front window may have
        // changed since the read above, and it leaves an existing selection alone. Both paths are
        // filled in by a single arg call, so a path that contains "%2" is not mistaken for a
        // placeholder.
        m_context.bridge.script(
            QStringLiteral("if (count of Finder windows) is 0 then return\n"
                           "if (target of front Finder window as alias) is not (POSIX file %1 as alias) then "
                           "return\n"
                           "if (count of selection) is 0 then select (POSIX file %2 as alias)")
                .arg(plat::AppleScript::quoted(now), plat::AppleScript::quoted(left)));
    } catch (const std::exception&) {
        // Selecting the folder left is a courtesy.
    }
}

void FinderBehaviours::remember(const QUrl& folder)
{
    // New folders go to the end and the oldest are dropped from the front, so the list keeps the
    // latest ones up to its limit. The same folder may appear more than once, once for each closed
    // tab.
    m_closedTabs.append(folder);
    while (m_closedTabs.size() > closedTabLimit)
        m_closedTabs.removeFirst();
}

void FinderBehaviours::forget()
{
    // After this the reopen shortcut goes to Finder until another tab is closed.
    m_closedTabs.clear();
}
