/*
 * Makes right-clicks and keys act on the windows and Spaces shown in Mission Control, by reading
 * its Accessibility tree. handle() discards events that cannot matter, looks for the Mission
 * Control displays and collects the thumbnails below them. A right-click tries the Space buttons
 * first; arrows move between thumbnails, and the other actions need one under the point. Closing,
 * quitting, hiding and minimizing are posted to act(), which has to find the real window by
 * application and title, and beeps when the match is not clear.
 */
#include "windows/WindowMission.h"

#include "app/Pref.h"
#include "platform/AX.h"
#include "platform/Pointer.h"
#include "platform/Process.h"
#include "platform/Sounds.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "windows/AppWindows.h"
#include "windows/MissionNavigation.h"
#include "windows/WindowKeys.h"

#include <QVersionNumber>

namespace {

const QString identifierAttribute = QStringLiteral("AXIdentifier");
const QString childrenAttribute = QStringLiteral("AXChildren");
const QString titleAttribute = QStringLiteral("AXTitle");
const QString minimizedAttribute = QStringLiteral("AXMinimized");
const QString closeButtonAttribute = QStringLiteral("AXCloseButton");
const QString focusedAttribute = QStringLiteral("AXFocused");
const QString pressAction = QStringLiteral("AXPress");
const QString removeDesktopAction = QStringLiteral("AXRemoveDesktop");

// These texts are also compared with the stored right-click setting, so changing one would leave a
// saved choice that matches no action and does nothing.
const QString closeAction = QStringLiteral("Close");
const QString quitAction = QStringLiteral("Quit");
const QString hideAction = QStringLiteral("Hide");
const QString minimizeAction = QStringLiteral("Minimize");

// Only these modifiers take part in the comparisons. Arrow keys carry flags of their own and Caps
// Lock may be on, and either would otherwise defeat a test for no modifiers.
constexpr plat::EventFlags reducedFlags =
    plat::EventFlag::shift | plat::EventFlag::control | plat::EventFlag::alternate | plat::EventFlag::command;

// From this version on, Mission Control belongs to WindowManager and reports a Space button's centre.
bool modernTree()
{
    // 27.0 passes and 26.5 does not: QVersionNumber orders a longer number after its own prefix.
    return plat::Process::systemVersion() >= QVersionNumber(27);
}

bool isArrow(std::uint16_t key)
{
    // The virtual key codes of the left, right, down and up arrows.
    return key >= 123 && key <= 126;
}

// "<bundle id>.space.<n>": the bundle id, when the identifier has that shape.
std::optional<QString> bundleFromIdentifier(const QString& identifier)
{
    const QString marker = QStringLiteral(".space.");
    // In "com.example.app.space.3" the marker is at 15, the number starts at 22 and the first 15
    // characters are the bundle id. Searching from the end keeps a bundle id that itself contains
    // the marker whole.
    const qsizetype at = identifier.lastIndexOf(marker);
    if (at <= 0)
        return std::nullopt;
    const QString number = identifier.mid(at + marker.size());
    bool ok = false;
    number.toLongLong(&ok);
    if (number.isEmpty() || !ok)
        return std::nullopt;
    return identifier.left(at);
}

std::vector<WindowElement> childrenOf(const WindowElement& element)
{
    // An element whose children cannot be read counts as having none, so the walks below just pass
    // it by.
    return element.list(childrenAttribute).value_or(std::vector<WindowElement>());
}

std::vector<WindowElement> childrenWithIdentifier(const std::vector<WindowElement>& elements, const QString& identifier)
{
    std::vector<WindowElement> found;
    for (const WindowElement& element : elements)
        if (element.text(identifierAttribute) == identifier)
            found.push_back(element);
    return found;
}

} // namespace

QString WindowMission::actionFor(std::uint16_t key)
{
    // Virtual key codes of W, Q, H and M, which name key positions rather than characters. The
    // empty result for other keys is what handle() uses to let them through.
    switch (key) {
    case 13:
        return closeAction;
    case 12:
        return quitAction;
    case 4:
        return hideAction;
    case 46:
        return minimizeAction;
    default:
        return {};
    }
}

// True swallows the event. No key means a right-click; for a click and a key alike, the point
// selects the thumbnail.
bool WindowMission::handle(const QPointF& point, std::optional<std::uint16_t> key, plat::EventFlags flags,
                           bool repeated)
{
    flags &= reducedFlags;
    const bool rightClick = !key.has_value();
    const bool arrowMode = key && isArrow(*key) && flags == 0;
    const bool open = key && *key == returnKey && flags == 0;
    // The flags must equal ⌘ alone, so ⇧⌘W is not taken.
    const bool command = key && !actionFor(*key).isEmpty() && flags == plat::EventFlag::command;
    // Ordinary typing costs no Accessibility work.
    if (!rightClick && !arrowMode && !open && !command)
        return false;

    // Finding a display doubles as the test that Mission Control is showing; without one the event
    // passes on untouched.
    const std::vector<WindowElement> shown = displays();
    if (shown.empty())
        return false;
    // Holding ⌘W closes one window: the repeats are swallowed and reach nothing.
    if (repeated && !arrowMode)
        return true;

    // The children of all displays go into one list, so a point on any screen is looked up in one
    // pass.
    std::vector<WindowElement> items;
    for (const WindowElement& display : shown)
        for (const WindowElement& item : childrenOf(display))
            items.push_back(item);

    // Has to come before the thumbnails, so that a click on a Space button is not used up by a
    // thumbnail at the same point.
    if (rightClick && removeSpace(items, point))
        return true;

    const std::vector<Thumbnail> all = thumbnails(items);
    const Thumbnail* hit = nullptr;
    for (const Thumbnail& thumbnail : all)
        if (thumbnail.rect.contains(point)) {
            hit = &thumbnail;
            break;
        }

    if (!arrowMode) {
        // Off the thumbnails, a right-click or the open key is passed on.
        if (!hit)
            return command; // a ⌘-key is swallowed while Mission Control shows
        if (open) {
            hit->element.raw().perform(pressAction);
            return true;
        }
        // The key is empty for a right-click, so it may be dereferenced only on the other branch.
        QString action = rightClick ? Pref::defaults().string(WindowKeys::rightClick) : actionFor(*key);
        if (action.isEmpty())
            action = closeAction;
        // The thumbnail and the action are captured by value, because the local list is gone by
        // the time act() runs.
        plat::post(this, [this, thumbnail = *hit, action] { act(thumbnail, action); });
        return true;
    }

    // With no thumbnail under the point, the search for a neighbour starts at the point itself.
    const QPointF start = hit ? hit->rect.center() : point;
    std::vector<QRectF> frames;
    frames.reserve(all.size());
    // The frames keep the order of the thumbnails, so the index found below fits both lists.
    for (const Thumbnail& thumbnail : all)
        frames.push_back(thumbnail.rect);
    if (const auto index = MissionNavigation::next(start, *key, frames)) {
        const Thumbnail& target = all[std::size_t(*index)];
        plat::Pointer::warp(target.rect.center());
        target.element.raw().set(focusedAttribute, true);
    }
    // Arrow keys never reach the application behind Mission Control.
    return true;
}

std::vector<WindowElement> WindowMission::displays()
{
    const QString display = QStringLiteral("mc.display");
    std::vector<WindowElement> found;
    const bool modern = modernTree();
    const QString owner = modern ? QStringLiteral("com.apple.WindowManager") : QStringLiteral("com.apple.dock");
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications()) {
        if (app.bundleIdentifier() != owner)
            continue;
        const std::vector<WindowElement> top = childrenOf(WindowElement::application(app.pid()));
        // The newer tree has the displays directly below the application; the older one puts an
        // "mc" group in between.
        if (modern) {
            for (const WindowElement& element : childrenWithIdentifier(top, display))
                found.push_back(element);
            continue;
        }
        for (const WindowElement& group : childrenWithIdentifier(top, QStringLiteral("mc")))
            for (const WindowElement& element : childrenWithIdentifier(childrenOf(group), display))
                found.push_back(element);
    }
    return found;
}

// True once a Space button contains the point, even if the removal fails and beeps, so the same
// click does not go on to act on a window.
bool WindowMission::removeSpace(const std::vector<WindowElement>& items, const QPointF& point)
{
    const bool centred = modernTree();
    for (const WindowElement& bar : childrenWithIdentifier(items, QStringLiteral("mc.spaces")))
        for (const WindowElement& list : childrenWithIdentifier(childrenOf(bar), QStringLiteral("mc.spaces.list")))
            for (const WindowElement& button : childrenOf(list)) {
                auto rect = button.rect();
                if (!rect)
                    continue;
                // Here the reported origin is the button's centre, so the rectangle moves back by
                // half its size: a 100 by 60 button reported at (500, 40) starts at (450, 10).
                if (centred)
                    rect->translate(-rect->width() / 2, -rect->height() / 2);
                if (!rect->contains(point))
                    continue;
                if (button.raw().perform(removeDesktopAction) != plat::AX::success)
                    plat::Sounds::beep();
                return true;
            }
    return false;
}

// Thumbnails come in two shapes: an item whose own identifier names its application, or the
// children of an "mc.windows" group, whose application may be unknown. One without a rectangle is
// left out, since no point could hit it.
std::vector<WindowMission::Thumbnail> WindowMission::thumbnails(const std::vector<WindowElement>& items)
{
    std::vector<Thumbnail> found;
    for (const WindowElement& item : items) {
        const QString identifier = item.text(identifierAttribute);
        if (const auto bundle = bundleFromIdentifier(identifier)) {
            if (const auto rect = item.rect())
                found.push_back({item, *rect, bundle});
            continue;
        }
        if (identifier != QLatin1String("mc.windows"))
            continue;
        for (const WindowElement& child : childrenOf(item))
            if (const auto rect = child.rect())
                found.push_back({child, *rect, bundleFromIdentifier(child.text(identifierAttribute))});
    }
    return found;
}

void WindowMission::act(const Thumbnail& thumbnail, const QString& action)
{
    // When the thumbnail names no application, every regular one is a candidate and the title
    // alone must decide.
    std::vector<plat::RunningApp> candidates;
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications())
        if (app.isOtherRegularApp() && (!thumbnail.bundleID || app.bundleIdentifier() == *thumbnail.bundleID))
            candidates.push_back(app);

    const QString title = thumbnail.element.text(titleAttribute);
    struct Match {
        plat::RunningApp app;
        WindowElement window;
    };
    // The titles must be equal, so an empty title matches only untitled windows, and only when the
    // application is known. A window whose minimized state cannot be read counts as not minimized.
    std::vector<Match> matches;
    // Without a title or an application there is nothing to tell one window from another.
    if (!title.isEmpty() || thumbnail.bundleID)
        for (const plat::RunningApp& app : candidates)
            for (const WindowElement& window : qvWindows(app))
                if (window.flag(minimizedAttribute) != true && window.text(titleAttribute) == title)
                    matches.push_back({app, window});

    std::optional<plat::RunningApp> target;
    // A known application with a single process is enough to hide or quit. Otherwise one window
    // must match across all candidates, so that the wrong application is not picked.
    if (thumbnail.bundleID && candidates.size() == 1)
        target = candidates.front();
    else if (matches.size() == 1)
        target = matches.front().app;
    if (!target) {
        plat::Sounds::beep();
        return;
    }

    if (action == hideAction) {
        target->hide();
    } else if (action == quitAction) {
        // A request to quit Finder is dropped without a beep.
        if (!qvFinder(*target))
            target->terminate();
    } else if (action == minimizeAction || action == closeAction) {
        // These actions need the window itself. If one application has two windows titled
        // "Untitled", hiding it works, but closing either only beeps.
        if (matches.size() != 1) {
            plat::Sounds::beep();
            return;
        }
        const WindowElement& window = matches.front().window;
        if (action == minimizeAction) {
            if (window.flag(minimizedAttribute) != true)
                window.raw().set(minimizedAttribute, true);
            return;
        }
        // Pressing the window's own close button works like a click on it, so the application can
        // still ask about unsaved changes.
        const auto button = window.child(closeButtonAttribute);
        if (!button || button->raw().perform(pressAction) != plat::AX::success)
            plat::Sounds::beep();
    }
}
