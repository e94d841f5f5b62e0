/*
 * Replaces or accompanies the actions of the title-bar buttons. trafficLight() gets the element
 * under a left press from mouseDown(), finds its application and branches on the button's subrole.
 * Returning true swallows the press, and mouseDown() then holds the matching up; returning false
 * lets the button do its usual work, which is also the outcome when a needed lookup or attribute
 * change fails.
 */
#include "windows/WindowModule.h"

#include "app/Pref.h"
#include "platform/Sounds.h"
#include "platform/Timer.h"
#include "windows/AppWindows.h"
#include "windows/WindowEffects.h"
#include "windows/WindowKeys.h"

namespace {

const QString fullScreenAttribute = QStringLiteral("AXFullScreen");
const QString minimizedAttribute = QStringLiteral("AXMinimized");
const QString positionAttribute = QStringLiteral("AXPosition");

const QString blockClose = QStringLiteral("Block close");
const QString hideOnLast = QStringLiteral("Hide on last");

enum class Light { green, yellow, red, other };

// Zoom and full-screen buttons are both the green one, since windows expose one subrole or the
// other. Any other subrole, empty text included, gives `other`, and the press passes through.
Light lightOf(const QString& subrole)
{
    if (subrole == QLatin1String("AXFullScreenButton") || subrole == QLatin1String("AXZoomButton"))
        return Light::green;
    if (subrole == QLatin1String("AXMinimizeButton"))
        return Light::yellow;
    if (subrole == QLatin1String("AXCloseButton"))
        return Light::red;
    return Light::other;
}

} // namespace

bool WindowModule::trafficLight(const WindowElement& element, Press press)
{
    // An unreadable state counts as enabled.
    if (element.flag(QStringLiteral("AXEnabled")) == false)
        return false;
    const std::optional<plat::RunningApp> app = targetOf(element);
    if (!app)
        return false;
    const bool option = press == Press::option;
    const auto& defaults = Pref::defaults();

    switch (lightOf(element.text(QStringLiteral("AXSubrole")))) {
    case Light::green: {
        if (!defaults.boolean(WindowKeys::green))
            return false;
        const std::optional<WindowElement> window = windowOf(element);
        // In full screen the button keeps its own meaning.
        if (!window || window->flag(fullScreenAttribute) == true)
            return false;
        // Success decides whether the press is swallowed: if the window refuses full screen, the
        // button still acts normally.
        if (option)
            return window->raw().set(fullScreenAttribute, true) == plat::AX::success;
        // fill() has to move the window, so one with a fixed position keeps its normal button.
        bool settable = false;
        if (window->raw().isSettable(positionAttribute, settable) != plat::AX::success || !settable)
            return false;
        // The window is captured by value because the local optional ends with this block.
        plat::post(this, [this, window = *window] { fill(window); });
        return true;
    }
    case Light::yellow: {
        if (!defaults.boolean(WindowKeys::yellow))
            return false;
        if (!option) {
            plat::post(this, [app = *app] { app.hide(); });
            return true;
        }
        const std::optional<WindowElement> window = windowOf(element);
        // Plain presses hide the whole application, so Option is the way to minimize just this
        // window.
        return window && window->raw().set(minimizedAttribute, true) == plat::AX::success;
    }
    case Light::red: {
        // Option bypasses everything: the close goes ahead untouched.
        if (option)
            return false;
        // An empty application list matches all, so the chosen behaviour applies everywhere until
        // applications are listed.
        if (qvIn(*app, WindowKeys::redApps, WindowPolicy::EmptyList::matchesAll)) {
            const QString chosen = defaults.string(WindowKeys::red);
            if (chosen == blockClose) {
                plat::Sounds::beep();
                return true;
            }
            // With two windows the test fails and the close goes ahead, observed below; with
            // exactly one, the application is hidden and the window stays open.
            if (chosen == hideOnLast && qvWindows(*app).size() == 1) {
                plat::post(this, [app = *app] { app.hide(); });
                return true;
            }
        }
        // Reached only when the close is let through, and called before the button has acted on
        // the press.
        WindowGuards::observeClose(*app);
        if (defaults.boolean(WindowKeys::poof))
            WindowEffects::poof();
        return false;
    }
    case Light::other:
        return false;
    }
    return false;
}
