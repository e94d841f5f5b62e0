// Opening the menu of a menu-bar extra: Passwords, Weather or Now Playing.

#include "capture/CaptureAX.h"
#include "capture/CaptureAXPrimitives.h"

#include "capture/CaptureKeys.h"
#include "platform/Dialogs.h"

#include <QUrl>

namespace CaptureAX {

namespace {

namespace Attr = plat::AX::Attribute;

// The keyword is looked for in a label reduced to its letters, so it must be lower case without
// blanks. The first entry of ownApps is also the application that menu() opens as a fallback, so
// the list must not be empty.
struct Extra {
    QString keyword;
    QStringList ownApps;
};

Extra extraOf(const QString& id)
{
    if (id == CaptureKeys::menuPasswords)
        return {QStringLiteral("passwords"),
                {QStringLiteral("com.apple.Passwords"), QStringLiteral("com.apple.PasswordsMenuBarExtra")}};
    if (id == CaptureKeys::menuWeather)
        return {QStringLiteral("weather"),
                {QStringLiteral("com.apple.weather"), QStringLiteral("com.apple.weather.menu")}};
    // Any id other than the two above ends up here.
    return {QStringLiteral("nowplaying"), {QStringLiteral("com.apple.nowplaying")}};
}

// Only letters count, so "com.apple.weather.menu" and "Now Playing" match their keywords.
QString letters(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.isLetter())
            kept += c;
    return kept;
}

bool pressExtra(const QString& bundleId, const QString& keyword)
{
    const auto application = app(bundleId);
    if (!application)
        return false;
    const auto bar = element(*application, QStringLiteral("AXExtrasMenuBar"));
    if (!bar)
        return false;
    // The press is tried only on a matching item, and a failed one lets the search go on to the
    // next item.
    for (const plat::AXElement& item : children(*bar, Attr::children))
        if (letters(label(item)).contains(keyword) && item.perform(plat::AX::Action::press) == plat::AX::success)
            return true;
    return false;
}

} // namespace

void menu(const QString& id)
{
    const Extra extra = extraOf(id);
    // The two system hosts are searched before the extra's own applications, and the first
    // successful press ends the search.
    const QStringList searched =
        QStringList{QStringLiteral("com.apple.controlcenter"), QStringLiteral("com.apple.systemuiserver")} +
        extra.ownApps;
    for (const QString& bundleId : searched)
        if (pressExtra(bundleId, extra.keyword))
            return;
    // Now Playing has no application to open instead, so it goes straight to the message. The
    // others reach the message only when no installed application is found.
    if (id != CaptureKeys::menuNow) {
        const QString installed = plat::Workspace::shared().urlForApplication(extra.ownApps.first());
        if (!installed.isEmpty()) {
            plat::Workspace::shared().openApplication(installed, nullptr);
            return;
        }
    }
    plat::Dialogs::showMessage(QStringLiteral("Menu item unavailable"),
                               QStringLiteral("Enable the menu item in System Settings → Menu Bar and check "
                                              "Accessibility permission."));
}

} // namespace CaptureAX
