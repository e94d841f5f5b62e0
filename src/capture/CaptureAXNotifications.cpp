// Notification Center: opening the top notification, clearing every notification, and
// dismissing the banners of running Shortcuts automations.

#include "capture/CaptureAX.h"

#include "capture/CaptureAXPrimitives.h"
#include "capture/CaptureKeys.h"
#include "platform/Dialogs.h"
#include "platform/Privacy.h"

namespace CaptureAX {

namespace {

namespace Attr = plat::AX::Attribute;
namespace Role = plat::AX::Role;

const QString notificationCenter = QStringLiteral("com.apple.notificationcenterui");
const QString controlCenter = QStringLiteral("com.apple.controlcenter");

// What clears a notification or a stack of them, as titles, descriptions and action names.
const QStringList clearWords = {QStringLiteral("clear all"), QStringLiteral("clear all notifications"),
                                QStringLiteral("clear"),     QStringLiteral("close"),
                                QStringLiteral("dismiss"),   QStringLiteral("axclose")};
// action() compares in lower case, so an action called AXPress is found by "axpress".
const QStringList openWords = {QStringLiteral("show"), QStringLiteral("open"), QStringLiteral("default"),
                               QStringLiteral("axpress")};

// Every element visited costs calls to another application, so each task bounds both the depth and
// the number of elements.
constexpr int openDepth = 10;
constexpr int openLimit = 70;
constexpr int clearDepth = 15;
constexpr int clearLimit = 320;
constexpr int bannerDepth = 8;
constexpr int bannerLimit = 40;

// An application that is not running gives an empty list, which callers treat like having no
// windows.
Elements windows(const QString& bundleId)
{
    const std::optional<plat::AXElement> application = app(bundleId);
    return application ? children(*application, Attr::windows) : Elements{};
}

void openFirst()
{
    // Each window is walked on its own, so openLimit counts per window. Document order tries an
    // outer group before the groups inside it.
    for (const plat::AXElement& window : windows(notificationCenter))
        for (const plat::AXElement& element : walk({window}, openDepth, openLimit)) {
            const QString role = string(element, Attr::role);
            if ((role == Role::group || role == Role::window) && action(element, openWords))
                return;
        }
    plat::Dialogs::showMessage(QStringLiteral("No visible notification to open"), QString());
}

// Presses the first thing among the elements that clears: a button titled or described with a
// clear word, else an element offering a clearing action. True when something was pressed.
bool clear(const Elements& elements)
{
    // Roles are kept by index for the second pass, which then need not ask the application again.
    // That pass runs only after the first loop has gone through all elements, so the two lists
    // have equal length.
    QStringList roles;
    roles.reserve(qsizetype(elements.size()));
    for (const plat::AXElement& element : elements) {
        roles.append(string(element, Attr::role));
        if (roles.back() != Role::button)
            continue;
        if ((clearWords.contains(string(element, Attr::title).toLower()) ||
             clearWords.contains(string(element, Attr::description).toLower())) &&
            element.perform(plat::AX::Action::press) == plat::AX::success)
            return true;
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const QString& role = roles[qsizetype(i)];
        // Buttons take part again, because one without a clear word in its title or description
        // may still offer a clearing action.
        if ((role == Role::group || role == Role::window || role == Role::button) && action(elements[i], clearWords))
            return true;
    }
    return false;
}

// Presses Control Center's clock, which opens and closes Notification Center.
bool clickClock()
{
    // The press is a toggle. That is why clearAttempt() makes sure a window still exists before it
    // presses again: with none left, the press would open Notification Center.
    const std::optional<plat::AXElement> application = app(controlCenter);
    const std::optional<plat::AXElement> bar =
        application ? element(*application, QStringLiteral("AXExtrasMenuBar")) : std::nullopt;
    if (!bar)
        return false;
    for (const plat::AXElement& item : children(*bar, Attr::children))
        if (label(item).contains(QLatin1String("clock")) && item.perform(plat::AX::Action::press) == plat::AX::success)
            return true;
    return false;
}

// One attempt of the clearing task, then the next one or the end.
void clearAttempt(bool clockOpened, int attempt)
{
    // The tree is read anew for each attempt, since the previous press may have changed it. Here
    // clearLimit covers all windows together.
    const bool cleared = clear(walk(windows(notificationCenter), clearDepth, clearLimit));
    // Attempts count from 1 and each one presses a single thing. At most 60 run, with 59 pauses of
    // 0.11 s between them, about 6.5 s plus the time for reading.
    if (cleared && attempt < clearingAttempts) {
        // Both values are copied, because this call has returned by the time the next attempt
        // runs.
        pause(clearingPause, [clockOpened, attempt] { clearAttempt(clockOpened, attempt + 1); });
        return;
    }
    // Closing Notification Center again, only when this task opened it.
    if (clockOpened && !windows(notificationCenter).empty())
        clickClock();
    // A later attempt that finds nothing is the normal end of the clearing, so only a failed first
    // one is reported.
    if (attempt == 1 && !cleared)
        plat::Dialogs::showMessage(
            QStringLiteral("No dismissible notifications found"),
            QStringLiteral("Menu labels and notification actions can vary with macOS and language."));
}

bool isBanner(const plat::AXElement& window)
{
    const QString subrole = string(window, Attr::subrole);
    return subrole == QLatin1String("AXNotificationCenterAlert") ||
           subrole == QLatin1String("AXNotificationCenterBanner") || label(window).contains(QLatin1String("banner"));
}

} // namespace

void notify(const QString& id)
{
    if (id == CaptureKeys::notificationsClick) {
        openFirst();
        return;
    }
    const bool clockOpened = clickClock();
    // Gives Notification Center time to show its windows before the first reading. The attempt
    // follows even when the clock could not be pressed, as notifications may already be visible.
    pause(clearingOpenPause, [clockOpened] { clearAttempt(clockOpened, 1); });
}

void dismissAutomation()
{
    // Returns without a message, since this runs repeatedly in the background.
    if (!plat::Privacy::isTrusted())
        return;
    for (const plat::AXElement& window : windows(notificationCenter)) {
        if (!isBanner(window))
            continue;
        const Elements walked = walk({window}, bannerDepth, bannerLimit);
        // Both texts must occur in the same window, so the flags start anew for each one. The
        // first must be the whole text; the second is only a beginning, so more words may follow
        // it.
        bool fromShortcuts = false, running = false;
        for (const plat::AXElement& element : walked) {
            if (string(element, Attr::role) != Role::staticText)
                continue;
            const QString text = string(element, Attr::value).toLower();
            fromShortcuts = fromShortcuts || text == QLatin1String("shortcuts");
            running = running || text.startsWith(QLatin1String("running your automation"));
        }
        if (fromShortcuts && running)
            clear(walked);
    }
}

} // namespace CaptureAX
