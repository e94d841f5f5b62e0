/*
 * Turns a plain left click on the Sound menu-bar item into an Option-click by changing the event's
 * flags in place. A press passes the inexpensive tests first, the setting, the modifiers and the
 * menu-bar band, and only then asks Accessibility what lies under the pointer. A recognised press
 * leaves its position in `soundClick`, which the next release consults and clears, so that both
 * halves of the click carry the same flag.
 */
#include "audio/AudioMenu.h"

#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "platform/Screens.h"
#include "platform/StatusItem.h"
#include "platform/Workspace.h"

#include <QLineF>

#include <algorithm>

namespace {

using plat::EventFlag::alternate;

const QStringList roles{plat::AX::Role::menuBarItem, plat::AX::Role::menuExtra, plat::AX::Role::button};
// Compared whole with a lowercased identifier, so entries here must be lower case.
const QStringList identifiers{QStringLiteral("com.apple.menuextra.volume"), QStringLiteral("com.apple.menuextra.sound"),
                              QStringLiteral("com.apple.controlcenter.sound"), QStringLiteral("sound"),
                              QStringLiteral("volume")};
const QStringList labelWords{QStringLiteral("sound"), QStringLiteral("volume")};

// The deepest level examined: the element, its parent, its grandparent.
constexpr int levels = 3;

} // namespace

const QStringList AudioMenu::owners{QStringLiteral("com.apple.controlcenter"),
                                    QStringLiteral("com.apple.systemuiserver")};

std::optional<QPointF> AudioMenu::soundClick;

bool AudioMenu::showInputs(plat::Event& event)
{
    const QPointF p = event.location;
    if (event.type == plat::EventType::leftMouseUp) {
        // With a press at (100, 10), a release at (103, 14) is 5 away and gets the flag; one at
        // (110, 10) is 10 away and does not.
        if (soundClick && QLineF(*soundClick, p).length() <= releaseTolerance)
            event.flags |= alternate;
        soundClick.reset();
        return false;
    }
    // A new press drops any earlier one whose release was not seen, so a stale position cannot
    // mark a later release.
    soundClick.reset();
    if (!Pref::defaults().boolean(AudioKeys::showInputs) || (event.flags & plat::EventFlag::modifiers) != 0)
        return false;
    // Keeps clicks elsewhere on the screen from costing Accessibility queries, each of which may
    // wait for the full timeout.
    if (!inMenuBar(p))
        return false;
    for (const QString& owner : owners)
        for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications()) {
            if (app.bundleIdentifier() != owner)
                continue;
            plat::AXElement element = plat::AX::application(app.pid());
            element.setMessagingTimeout(timeout);
            plat::AXElement found;
            if (element.elementAt(float(p.x()), float(p.y()), found) == plat::AX::success &&
                isSoundItem(found, app.pid())) {
                soundClick = p;
                event.flags |= alternate;
                return false;
            }
        }
    return false;
}

bool AudioMenu::inMenuBar(const QPointF& p)
{
    const auto& screens = plat::Screens::shared().screens();
    if (screens.empty())
        return false;
    // Screen frames measure y upwards, events measure it downwards from the top of the first
    // screen. If that screen is 900 high with its origin at 0, a 1080-high screen directly above
    // it has its top at 900 - (900 + 1080) = -1080 in event coordinates.
    const QRectF reference = screens.front().frame;
    const double referenceTop = reference.y() + reference.height();
    for (const plat::Screen& screen : screens) {
        // The band in event coordinates: from the screen's top edge down by the bar's thickness,
        // or by the notch where that is deeper.
        const double top = referenceTop - (screen.frame.y() + screen.frame.height());
        const double height = std::max(plat::StatusItem::systemThickness, screen.safeAreaTop);
        const double left = screen.frame.x();
        if (p.x() >= left && p.x() < left + screen.frame.width() && p.y() >= top && p.y() < top + height)
            return true;
    }
    return false;
}

bool AudioMenu::isSoundItem(const plat::AXElement& hit, qint64 owner)
{
    qint64 pid = 0;
    // The element under the pointer must belong to the application that was asked; otherwise a
    // similarly named control of another process could pass.
    if (hit.pid(pid) != plat::AX::success || pid != owner)
        return false;
    plat::AXElement element = hit;
    element.setMessagingTimeout(timeout);
    // The hit may be a part inside the item, so the search climbs. Elements with a role outside
    // `roles` are not compared, only passed on the way up.
    for (int level = 0; level < levels; ++level) {
        const QString role = element.string(plat::AX::Attribute::role).value_or(QString());
        if (roles.contains(role)) {
            if (matches(element.string(plat::AX::Attribute::identifier).value_or(QString()), {}))
                return true;
            for (const QString& attribute : {plat::AX::Attribute::description, plat::AX::Attribute::title})
                if (const auto label = element.string(attribute); label && matches({}, *label))
                    return true;
            if (role == plat::AX::Role::menuBarItem)
                return false; // another menu-bar item: its parents are not the Sound item either
        }
        // Leaves before fetching a parent that would not be examined, which saves a query.
        if (level + 1 == levels)
            break;
        auto parent = element.element(plat::AX::Attribute::parent);
        if (!parent || parent->isNull())
            return false;
        parent->setMessagingTimeout(timeout);
        element = *parent;
    }
    return false;
}

bool AudioMenu::matches(const QString& identifier, const QString& label)
{
    if (identifiers.contains(identifier.toLower()))
        return true;
    const QString text = label.toLower().trimmed();
    for (const QString& word : labelWords) {
        if (text == word)
            return true;
        // The word must end at a comma or colon: "Sound, 50%" matches, "Soundtrack" does not. The
        // size test keeps at() within the text.
        if (text.startsWith(word) && text.size() > word.size() &&
            (text.at(word.size()) == QLatin1Char(',') || text.at(word.size()) == QLatin1Char(':')))
            return true;
    }
    return false;
}
