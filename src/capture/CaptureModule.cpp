/*
 * Ties the module's start, stop and preference changes to the screenshot watcher and the timer
 * that dismisses banners. Start and a changed setting share updateDismiss(), so the timer follows
 * the stored preference in both cases. Note links take a separate path: they are parsed, turned
 * into an AppleScript for Notes and run, with a script failure shown as a message.
 */
#include "capture/CaptureModule.h"

#include "app/Pref.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureError.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureSystem.h"
#include "capture/NoteLink.h"
#include "platform/AppleScript.h"
#include "platform/Dialogs.h"
#include "platform/LanguageModel.h"

CaptureModule::CaptureModule() : m_features(catalogue()) {}

std::vector<Feature> CaptureModule::features() const
{
    return m_features;
}

void CaptureModule::start()
{
    m_shots.refresh(false);
    updateDismiss();
}

void CaptureModule::stop()
{
    m_shots.stop();
    m_dismissTimer.stop();
    endCapture();
}

void CaptureModule::changed(const QString& id)
{
    if (id.startsWith(CaptureKeys::screenshotsPrefix)) {
        // Only switching naming on can be refused; switching it off falls through to the refresh
        // below.
        if (id == CaptureKeys::screenshotsName && Pref::defaults().boolean(id) && !plat::LanguageModel::isAvailable()) {
            // Switched back off at once; the watcher keeps what it had.
            Pref::set(id, false);
            plat::Dialogs::showMessage(QStringLiteral("Naming needs Apple Intelligence"),
                                       QStringLiteral("Use macOS 27 or later with Apple Intelligence enabled."));
            return;
        }
        m_shots.refresh(true);
    }
    if (id == CaptureKeys::notificationsDismiss)
        updateDismiss();
}

void CaptureModule::updateDismiss()
{
    // Stopping first covers both outcomes: the timer stays off when the setting is off, and starts
    // anew when it is on.
    m_dismissTimer.stop();
    if (!Pref::defaults().boolean(CaptureKeys::notificationsDismiss))
        return;
    m_dismissTimer.setTolerance(dismissTolerance);
    m_dismissTimer.start(dismissInterval, plat::Repeat::repeating, [] { CaptureAX::dismissAutomation(); });
}

void CaptureModule::openNote(const QString& url)
{
    const auto link = NoteLink::parse(url);
    if (!link)
        return;
    // The id comes out of the link, so quoted() turns it into an AppleScript string literal before
    // it joins the script.
    const QString source = QStringLiteral("tell application \"Notes\"\n    activate\n    show note id ") +
                           plat::AppleScript::quoted(link->noteId()) + QStringLiteral("\nend tell");
    try {
        CaptureSystem::script(source);
    } catch (const CaptureError& error) {
        plat::Dialogs::showMessage(QStringLiteral("Could not open the note"), error.message());
    }
}
