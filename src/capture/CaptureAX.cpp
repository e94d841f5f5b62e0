#include "capture/CaptureAX.h"

#include "app/Pref.h"
#include "capture/CaptureKeys.h"
#include "platform/AXElement.h"
#include "platform/Privacy.h"
#include "platform/Process.h"
#include "platform/Sharing.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <utility>
#include <vector>

namespace CaptureAX {

namespace {

namespace Attr = plat::AX::Attribute;

constexpr double sheetTimeout = 0.15;
constexpr int walkDepth = 10;
constexpr int walkLimit = 100;
const QStringList recipientRoles = {QStringLiteral("AXButton"), QStringLiteral("AXRadioButton"),
                                    QStringLiteral("AXRow"), QStringLiteral("AXCell")};

// The searchable text of an element: title, description and identifier, lower-cased.
QString label(const plat::AXElement& element)
{
    return QStringList{element.string(Attr::title).value_or(QString()),
                       element.string(Attr::description).value_or(QString()),
                       element.string(Attr::identifier).value_or(QString())}
        .join(QLatin1Char(' '))
        .toLower();
}

// The element and its subtree in pre-order, at most `limit` elements, at most `depth` levels down.
std::vector<plat::AXElement> walk(const plat::AXElement& root, int depth, int limit)
{
    std::vector<plat::AXElement> result;
    std::vector<std::pair<plat::AXElement, int>> stack{{root, 0}};
    while (!stack.empty() && int(result.size()) < limit) {
        auto [element, level] = stack.back();
        stack.pop_back();
        result.push_back(element);
        if (level >= depth)
            continue;
        auto children = element.elements(Attr::children).value_or(std::vector<plat::AXElement>{});
        if (int(children.size()) > limit)
            children.resize(limit);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.emplace_back(*child, level + 1);
    }
    return result;
}

bool focusIn(const plat::AXElement& window, const QString& name)
{
    std::vector<plat::AXElement> matches;
    for (const plat::AXElement& element : walk(window, walkDepth, walkLimit)) {
        if (!recipientRoles.contains(element.string(Attr::role).value_or(QString())))
            continue;
        if (element.string(Attr::title) == name || element.string(Attr::description) == name)
            matches.push_back(element);
    }
    // Two elements carrying the name leave it unclear which one is the device.
    return matches.size() == 1 && matches.front().set(Attr::focused, true) == plat::AX::success;
}

bool attempt(const QString& name)
{
    const QStringList hosts = {plat::Sharing::airDrop, QStringLiteral("com.apple.SharingViewService"),
                               plat::Process::infoValue(QStringLiteral("CFBundleIdentifier")).toString()};
    for (const QString& host : hosts) {
        if (host.isEmpty())
            continue;
        const auto app = plat::Workspace::shared().running(host);
        if (!app)
            continue;
        plat::AXElement application = plat::AX::application(app->pid());
        application.setMessagingTimeout(sheetTimeout);
        for (const plat::AXElement& window :
             application.elements(Attr::windows).value_or(std::vector<plat::AXElement>{})) {
            if (host != plat::Sharing::airDrop && !label(window).contains(QLatin1String("airdrop")))
                continue;
            if (focusIn(window, name))
                return true;
        }
    }
    return false;
}

void tryFrom(int attemptNumber, const QString& name)
{
    plat::after(recipientPause, nullptr, [attemptNumber, name] {
        if (!attempt(name) && attemptNumber < recipientAttempts)
            tryFrom(attemptNumber + 1, name);
    });
}

} // namespace

void focusRecipient()
{
    const QString name = Pref::defaults().string(CaptureKeys::recipient).trimmed();
    if (name.isEmpty() || !plat::Privacy::isTrusted())
        return;
    tryFrom(1, name);
}

// Placeholders until the notification, menu-bar and field-check automations are built.

void notify(const QString&) {}

void dismissAutomation() {}

void menu(const QString&) {}

bool canNavigate(const plat::RunningApp&)
{
    return false;
}

} // namespace CaptureAX
