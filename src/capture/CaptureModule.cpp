#include "capture/CaptureModule.h"

#include "capture/NoteLink.h"
#include "platform/AppleScript.h"
#include "platform/Dialogs.h"

CaptureModule::CaptureModule() = default;

std::vector<Feature> CaptureModule::features() const
{
    return catalogue();
}

void CaptureModule::start() {}
void CaptureModule::stop() {}
void CaptureModule::run(const QString&) {}
void CaptureModule::changed(const QString&) {}

bool CaptureModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> CaptureModule::eventTypes() const
{
    return {};
}

void CaptureModule::openNote(const QString& url)
{
    const auto link = NoteLink::parse(url);
    if (!link)
        return;
    const QString source = QStringLiteral("tell application \"Notes\"\n    activate\n    show note id ") +
                           plat::AppleScript::quoted(link->noteId()) + QStringLiteral("\nend tell");
    const auto result = plat::AppleScript::run(source);
    if (!result.ok())
        plat::Dialogs::showMessage(QStringLiteral("Could not open the note"), result.errorMessage);
}
