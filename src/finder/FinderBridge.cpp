/*
 * Reaches Finder in two ways: AppleScript for its selection and front folder, and Accessibility
 * reads that judge where the focus or the pointer is. The scripted calls go through script(),
 * which turns a failed run into a FileActionError with a message to show, so selection() and
 * currentFolder() handle only successful results. The Accessibility side works with optionals
 * instead, and an attribute that can't be read just steers the decision. Its pointer checks climb
 * from an element through its parents for a bounded number of levels, putting a short time-out on
 * each one.
 */
#include "finder/FinderBridge.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/AX.h"

namespace {

// Finder's answer to a browsing keystroke must come quickly: a busy Finder reads as "not an item".
constexpr double itemTimeout = 0.035;
// How far up the tree the pointer's element is followed.
constexpr int itemDepth = 7;
// Counts the element under the pointer too, so at most nine of its ancestors are looked at.
constexpr int sidebarDepth = 10;

const QString automationMessage =
    QStringLiteral("Allow Quorvantelis to control Finder in System Settings → Privacy & Security → Automation.");

bool oneOf(const QString& role, std::initializer_list<const char*> roles)
{
    for (const char* wanted : roles)
        if (role == QLatin1String(wanted))
            return true;
    return false;
}

} // namespace

std::optional<plat::RunningApp> FinderBridge::finder() const
{
    return plat::Workspace::shared().running(finderBundle);
}

bool FinderBridge::inFront() const
{
    const auto running = finder();
    return running && running->isActive();
}

plat::AppleScript::Result FinderBridge::script(const QString& statements) const
{
    const QString source = plat::AppleScript::tell(finderBundle, statements);
    plat::AppleScript::Result result = plat::AppleScript::run(source);
    if (result.ok())
        return result;
    // A refused permission is told apart first, because Finder's own error text would not say
    // where to grant it. Other failures show the script's message, or a general sentence when that
    // is empty.
    if (*result.errorNumber == plat::AppleScript::errAEEventNotPermitted)
        throw FileActionError(automationMessage);
    if (!result.errorMessage.isEmpty())
        throw FileActionError(result.errorMessage);
    throw FileActionError(QStringLiteral("Finder couldn't complete that action."));
}

QList<QUrl> FinderBridge::selection() const
{
    // The coercion to an alias is what yields a POSIX path. An item that can't be coerced raises a
    // script error, so the whole call throws instead of returning a partial selection.
    const auto result = script(QStringLiteral("set picked to {}\n"
                                              "repeat with itm in (get selection)\n"
                                              "    set end of picked to POSIX path of (itm as alias)\n"
                                              "end repeat\n"
                                              "return picked"));
    QList<QUrl> urls;
    // A successful run without a list counts as an empty selection, not as a failure.
    if (!result.list)
        return urls;
    for (const QVariant& item : *result.list) {
        if (item.typeId() != QMetaType::QString)
            continue; // a missing value, or one without a path
        urls.append(QUrl::fromLocalFile(item.toString()));
    }
    // One item out of scope refuses the whole selection: a link counts where it sits.
    for (const QUrl& url : urls)
        QVFiles::check(url, QVFiles::AllowLink::yes);
    return urls;
}

QUrl FinderBridge::currentFolder() const
{
    // The window count is tested first because asking for the front window's target with no window
    // open would be a script error.
    const auto result =
        script(QStringLiteral("if (count of Finder windows) is 0 then return POSIX path of (desktop as alias)\n"
                              "return POSIX path of (target of front Finder window as alias)"));
    // The answer has to be an absolute path before it is made into a file URL; directory() then
    // decides which URL is returned.
    if (!result.value || !result.value->startsWith(QLatin1Char('/')))
        throw FileActionError(QStringLiteral("Select a local Finder folder first."));
    return QVFiles::directory(QUrl::fromLocalFile(*result.value));
}

template <>
std::optional<QString> FinderBridge::axValue<QString>(const plat::AXElement& element, const QString& attribute)
{
    return element.string(attribute);
}

template <>
std::optional<plat::AXElement> FinderBridge::axValue<plat::AXElement>(const plat::AXElement& element,
                                                                      const QString& attribute)
{
    return element.element(attribute);
}

template <>
std::optional<std::vector<plat::AXElement>>
FinderBridge::axValue<std::vector<plat::AXElement>>(const plat::AXElement& element, const QString& attribute)
{
    return element.elements(attribute);
}

bool FinderBridge::browsing(const plat::AXElement& application) const
{
    namespace A = plat::AX::Attribute;
    // With no readable focus the answer is no, so the keystroke stays with Finder.
    const auto focused = axValue<plat::AXElement>(application, A::focusedUIElement);
    if (!focused)
        return false;
    const QString role = axValue<QString>(*focused, A::role).value_or(QString());
    // A focus outside these container and item roles, such as a text field where a name is being
    // edited, must keep its own keys.
    if (!oneOf(role, {"AXTable", "AXOutline", "AXList", "AXBrowser", "AXScrollArea", "AXGroup", "AXIcon", "AXRow",
                      "AXCell", "AXCollection", "AXLayoutArea", "AXSplitGroup"}))
        return false;
    // From here on only a positive finding refuses. A missing window, subrole or sheet list still
    // counts as browsing, while a known non-standard subrole or an open sheet does not.
    const auto window = axValue<plat::AXElement>(application, A::focusedWindow);
    if (!window)
        return true;
    if (const auto subrole = axValue<QString>(*window, A::subrole);
        subrole && *subrole != plat::AX::Subrole::standardWindow)
        return false;
    if (const auto sheets = axValue<std::vector<plat::AXElement>>(*window, A::sheets))
        return sheets->empty();
    return true;
}

bool FinderBridge::selectedItem(const plat::AXElement& element, const plat::AXElement& application) const
{
    namespace A = plat::AX::Attribute;
    plat::AXElement current = element;
    current.setMessagingTimeout(itemTimeout);
    // Climbs until a selected item, a list or window, or the depth limit is met. For a click on
    // text in a selected row, the text has no matching role, its cell may report unselected, and
    // the row then reports selected.
    for (int examined = 0; examined < itemDepth; ++examined) {
        const QString role = axValue<QString>(current, A::role).value_or(QString());
        if (oneOf(role, {"AXOutline", "AXTable", "AXBrowser", "AXWindow", "AXScrollArea"}))
            return false; // the list's background, not an item
        if (oneOf(role, {"AXRow", "AXCell", "AXIcon", "AXGroup", "AXButton"})) {
            if (const auto selected = current.boolean(A::selected)) {
                if (*selected) {
                    // The window is asked of the element first given, not of the ancestor reached.
                    // It must equal the focused window, so an item selected in a background window
                    // doesn't count.
                    plat::AXElement given = element;
                    given.setMessagingTimeout(itemTimeout);
                    const auto window = axValue<plat::AXElement>(given, A::window);
                    const auto focused = axValue<plat::AXElement>(application, A::focusedWindow);
                    return window && focused && *window == *focused;
                }
                // An unselected row or icon settles the matter, since it is the item itself. An
                // unselected cell, group or button may still sit inside a selected row, so the
                // climb goes on.
                if (role == QLatin1String("AXRow") || role == QLatin1String("AXIcon"))
                    return false;
            }
        }
        auto parent = axValue<plat::AXElement>(current, A::parent);
        if (!parent)
            return false;
        current = *parent;
        // The time-out belongs to the single element object, so each parent needs it set anew
        // before it is read.
        current.setMessagingTimeout(itemTimeout);
    }
    return false;
}

std::optional<plat::AXElement> FinderBridge::elementAt(const QPointF& point) const
{
    // The system-wide element's time-out is everyone's default: it is shortened for this one call.
    plat::AXElement systemWide = plat::AX::systemWide();
    const double before = systemWide.messagingTimeout();
    systemWide.setMessagingTimeout(itemTimeout);
    plat::AXElement found;
    const int status = systemWide.elementAt(float(point.x()), float(point.y()), found);
    // Setting 0 on the system-wide element brings back the default, so a default read earlier is
    // restored as 0 and a custom value as itself. This has to come before the early return below,
    // or a failed lookup would leave the short time-out on later calls.
    systemWide.setMessagingTimeout(before == plat::AX::defaultTimeout ? 0 : before);
    if (status != plat::AX::success || found.isNull())
        return std::nullopt;
    return found;
}

bool FinderBridge::sidebar(const QPointF& point) const
{
    namespace A = plat::AX::Attribute;
    const auto found = elementAt(point);
    if (!found)
        return false;
    plat::AXElement current = *found;
    current.setMessagingTimeout(itemTimeout);
    for (int examined = 0; examined < sidebarDepth; ++examined) {
        // Either attribute will do, in any letter case, and an unreadable one counts as an empty
        // string that never matches.
        for (const QString& attribute : {A::identifier, A::description})
            if (axValue<QString>(current, attribute)
                    .value_or(QString())
                    .contains(QLatin1String("sidebar"), Qt::CaseInsensitive))
                return true;
        auto parent = axValue<plat::AXElement>(current, A::parent);
        if (!parent)
            return false;
        current = *parent;
        current.setMessagingTimeout(itemTimeout);
    }
    return false;
}
