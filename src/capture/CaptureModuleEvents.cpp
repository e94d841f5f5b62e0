// Delete as Back and Forward in Safari, through the shared event tap.

#include "capture/CaptureModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureKeys.h"
#include "platform/KeyCodes.h"
#include "platform/Workspace.h"

namespace {

namespace Flag = plat::EventFlag;
namespace Code = plat::KeyCodes::Code;

// Any of these held leaves Delete alone; Shift turns Back into Forward.
constexpr plat::EventFlags otherModifiers = Flag::command | Flag::alternate | Flag::control | Flag::secondaryFn;
const QString safari = QStringLiteral("com.apple.Safari");

} // namespace

std::vector<plat::EventType> CaptureModule::eventTypes() const
{
    if (Pref::defaults().boolean(CaptureKeys::appleSafari))
        return {plat::EventType::keyDown};
    return {};
}

bool CaptureModule::handle(plat::EventType type, plat::Event& event)
{
    if (type != plat::EventType::keyDown || !Pref::defaults().boolean(CaptureKeys::appleSafari))
        return false;
    if (event.keyCode != Code::deleteKey || (event.flags & otherModifiers) != 0)
        return false;
    const std::optional<plat::RunningApp> front = plat::Workspace::shared().frontmostApplication();
    if (!front || front->bundleIdentifier() != safari || !CaptureAX::canNavigate(*front))
        return false;
    navigate(event);
    // Repeats too: the Delete key itself never reaches the page.
    return true;
}

void CaptureModule::navigate(const plat::Event& deletePress)
{
    if (deletePress.autorepeat)
        return;
    QV::key((deletePress.flags & Flag::shift) ? Code::rightBracket : Code::leftBracket, Flag::command);
}
