/*
 * Turns keys and clicks aimed at Finder into other keystrokes, scripts and tasks. The handle
 * method sorts the events of the tap and passes them to handlers that return true when they take
 * an event over and false when they leave it alone. Handlers run inside the tap, so they keep
 * Accessibility reads short and put slower work off with plat::post or plat::after. The focus can
 * change meanwhile, so closeTab, reopen, closeFinderWindows and selectFolderLeft first check that
 * Finder is still active. The closedTabs list links ⌘W to ⇧⌘T, and suppressUp links a middle press
 * that was taken to its release.
 */
#include "finder/FinderModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "finder/FinderKeys.h"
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
// Mouse buttons count from zero: left is 0, right is 1, middle is 2.
constexpr int middleButton = 2;

// Matched as a part of a window's subrole, while floatingWindow below must match in full.
const QString quickLook = QStringLiteral("QuickLook");
const QString floatingWindow = QStringLiteral("AXFloatingWindow");
// This text and the next are compared with the stored preference, so rewording one would stop a
// saved choice from matching.
const QString trashChoice = QStringLiteral("Move to Trash");
const QString backChoice = QStringLiteral("Go back");

bool isOn(const QString& key)
{
    return Pref::defaults().boolean(key);
}

plat::EventFlags modifiers(const plat::Event& event)
{
    // Drops the other bits of the flags, so that exact tests such as mods == 0 or mods ==
    // Flag::command work.
    return event.flags & Flag::modifiers;
}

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

bool FinderModule::handle(plat::EventType type, plat::Event& event)
{
    using T = plat::EventType;
    // This part comes before the look at the front application because a pending cut is dropped in
    // whatever application the key is pressed.
    if (type == T::keyDown) {
        // A copy, a new cut or an undo anywhere drops a pending cut.
        const bool transferKey = event.keyCode == Key::z || event.keyCode == Key::x || event.keyCode == Key::c;
        // V is left out of the keys because pasting needs the pending cut. Autorepeats are
        // ignored, so holding ⌘X does not drop the cut that its first press has just made.
        if (cut.active() && (event.flags & Flag::command) && transferKey && !event.autorepeat)
            cut = {};
    } else if (type == T::otherMouseUp && suppressUp && event.buttonNumber == middleButton) {
        // Takes the release that belongs to a middle press already taken, whichever application is
        // in front by now. Clearing the flag lets the release of the next ordinary middle click
        // through.
        suppressUp = false;
        return true;
    }

    const auto front = plat::Workspace::shared().frontmostApplication();
    if (!front)
        return false;
    // No value means the front application is not a file manager known to FinderCut, and the event
    // passes untouched.
    const auto manager = FinderCut::manager(front->bundleIdentifier());
    if (!manager)
        return false;
    // Offered for each known manager, while everything further down is for Finder alone. V and X
    // therefore never reach handleKey.
    if (type == T::keyDown && (event.keyCode == Key::v || event.keyCode == Key::x))
        return handleTransfer(event, *front, *manager);
    if (*manager != FinderCut::Manager::finder)
        return false;

    switch (type) {
    case T::otherMouseDown:
        return handleMiddleClick(event);
    case T::rightMouseDown:
        return handleMenuClick(event, *front);
    case T::leftMouseUp:
        // Returns false afterwards, so the click still reaches Finder.
        scheduleResize();
        return false;
    case T::keyDown:
        return handleKey(event, *front);
    default:
        return false;
    }
}

// A middle click on the sidebar opens the place as a ⌘-click does (in a new tab).
bool FinderModule::handleMiddleClick(const plat::Event& event)
{
    // The sidebar lookup comes last, so it runs only for middle clicks with the setting on.
    if (!isOn(FinderKeys::middle) || event.buttonNumber != middleButton || !sidebar(event.location))
        return false;
    // Finder needs the whole click, so a press and a release are both posted at the same point.
    for (const auto type : {plat::EventType::leftMouseDown, plat::EventType::leftMouseUp}) {
        auto click = plat::Events::mouse(type, event.location, 0);
        if (!click)
            continue;
        // Marks the posted event, so that code seeing it later can tell it from a click of the
        // user.
        click->userData = QV::eventTag;
        click->flags = Flag::command;
        plat::Events::post(*click, plat::Events::TapLocation::hid);
    }
    // Finder never saw the press, so its release must not arrive alone; handle takes it.
    suppressUp = true;
    return true;
}

// Option-right-click on a selected item: the module's menu instead of Finder's.
bool FinderModule::handleMenuClick(const plat::Event& event, const plat::RunningApp& application)
{
    // Option may be combined with other modifiers here, since only its own bit is tested. The
    // finderAuthorized callback may be unset, so it is tested before it is called.
    if (!isOn(FinderKeys::menu) || !(event.flags & Flag::alternate) || !finderAuthorized || !finderAuthorized())
        return false;
    const auto hit = elementAt(event.location);
    if (!hit)
        return false;
    qint64 pid = 0;
    // The element under the pointer can belong to another application's window lying over
    // Finder's.
    if (hit->pid(pid) != plat::AX::success || pid != application.pid())
        return false;
    plat::AXElement ax = plat::AX::application(pid);
    ax.setMessagingTimeout(keyTimeout);
    if (!selectedItem(*hit, ax))
        return false;
    // Read now, since the pointer may have moved by the time the posted call runs. The point
    // counts from the bottom left and showMenu flips it.
    const QPointF at = plat::Pointer::locationBottomLeft();
    plat::post(this, [this, pid, item = *hit, at] {
        // The selection may have changed before this turn.
        if (selectedItem(item, plat::AX::application(pid)))
            showMenu(at);
    });
    return true;
}

// Works in two passes: the first switch sorts out keys by code alone, and only those that may be
// taken over go on to the Accessibility check and the second switch.
bool FinderModule::handleKey(const plat::Event& event, const plat::RunningApp& application)
{
    const std::uint16_t code = event.keyCode;
    switch (code) {
    case Key::rightBracket:
    case Key::leftBracket:
    case Key::left:
    case Key::right:
    case Key::down:
    case Key::up:
        // These keys still go to Finder; the handler only schedules the resize and returns false.
        scheduleResize();
        return false;
    case Key::deleteKey:
    case Key::escape:
    case Key::returnKey:
        // Unlike the arrows, these three may also be taken over below, so the switch is left
        // instead of the method.
        scheduleResize();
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

    // From here on each key costs calls to Finder; the timeout bounds how long a busy Finder can
    // hold up the tap.
    plat::AXElement ax = plat::AX::application(application.pid());
    ax.setMessagingTimeout(keyTimeout);
    if (!browsing(ax))
        return false;
    const bool repeated = event.autorepeat;
    const bool authorized = finderAuthorized && finderAuthorized();

    switch (code) {
    case Key::returnKey:
        if (!isOn(FinderKeys::open))
            return false;
        // Plain Return becomes ⌘O, which opens the selection, and ⇧Return becomes the plain Return
        // that starts renaming. Autorepeats are taken but send nothing, so a held key acts once.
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
        // F2 sends Return, Finder's own key for renaming, and shares the setting that gives Return
        // its other meaning.
        if (mods != 0 || !isOn(FinderKeys::open))
            return false;
        if (!repeated)
            QV::key(Key::returnKey, 0);
        return true;
    case Key::w: {
        // Exact comparison: ⌥⌘W or ⇧⌘W does not match and stays with Finder.
        if (mods != Flag::command || !isOn(FinderKeys::reopen) || !authorized)
            return false;
        auto window = axValue<plat::AXElement>(ax, plat::AX::Attribute::focusedWindow);
        if (!window)
            return false; // Finder closes the window itself; nothing is remembered
        // The folder lookup in closeTab is too slow for the tap, so the key is taken here and
        // closeTab sends ⌘W again itself.
        if (!repeated)
            plat::post(this, [this, window = *window] { closeTab(window); });
        return true;
    }
    case Key::t: {
        if (mods != (Flag::shift | Flag::command) || !isOn(FinderKeys::reopen) || !authorized || repeated ||
            closedTabs.isEmpty())
            return false;
        // Last closed, first reopened: after closing A and then B, the first ⇧⌘T brings back B and
        // the second A. The folder leaves the list at once, even if reopening it fails later.
        const QUrl folder = closedTabs.takeLast();
        QV::key(Key::t, Flag::command);
        // The new tab must exist before its folder is set, as reopen works on whatever Finder
        // window is in front.
        plat::after(reopenDelay, this, [this, folder] { reopen(folder); });
        return true;
    }
    case Key::n:
        if (mods != Flag::alternate || !isOn(FinderKeys::newText) || !authorized)
            return false;
        if (!repeated)
            plat::post(this, [this] { invoke(FinderTask::newFile, {}, true); });
        return true;
    case Key::deleteKey: {
        if (mods != 0)
            return false;
        // Any value other than the two choices leaves the key to Finder.
        const QString choice = Pref::defaults().string(FinderKeys::deleteKey);
        if (choice == trashChoice) {
            // Without this test a held key would send ⌘⌫ again for each repeat.
            if (!repeated)
                QV::key(Key::deleteKey, Flag::command);
            return true;
        }
        if (choice == backChoice) {
            // Repeats are not filtered here, so a held key keeps going back.
            navigateBack(application, ax);
            return true;
        }
        return false;
    }
    case Key::escape:
        // With a mouse button down, as during a drag, Escape keeps its usual meaning.
        if (mods != 0 || !isOn(FinderKeys::escape) || plat::EventState::pressedButtons() != 0)
            return false;
        // Escape still closes Quick Look and floating panels.
        if (const auto windows = axValue<std::vector<plat::AXElement>>(ax, plat::AX::Attribute::windows)) {
            for (plat::AXElement window : *windows) {
                window.setMessagingTimeout(keyTimeout);
                const QString subrole = axValue<QString>(window, plat::AX::Attribute::subrole).value_or(QString());
                if (subrole.contains(quickLook) || subrole == floatingWindow)
                    return false;
            }
        }
        // ⌘↑ takes Finder to the enclosing folder.
        QV::key(Key::up, Flag::command);
        return true;
    case Key::q:
        if (mods != Flag::command || !isOn(FinderKeys::quit) || !authorized)
            return false;
        if (!repeated)
            plat::post(this, [this] { closeFinderWindows(); });
        return true;
    default:
        return false;
    }
}

// ⌘W, once the key has left the tap: remembers the folder of the window being closed.
void FinderModule::closeTab(const plat::AXElement& window)
{
    // True only while Finder is active and its focused window is the one that had the focus when
    // ⌘W was pressed.
    const auto stillFocused = [&window] {
        const auto running = finder();
        if (!running || !running->isActive())
            return false;
        const auto focused =
            axValue<plat::AXElement>(plat::AX::application(running->pid()), plat::AX::Attribute::focusedWindow);
        return focused && *focused == window;
    };
    if (!stillFocused())
        return;
    // Stays empty without authorization or when the lookup fails; the window is then closed
    // without an entry in closedTabs.
    std::optional<QUrl> folder;
    if (finderAuthorized && finderAuthorized()) {
        try {
            folder = currentFolder();
        } catch (const std::exception&) {
            // The window still closes; its folder is not remembered.
        }
    }
    // Asked a second time because the folder lookup takes a while, and the ⌘W sent below would
    // otherwise close whatever window has come forward since.
    if (!stillFocused())
        return;
    if (folder) {
        closedTabs.append(*folder);
        // Drops the oldest folders first, so the list keeps the latest closedTabLimit of them.
        while (closedTabs.size() > closedTabLimit)
            closedTabs.removeFirst();
    }
    QV::key(Key::w, Flag::command);
}

void FinderModule::reopen(const QUrl& folder)
{
    const auto running = finder();
    if (!running || !running->isActive() || !finderAuthorized || !finderAuthorized())
        return;
    try {
        // An alias must point to something that exists, so a folder deleted since makes the script
        // fail, and the failure is shown to the user.
        script(QStringLiteral("set target of front Finder window to (POSIX file ") +
               plat::AppleScript::quoted(QVFiles::path::of(folder)) + QStringLiteral(" as alias)"));
    } catch (const std::exception&) {
        showFailure(QStringLiteral("Reopen folder"), std::current_exception());
    }
}

// ⌘Q closes Finder's windows and hides it; Finder itself keeps running.
void FinderModule::closeFinderWindows()
{
    const auto running = finder();
    if (!running || !running->isActive() || !finderAuthorized || !finderAuthorized())
        return;
    try {
        script(QStringLiteral("close every Finder window"));
        // Reached only when the script has succeeded; after an error Finder stays visible with the
        // message.
        running->hide();
    } catch (const std::exception&) {
        showFailure(QStringLiteral("Close Finder windows"), std::current_exception());
    }
}

// Sends ⌘[ in every case; the rest only prepares the selection of the folder being left.
void FinderModule::navigateBack(const plat::RunningApp& application, const plat::AXElement& ax)
{
    const auto window = axValue<plat::AXElement>(ax, plat::AX::Attribute::focusedWindow);
    if (!window) {
        QV::key(Key::leftBracket, Flag::command);
        return;
    }
    plat::AXElement shown = *window;
    shown.setMessagingTimeout(keyTimeout);
    // Has to be read before the key is sent, because afterwards the window may already show the
    // other folder.
    const auto previous = fileURL(axValue<QString>(shown, plat::AX::Attribute::document));
    QV::key(Key::leftBracket, Flag::command);
    // The scope rule on the URL itself, not standardized.
    if (!previous || QVFiles::path::hasDownloads(previous->path()))
        return;
    // The wait gives Finder time to go back. Everything is captured by value, as the references
    // passed in do not outlast this call.
    plat::after(selectBackDelay, this, [this, application, ax, window = *window, previous = *previous] {
        selectFolderLeft(application, ax, window, previous);
    });
}

// After Back: the folder just left is selected in its parent, unless something already is.
void FinderModule::selectFolderLeft(const plat::RunningApp& application, const plat::AXElement& ax,
                                    const plat::AXElement& window, const QUrl& previous)
{
    // The delay leaves time to switch applications or change the setting, so both are looked at
    // again.
    if (!application.isActive() || Pref::defaults().string(FinderKeys::deleteKey) != backChoice || !finderAuthorized ||
        !finderAuthorized())
        return;
    const auto focused = axValue<plat::AXElement>(ax, plat::AX::Attribute::focusedWindow);
    if (!focused || !(*focused == window))
        return;
    const auto current = fileURL(axValue<QString>(*focused, plat::AX::Attribute::document));
    if (!current)
        return;
    const QString left = QVFiles::path::of(previous), now = QVFiles::path::of(*current);
    // Only a step up to the direct parent counts: from "/Users/a/Docs" to "/Users/a" the folder
    // can be selected, while from there to "/Volumes/X" it is not among the items shown.
    if (left == now || QVFiles::path::parent(left) != now)
        return;
    try {
        // The script checks the front window's folder once more, since it may change before Finder
        // runs it, and leaves an existing selection alone. Passing both paths in one arg call
        // keeps a "%2" inside the first path from being replaced.
        script(QStringLiteral("if (count of Finder windows) is 0 then return\n"
                              "if (target of front Finder window as alias) is not (POSIX file %1 as alias) then "
                              "return\n"
                              "if (count of selection) is 0 then select (POSIX file %2 as alias)")
                   .arg(plat::AppleScript::quoted(now), plat::AppleScript::quoted(left)));
    } catch (const std::exception&) {
        // Selecting the folder left is a courtesy.
    }
}
