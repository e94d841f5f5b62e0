/*
 * Turns swipes and clicks on Dock items into actions on applications, and changes the Dock's own
 * settings. `swipe` and `click` answer true when they take the event over and false to leave it to
 * the Dock; the action itself is posted, so the answer does not wait for it. Both find the
 * application behind an item through `runningApp`. `edit` is a separate path: it confirms, writes
 * the Dock's preferences and restarts the Dock. Its timing changes share one stored snapshot of
 * the original values, taken before the first change and dropped after a successful reset.
 */
#include "windows/WindowDock.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "finder/QVFilesPath.h"
#include "platform/Bundle.h"
#include "platform/Dialogs.h"
#include "platform/Plist.h"
#include "platform/PrefDomains.h"
#include "platform/ProcessRunner.h"
#include "platform/Timer.h"
#include "windows/AppWindows.h"
#include "windows/WindowKeys.h"

#include <QVariantMap>

#include <cmath>

namespace {

const QString subroleAttribute = QStringLiteral("AXSubrole");
const QString urlAttribute = QStringLiteral("AXURL");
const QString minimizedAttribute = QStringLiteral("AXMinimized");
const QString raiseAction = QStringLiteral("AXRaise");
const QString applicationItem = QStringLiteral("AXApplicationDockItem");
const QString folderItem = QStringLiteral("AXFolderDockItem");
const QString finderIdentifier = QStringLiteral("com.apple.finder");
const QString downloads = QStringLiteral("Downloads");

const QString off = QStringLiteral("Off");
const QString quit = QStringLiteral("Quit");

const QString autohideKey = QStringLiteral("autohide");
const QString delayKey = QStringLiteral("autohide-delay");
const QString modifierKey = QStringLiteral("autohide-time-modifier");
const QStringList timingKeys = {autohideKey, delayKey, modifierKey};

constexpr plat::EventFlags reducedFlags =
    plat::EventFlag::shift | plat::EventFlag::control | plat::EventFlag::alternate | plat::EventFlag::command;

// Later work is tied to the workspace, which lives as long as the program.
QObject* context()
{
    return &plat::Workspace::shared();
}

// Compares whole path components: "/Users/me/Downloads/Tool.app" matches, "/Applications/Downloads
// Helper.app" does not.
bool inDownloads(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).contains(downloads);
}

QString setting(const QString& key)
{
    return Pref::defaults().string(key);
}

// The item's file URL, unless it lies in a Downloads folder (such items are left to the Dock).
std::optional<QUrl> dockURL(const WindowElement& element)
{
    const auto url = element.raw().url(urlAttribute);
    if (!url || !url->isLocalFile() || inDownloads(url->path()))
        return std::nullopt;
    return url;
}

// Finds the running application behind a Dock item by comparing bundle paths, both standardized so
// that two spellings of one path agree. None for an item that is no application, lies in Downloads
// or is not running, and the callers then leave the event to the Dock.
std::optional<plat::RunningApp> runningApp(const WindowElement& element)
{
    if (element.text(subroleAttribute) != applicationItem)
        return std::nullopt;
    const auto url = dockURL(element);
    if (!url)
        return std::nullopt;
    const QString wanted = QVFiles::path::standardized(url->toLocalFile());
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications()) {
        if (!app.isOtherRegularApp())
            continue;
        const QString path = app.bundlePath();
        if (!path.isEmpty() && QVFiles::path::standardized(path) == wanted)
            return app;
    }
    return std::nullopt;
}

// Both steps run after the caller has returned, so the application and the key are captured by
// value. If the application is not in front when the delay is over, the key is dropped and cannot
// land in another one.
void activateThen(const plat::RunningApp& app, std::uint16_t key, plat::EventFlags flags)
{
    plat::post(context(), [app, key, flags] {
        if (!app.isActive())
            app.activate();
        // The key must reach the application only once it is in front.
        plat::after(WindowDock::keyDelay, context(), [app, key, flags] {
            if (app.isActive())
                QV::key(key, flags);
        });
    });
}

// With visible windows A, B, C the loop ends on C; once raised it heads the list, C, A, B, and the
// next call picks B. When all are minimized, the first in the list is taken instead.
void cycle(const plat::RunningApp& app)
{
    const std::vector<WindowElement> windows = qvWindows(app);
    std::optional<WindowElement> chosen;
    // The list runs front to back: the backmost visible window comes forward each time.
    for (const WindowElement& window : windows)
        if (window.flag(minimizedAttribute) != true)
            chosen = window;
    if (!chosen && !windows.empty())
        chosen = windows.front();
    app.activate();
    if (!chosen)
        return;
    // A state that cannot be read is not false, so the window is then written to as well, in case
    // it is minimized.
    if (chosen->flag(minimizedAttribute) != false)
        chosen->raw().set(minimizedAttribute, false);
    chosen->raw().perform(raiseAction);
}

void perform(const plat::RunningApp& app, const QString& action)
{
    if (action == QLatin1String("Hide")) {
        app.hide();
    } else if (action == quit) {
        app.terminate();
    } else if (action == QLatin1String("Minimize")) {
        for (const WindowElement& window : qvWindows(app))
            if (window.flag(minimizedAttribute) != true)
                window.raw().set(minimizedAttribute, true);
    } else if (action == QLatin1String("Restore")) {
        qvRestore(app, RestoreScope::all);
        app.activate();
    } else if (action == QLatin1String("Cycle")) {
        cycle(app);
    }
}

// True means that an action was posted and the click is taken over. An unset choice counts as Off,
// and Finder is never asked to quit.
bool act(const plat::RunningApp& app, QString action)
{
    if (action.isEmpty())
        action = off;
    if (action == off || (action == quit && qvFinder(app)))
        return false;
    plat::post(context(), [app, action] { perform(app, action); });
    return true;
}

// Answers true in both outcomes, so the click does not reach Finder even when only the message is
// shown. The stored choice is a bundle identifier, resolved to a path on each click; an
// application now found in Downloads is refused like one not found.
bool openAlternative()
{
    const QString chosen = setting(WindowKeys::dockChosenApp);
    const QString path = chosen.isEmpty() ? QString() : plat::Workspace::shared().urlForApplication(chosen);
    if (!path.isEmpty() && !inDownloads(path)) {
        plat::post(context(), [path] { plat::Workspace::shared().openURL(QUrl::fromLocalFile(path)); });
        return true;
    }
    plat::post(context(), [] {
        plat::Dialogs::showMessage(QStringLiteral("Choose a file manager first"),
                                   QStringLiteral("Choose an alternative file manager in the Dock section."));
    });
    return true;
}

bool isTiming(const QString& id)
{
    return id == WindowKeys::dockInstant || id == WindowKeys::dockSuppress || id == WindowKeys::dockReset;
}

// Booleans count too: the Dock stores "autohide" as one.
bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool || plat::Plist::isNumber(value);
}

// Looks at the type alone, so an empty map, the result when the Dock had none of the three values,
// also counts as a snapshot.
bool hasStoredTiming()
{
    return Pref::defaults().object(WindowKeys::dockOriginalTiming).typeId() == QMetaType::QVariantMap;
}

// Keeps the Dock's timing from before the first adjustment; later edits never overwrite it.
void captureTiming()
{
    if (hasStoredTiming())
        return;
    QVariantMap original;
    for (const QString& key : timingKeys)
        if (const QVariant value = plat::PrefDomains::copy(key, WindowDock::domain); isNumber(value))
            original.insert(key, value);
    Pref::set(WindowKeys::dockOriginalTiming, original);
}

// Starts from the snapshot and not from the Dock's present values, so adjustments do not add up:
// `dockSuppress` after `dockInstant` puts the time modifier back to its original value. For
// `dockReset` nothing is inserted and the original values are written as they are.
bool writeTiming(const QString& id)
{
    captureTiming();
    QVariantMap timing = Pref::defaults().dictionary(WindowKeys::dockOriginalTiming);
    if (id == WindowKeys::dockInstant || id == WindowKeys::dockSuppress) {
        timing.insert(autohideKey, true);
        timing.insert(delayKey, id == WindowKeys::dockInstant ? 0.0 : WindowDock::suppressDelay);
        if (id == WindowKeys::dockInstant)
            timing.insert(modifierKey, 0.0);
    }
    // A key the Dock did not have before the first adjustment is removed again.
    for (const QString& key : timingKeys)
        plat::PrefDomains::set(key, isNumber(timing.value(key)) ? timing.value(key) : QVariant(), WindowDock::domain);
    if (!plat::PrefDomains::synchronize(WindowDock::domain)) {
        plat::Dialogs::showMessage(QStringLiteral("Couldn’t update the Dock"), QString());
        return false;
    }
    // The snapshot goes only after the original values were saved. A failure above keeps it, so
    // the reset can be tried again; after a success the next adjustment captures anew.
    if (id == WindowKeys::dockReset)
        Pref::defaults().remove(WindowKeys::dockOriginalTiming);
    return true;
}

// `-array-add` appends to the array and keeps the tiles already there. `dockSmall` puts the small
// tile among the applications, `dockFiles` the regular one among the files, and `dockSpacer` the
// regular one among the applications.
bool addSpacer(const QString& id)
{
    const QString array =
        id == WindowKeys::dockFiles ? QStringLiteral("persistent-others") : QStringLiteral("persistent-apps");
    const QString tile =
        id == WindowKeys::dockSmall ? QStringLiteral("small-spacer-tile") : QStringLiteral("spacer-tile");
    const QString entry = QStringLiteral("{ \"tile-type\" = \"%1\"; }").arg(tile);
    const auto result =
        plat::ProcessRunner::run(QStringLiteral("/usr/bin/defaults"), {QStringLiteral("write"), WindowDock::domain,
                                                                       array, QStringLiteral("-array-add"), entry});
    const QString title = QStringLiteral("Couldn’t add a Dock spacer");
    if (!result.launched) {
        plat::Dialogs::showMessage(title, result.error);
        return false;
    }
    if (result.status != 0) {
        plat::Dialogs::showMessage(title, QString());
        return false;
    }
    return true;
}

// The system starts the Dock again, which then reads the new settings.
void restartDock()
{
    // The preferences domain is also the Dock's bundle identifier, which is how its process is
    // found.
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications())
        if (app.bundleIdentifier() == WindowDock::domain && !app.isTerminated()) {
            app.terminate();
            return;
        }
    plat::Dialogs::showMessage(QStringLiteral("Dock preferences saved"),
                               QStringLiteral("If the change isn’t visible, sign out and back in to reload the Dock."));
}

} // namespace

bool WindowDock::swipe(const WindowElement& element, const plat::Event& event)
{
    // A wheel mouse, a coasting scroll or a sideways movement is no swipe.
    if (!event.scrollIsContinuous || event.scrollMomentumPhase != 0)
        return false;
    if (!(std::abs(event.scrollDeltaY) > std::abs(event.scrollDeltaX)))
        return false;
    // Downward fingers, whatever the scrolling direction preference.
    const double fingers = event.scrollInvertedFromDevice ? -event.scrollDeltaY : event.scrollDeltaY;
    // With inverted scrolling a delta of 6 becomes -6 and passes; without it, a delta of -6 passes
    // as it is.
    if (!(fingers < 0))
        return false;
    const auto app = runningApp(element);
    if (!app)
        return false;
    // Control with the Down Arrow is the system's default shortcut for showing the front
    // application's windows, hence the activation first.
    activateThen(*app, downArrowKey, plat::EventFlag::control);
    return true;
}

bool WindowDock::click(const WindowElement& element, plat::EventFlags flags, Button button)
{
    // Caps Lock and other flags are dropped, so only the four named modifiers make a click a
    // modified one.
    flags &= reducedFlags;
    const bool middle = button == Button::middle;
    if (flags != 0) {
        // Shift alone is the one combination handled, and not for the middle button.
        if (middle || flags != plat::EventFlag::shift || !Pref::defaults().boolean(WindowKeys::dockNew))
            return false;
        const auto app = runningApp(element);
        if (!app)
            return false;
        activateThen(*app, newKey, plat::EventFlag::command);
        return true;
    }
    if (!middle && Pref::defaults().boolean(WindowKeys::dockFolder) && element.text(subroleAttribute) == folderItem) {
        // A folder that `dockURL` refuses goes on to `runningApp`, which finds nothing for a
        // folder item, so the click is left to the Dock.
        if (const auto url = dockURL(element)) {
            plat::post(context(), [url = *url] { plat::Workspace::shared().openURL(url); });
            return true;
        }
    }
    const auto app = runningApp(element);
    if (!app)
        return false;
    if (!middle && qvFinder(*app)) {
        const QString mode = setting(WindowKeys::dockFinder);
        if (mode == QLatin1String("Other app"))
            return openAlternative();
        // A mode that does not apply, such as "When active" with Finder in the background, falls
        // through to the general handling below.
        if (mode == QLatin1String("Always new") || (mode == QLatin1String("When active") && app->isActive())) {
            activateThen(*app, newKey, plat::EventFlag::command);
            return true;
        }
    }
    if (middle)
        return act(*app, setting(WindowKeys::dockMiddle));
    // An inactive application is left to the Dock, which activates it.
    if (!app->isActive())
        return false;
    return act(*app, setting(WindowKeys::dockActive));
}

void WindowDock::chooseApp()
{
    plat::ApplicationPanel panel;
    panel.prompt = QStringLiteral("Choose");
    panel.title = QStringLiteral("Choose a file manager");
    panel.startFolder = QStringLiteral("/Applications");
    if (const QString current = setting(WindowKeys::dockChosenApp); !current.isEmpty())
        panel.message = QStringLiteral("Current choice: ") + current;
    const plat::PanelResponse chosen = plat::Dialogs::runApplicationPanel(panel);
    // Cancelling or choosing something in Downloads keeps the earlier choice.
    if (!chosen || chosen->isEmpty() || inDownloads(chosen->front()))
        return;
    if (const auto identifier = plat::Bundle::identifier(chosen->front()))
        Pref::set(WindowKeys::dockChosenApp, *identifier);
}

// Picks the explanation for the id, asks for confirmation, writes the change and restarts the
// Dock. The order matters: the Dock reads its settings when it starts, so the write has to be
// finished before the restart.
void WindowDock::edit(const QString& id)
{
    QString text;
    if (id == WindowKeys::dockInstant)
        text = QStringLiteral("Show the Dock without delay or animation. This enables auto-hide.");
    else if (id == WindowKeys::dockSuppress)
        text =
            QStringLiteral("Set a long delay so moving to the screen edge won’t reveal the Dock. Use ⌥⌘D to show it.");
    else if (id == WindowKeys::dockReset)
        text = QStringLiteral("Restore auto-hide and timing values from before your first adjustment.");
    else
        text = QStringLiteral("Insert a blank spacer. To remove it later, drag the spacer away from the Dock.");

    // Refused before the confirmation: without a snapshot, `captureTiming` would record the
    // present values and the reset would only write them back.
    if (id == WindowKeys::dockReset && !hasStoredTiming()) {
        plat::Dialogs::showMessage(QStringLiteral("No previous Dock settings"),
                                   QStringLiteral("Quorvantelis hasn’t adjusted Dock timing yet."));
        return;
    }
    if (!QV::confirm(QStringLiteral("Change and restart the Dock?"), text, QStringLiteral("Apply")))
        return;
    const bool spacer = id == WindowKeys::dockSpacer || id == WindowKeys::dockSmall || id == WindowKeys::dockFiles;
    if (isTiming(id)) {
        // The failed write has already shown its message, and the Dock is not restarted.
        if (!writeTiming(id))
            return;
    } else if (spacer) {
        if (!addSpacer(id))
            return;
    } else {
        return;
    }
    restartDock();
}
