// The primitives of the accessibility automations.

#include "capture/CaptureAX.h"
#include "capture/CaptureAXPrimitives.h"

#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <utility>

namespace CaptureAX {

namespace Attr = plat::AX::Attribute;

std::optional<plat::AXElement> app(const QString& bundleId)
{
    const std::optional<plat::RunningApp> running = plat::Workspace::shared().running(bundleId);
    if (!running)
        return std::nullopt;
    plat::AXElement application = plat::AX::application(running->pid());
    // Elements read through children() and element() take this value over from the application.
    application.setMessagingTimeout(messagingTimeout);
    return application;
}

// A handle read through another keeps its time-out, so no call of an automation waits longer than
// the one it set on the application.
Elements children(const plat::AXElement& of, const QString& attribute)
{
    Elements found = of.elements(attribute).value_or(Elements{});
    for (plat::AXElement& child : found)
        child.setMessagingTimeout(of.messagingTimeout());
    return found;
}

std::optional<plat::AXElement> element(const plat::AXElement& of, const QString& attribute)
{
    std::optional<plat::AXElement> found = of.element(attribute);
    if (found)
        found->setMessagingTimeout(of.messagingTimeout());
    return found;
}

QString string(const plat::AXElement& of, const QString& attribute)
{
    return of.string(attribute).value_or(QString());
}

QString label(const plat::AXElement& of)
{
    return (string(of, Attr::title) + QLatin1Char(' ') + string(of, Attr::description) + QLatin1Char(' ') +
            string(of, Attr::identifier))
        .toLower();
}

// Uses its own stack instead of recursion. For roots A and B, where A has children A1 and A2, it
// pushes B, A, takes A, pushes A2, A1, and so returns A, A1, A2, B.
Elements walk(const Elements& roots, int depth, int limit)
{
    Elements result;
    // The loop adds an element before it compares with the limit, so a limit of 0 would still
    // return one.
    if (limit <= 0)
        return result;
    // The top of the stack is taken next: roots and children go on in reverse.
    std::vector<std::pair<plat::AXElement, int>> stack;
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.emplace_back(*root, 0);
    while (!stack.empty()) {
        auto [node, level] = std::move(stack.back());
        stack.pop_back();
        result.push_back(node);
        // Leaves before the children are read, which saves a call to the other application for
        // elements that would be dropped.
        if (int(result.size()) >= limit)
            break;
        // The element itself stays in the result; a depth of 0 returns the roots alone.
        if (level >= depth)
            continue;
        Elements below = children(node, Attr::children);
        // Each child takes at least one place in the result, so those beyond the limit could never
        // be reached.
        if (int(below.size()) > limit)
            below.resize(limit);
        for (auto child = below.rbegin(); child != below.rend(); ++child)
            stack.emplace_back(std::move(*child), level + 1);
    }
    return result;
}

namespace {

// Expects lower-case text. For "name:close target:0x0" and "close", after is 5 + 5 = 10, where the
// blank stands, so it matches; "name:closed" does not. "name:clear all" matches "clear" as well.
bool matches(const QString& text, const QStringList& candidates)
{
    static const QLatin1String custom("name:");
    for (const QString& candidate : candidates) {
        if (text == candidate)
            return true;
        // The length check also keeps the slice below within the text.
        if (!text.startsWith(custom) || text.size() < custom.size() + candidate.size())
            continue;
        if (QStringView(text).sliced(custom.size(), candidate.size()) != candidate)
            continue;
        // The title ends the name or is followed by the rest of the action's parts.
        const qsizetype after = custom.size() + candidate.size();
        if (text.size() == after || text.at(after) == QLatin1Char(' '))
            return true;
    }
    return false;
}

} // namespace

bool action(const plat::AXElement& of, const QStringList& candidates)
{
    QStringList names;
    if (of.actionNames(names) != plat::AX::success)
        return false;
    for (const QString& name : names) {
        QString description;
        of.actionDescription(name, description);
        // Only the comparison is lower-cased; perform() gets the name exactly as the application
        // reported it.
        if (!matches(name.toLower(), candidates) && !matches(description.toLower(), candidates))
            continue;
        // A matching action that the application refuses does not end the search; later ones are
        // still tried.
        if (of.perform(name) == plat::AX::success)
            return true;
    }
    return false;
}

void pause(double seconds, std::function<void()> then)
{
    plat::after(seconds, nullptr, std::move(then));
}

} // namespace CaptureAX
