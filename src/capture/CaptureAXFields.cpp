// Preview's markup toolbar and the check whether Delete may navigate Safari.

#include "capture/CaptureAX.h"
#include "capture/CaptureAXPrimitives.h"

namespace CaptureAX {

namespace {

namespace Attr = plat::AX::Attribute;

constexpr int menuDepth = 4;
constexpr int menuLimit = 450;
const QString menuItemRole = QStringLiteral("AXMenuItem");
const QString showMarkup = QStringLiteral("show markup toolbar");
const QString editable = QStringLiteral("AXEditable");

// What a page shows outside its text: Delete there may go back.
bool navigable(const QString& role)
{
    static const QStringList roles = {QStringLiteral("AXWebArea"), QStringLiteral("AXScrollArea"),
                                      QStringLiteral("AXGroup"), QStringLiteral("AXLink"),
                                      QStringLiteral("AXStaticText")};
    return roles.contains(role);
}

} // namespace

void markup(const plat::RunningApp& preview)
{
    if (!preview.isActive())
        return;
    // Preview is in front and answering: the system's own time-out is enough here.
    const std::optional<plat::AXElement> bar =
        element(plat::AX::application(preview.pid()), QStringLiteral("AXMenuBar"));
    if (!bar)
        return;
    for (const plat::AXElement& item : walk({*bar}, menuDepth, menuLimit)) {
        if (string(item, Attr::role) == menuItemRole && string(item, Attr::title).toLower() == showMarkup) {
            item.perform(plat::AX::Action::press);
            return;
        }
    }
}

bool canNavigate(const plat::RunningApp& app)
{
    plat::AXElement application = plat::AX::application(app.pid());
    application.setMessagingTimeout(fieldCheckTimeout);
    const std::optional<plat::AXElement> focused = element(application, Attr::focusedUIElement);
    if (!focused || !navigable(string(*focused, Attr::role)))
        return false;
    // A page without the attribute is no text either.
    const std::optional<bool> isEditable = focused->boolean(editable);
    return !isEditable.value_or(false);
}

} // namespace CaptureAX
