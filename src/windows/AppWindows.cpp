/*
 * Reads and changes another application's windows through Accessibility attributes. `qvWindows`
 * reads the window list afresh on each call, and `qvRestore` goes through that list to bring
 * minimized windows back. `qvIn` and `qvFinder` look only at the application's name and
 * identifier, not at its windows.
 */
#include "windows/AppWindows.h"

#include "app/Pref.h"

namespace {

const QString windowsAttribute = QStringLiteral("AXWindows");
const QString subroleAttribute = QStringLiteral("AXSubrole");
const QString minimizedAttribute = QStringLiteral("AXMinimized");
const QString raiseAction = QStringLiteral("AXRaise");
const QString finderIdentifier = QStringLiteral("com.apple.finder");

// An empty text becomes none, so a missing name is not passed on as a real one.
std::optional<QString> present(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

std::vector<WindowElement> qvWindows(const plat::RunningApp& app)
{
    const auto all = WindowElement::application(app.pid()).list(windowsAttribute);
    std::vector<WindowElement> windows;
    if (!all)
        return windows;
    for (const WindowElement& window : *all) {
        const QString subrole = window.text(subroleAttribute);
        if (subrole.isEmpty() || subrole == QLatin1String("AXStandardWindow") || subrole == QLatin1String("AXDialog"))
            windows.push_back(window);
    }
    return windows;
}

bool qvFinder(const plat::RunningApp& app)
{
    return app.bundleIdentifier() == finderIdentifier;
}

bool qvIn(const plat::RunningApp& app, const QString& key, WindowPolicy::EmptyList ifEmpty)
{
    // Only a string is a list: a number stored under the key is not read as its digits.
    const QVariant stored = Pref::defaults().object(key);
    // Anything but a string gives an empty list, and `ifEmpty` is passed along for that case.
    const QString list = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    return WindowPolicy::matches(list, present(app.localizedName()), present(app.bundleIdentifier()), ifEmpty);
}

void qvRestore(const plat::RunningApp& app, RestoreScope scope)
{
    if (app.isHidden())
        app.unhide();
    for (const WindowElement& window : qvWindows(app)) {
        // A state that cannot be read is not true either, so such a window is left alone.
        if (window.flag(minimizedAttribute) != true)
            continue;
        // Another tool or the user may have brought it back since the list was read.
        if (window.flag(minimizedAttribute) != false)
            window.raw().set(minimizedAttribute, false);
        if (scope == RestoreScope::one) {
            window.raw().perform(raiseAction);
            return;
        }
    }
}
