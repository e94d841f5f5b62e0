// Focusing the preferred device in the AirDrop sheet.

#include "capture/CaptureAX.h"
#include "capture/CaptureAXPrimitives.h"

#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "platform/Privacy.h"
#include "platform/Process.h"
#include "platform/Sharing.h"

namespace CaptureAX {

namespace {

namespace Attr = plat::AX::Attribute;

// Both figures go to walk() for each window that is searched.
constexpr int walkDepth = 10;
constexpr int walkLimit = 100;
const QStringList recipientRoles = {QStringLiteral("AXButton"), QStringLiteral("AXRadioButton"),
                                    QStringLiteral("AXRow"), QStringLiteral("AXCell")};
const QString sharingViewService = QStringLiteral("com.apple.SharingViewService");

// Compares title and description exactly and case-sensitively. An element carrying the name in
// both places still counts once. No match, two matches or a refused focus write all give false,
// and attempt() then goes on to the next window.
bool focusIn(const plat::AXElement& window, const QString& name)
{
    Elements matches;
    for (const plat::AXElement& element : walk({window}, walkDepth, walkLimit)) {
        if (!recipientRoles.contains(string(element, Attr::role)))
            continue;
        if (string(element, Attr::title) == name || string(element, Attr::description) == name)
            matches.push_back(element);
    }
    // Two elements carrying the name leave it unclear which one is the device.
    return matches.size() == 1 && matches.front().set(Attr::focused, true) == plat::AX::success;
}

bool attempt(const QString& name)
{
    // Tried in this order, ending with the app's own bundle identifier, which becomes an empty
    // string when the value is missing.
    const QStringList hosts = {plat::Sharing::airDrop, sharingViewService,
                               plat::Process::infoValue(QStringLiteral("CFBundleIdentifier")).toString()};
    for (const QString& host : hosts) {
        // An empty identifier never reaches app(); it is skipped like a host for which app() gives
        // nothing.
        const std::optional<plat::AXElement> application = host.isEmpty() ? std::nullopt : app(host);
        if (!application)
            continue;
        for (const plat::AXElement& window : children(*application, Attr::windows)) {
            // The extension shows nothing but the sheet; the other hosts show other windows too.
            if (host != plat::Sharing::airDrop && !label(window).contains(QLatin1String("airdrop")))
                continue;
            if (focusIn(window, name))
                return true;
        }
    }
    return false;
}

// Waits recipientPause before every try, the first included. With recipientAttempts at 3, tries 1
// to 3 run and a third failure ends the chain silently. The name is captured by value because the
// pause outlives this call.
void tryFrom(int attemptNumber, const QString& name)
{
    pause(recipientPause, [attemptNumber, name] {
        if (!attempt(name) && attemptNumber < recipientAttempts)
            tryFrom(attemptNumber + 1, name);
    });
}

} // namespace

void focusRecipient()
{
    // Read once, so a preference changed during the retries has no effect on them.
    const QString name = Pref::defaults().string(CaptureKeys::recipient).trimmed();
    if (name.isEmpty() || !plat::Privacy::isTrusted())
        return;
    tryFrom(1, name);
}

} // namespace CaptureAX
