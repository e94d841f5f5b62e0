/*
 * Carries out the module's commands and fills windows. run() resolves the target application once
 * through active() and picks the branch by identifier; an identifier that matches no branch does
 * nothing. minimize() and quit() walk running() and may treat the target differently from the
 * rest. fill() also serves the green title-bar button, and keeps in m_fills what a second fill
 * needs to put a window back.
 */
#include "windows/WindowModule.h"

#include "app/QV.h"
#include "platform/Dialogs.h"
#include "platform/Screens.h"
#include "platform/Sounds.h"
#include "windows/AppWindows.h"
#include "windows/WindowDock.h"
#include "windows/WindowGeometry.h"
#include "windows/WindowKeys.h"

namespace {

const QString minimizedAttribute = QStringLiteral("AXMinimized");
const QString finderIdentifier = QStringLiteral("com.apple.finder");

constexpr std::uint16_t showDesktopKey = 103; // F11
constexpr std::uint16_t leftArrowKey = 123;
constexpr std::uint16_t rightArrowKey = 124;

// Only a state that definitely reads as minimized is skipped, so a window whose state is
// unreadable is still asked. Results are not checked: one window that refuses does not stop the
// others.
void minimizeWindows(const plat::RunningApp& app, const std::optional<WindowElement>& keep)
{
    for (const WindowElement& window : qvWindows(app)) {
        if ((keep && window == *keep) || window.flag(minimizedAttribute) == true)
            continue;
        window.raw().set(minimizedAttribute, true);
    }
}

} // namespace

std::optional<WindowElement> WindowModule::frontWindow(const std::optional<plat::RunningApp>& app)
{
    if (!app)
        return std::nullopt;
    return WindowElement::front(app->pid());
}

void WindowModule::run(const QString& id)
{
    // Taken before a branch acts, because hiding or activating applications changes which one is
    // in front.
    const std::optional<plat::RunningApp> target = active();
    if (id == WindowKeys::fill) {
        if (const auto window = frontWindow(target))
            fill(*window);
    } else if (id == WindowKeys::hide) {
        for (const plat::RunningApp& app : running())
            if (!app.isHidden())
                app.hide();
        // running() leaves this application out, so it has to be hidden separately.
        plat::Workspace::shared().hideSelf();
    } else if (id == WindowKeys::isolate || id == WindowKeys::minAll || id == WindowKeys::minOthers ||
               id == WindowKeys::minApp) {
        minimize(id, target);
    } else if (id == WindowKeys::restoreAll) {
        for (const plat::RunningApp& app : running())
            qvRestore(app, RestoreScope::all);
    } else if (id == WindowKeys::restoreApp || id == WindowKeys::restoreOne) {
        if (target)
            qvRestore(*target, id == WindowKeys::restoreOne ? RestoreScope::one : RestoreScope::all);
    } else if (id == WindowKeys::desktop) {
        // Show Desktop and the two Space moves are requested through their keyboard shortcuts, so
        // they depend on those shortcuts being assigned in the system.
        QV::key(showDesktopKey, plat::EventFlag::secondaryFn);
    } else if (id == WindowKeys::left) {
        QV::key(leftArrowKey, plat::EventFlag::control);
    } else if (id == WindowKeys::right) {
        QV::key(rightArrowKey, plat::EventFlag::control);
    } else if (id == WindowKeys::appsQuitAll || id == WindowKeys::appsQuitOthers) {
        quit(id, target);
    } else if (id == WindowKeys::appsRules) {
        m_idle.configure();
    } else if (id == WindowKeys::dockAlternative) {
        WindowDock::chooseApp();
    } else if (id.startsWith(WindowKeys::dockPrefix)) {
        WindowDock::edit(id);
    }
}

void WindowModule::minimize(const QString& id, const std::optional<plat::RunningApp>& target)
{
    const bool everything = id == WindowKeys::minAll;
    const std::optional<WindowElement> front = frontWindow(target);
    // Apart from minAll, these commands are defined relative to the front window; without one,
    // going on would leave nothing to keep, so nothing is touched.
    if (!front && !everything) {
        plat::Sounds::beep();
        return;
    }
    const std::optional<WindowElement> keep = everything ? std::nullopt : front;
    // The target's windows other than `keep` are minimized under all four identifiers. For the
    // other applications, isolate hides them whole, minApp leaves them alone, and minAll and
    // minOthers minimize their windows.
    for (const plat::RunningApp& app : running()) {
        if (target && app == *target)
            minimizeWindows(app, keep);
        else if (id == WindowKeys::isolate)
            app.hide();
        else if (id != WindowKeys::minApp)
            minimizeWindows(app, keep);
    }
    if (id == WindowKeys::isolate) {
        plat::Workspace::shared().hideSelf();
        // Activation comes last, so that the hiding before it does not decide which application
        // ends up in front.
        if (target)
            target->activate();
    }
}

void WindowModule::quit(const QString& id, const std::optional<plat::RunningApp>& target)
{
    std::vector<plat::RunningApp> quitting;
    for (const plat::RunningApp& app : running()) {
        // Finder is left out whatever the settings say. An empty keep list matches none, so it
        // spares no further application.
        if (app.bundleIdentifier() == finderIdentifier ||
            qvIn(app, WindowKeys::appsKeep, WindowPolicy::EmptyList::matchesNone))
            continue;
        if (id == WindowKeys::appsQuitOthers && target && app == *target)
            continue;
        quitting.push_back(app);
    }
    if (quitting.empty()) {
        plat::Dialogs::showMessage(QStringLiteral("No apps to quit"), QString());
        return;
    }
    QStringList names;
    // An application without a name is missing from this list but is still counted and quit: with
    // three applications, one of them unnamed, the question says 3 and shows two names.
    for (const plat::RunningApp& app : quitting)
        if (const QString name = app.localizedName(); !name.isEmpty())
            names << name;
    if (!QV::confirm(QStringLiteral("Quit %1 apps?").arg(quitting.size()), names.join(QStringLiteral(", ")),
                     QStringLiteral("Quit Apps")))
        return;
    for (const plat::RunningApp& app : quitting)
        app.terminate();
}

void WindowModule::fill(const WindowElement& window)
{
    const std::optional<QRectF> current = window.rect();
    if (!current)
        return;
    const std::vector<plat::Screen>& screens = plat::Screens::shared().screens();
    if (screens.empty())
        return;
    const auto filled =
        std::find_if(m_fills.begin(), m_fills.end(), [&](const Fill& entry) { return entry.element == window; });
    if (filled != m_fills.end()) {
        // Copied because erase() invalidates the iterator. The entry goes in both cases: putting
        // the window back uses it up, and a window moved since gets a new entry below, with its
        // present frame as the original.
        const Fill entry = *filled;
        m_fills.erase(filled);
        if (WindowGeometry::near(*current, entry.filled)) {
            window.apply(entry.original);
            return;
        }
        // Moved or resized since: fill it again.
    }
    // Visible frames are flipped first so that they share the coordinate system of the window's
    // accessibility frame.
    std::vector<QRectF> areas;
    areas.reserve(screens.size());
    for (const plat::Screen& screen : screens)
        areas.push_back(plat::Screens::flipped(screen.visibleFrame));
    const std::optional<QRectF> target = WindowGeometry::fillTarget(*current, areas);
    if (!target)
        return;
    window.apply(*target);
    // Trimming before adding keeps the list within fillLimit: at 100 entries the oldest goes, and
    // that window can no longer be put back.
    while (m_fills.size() >= fillLimit)
        m_fills.pop_front();
    // The frame is read again because an application may settle on a size other than the one
    // requested. Storing only the request could make an untouched window look moved at the next
    // fill. The request is used when the reading fails.
    m_fills.push_back({window, *current, window.rect().value_or(*target)});
}
