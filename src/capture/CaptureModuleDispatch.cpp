// Running the module's tools: one table from tool id to the work behind it.

#include "capture/CaptureModule.h"

#include "app/QV.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureSystem.h"

#include <QHash>

// Says what kind of work an id stands for without starting it. Several ids may share one kind,
// which is why run() passes the id on to perform() along with the result.
std::optional<CaptureModule::Work> CaptureModule::work(const QString& id)
{
    using W = Work;
    namespace K = CaptureKeys;
    // Built on the first call and kept for later ones. An id absent from this table does nothing
    // when run, so a new tool needs an entry here as well as its handling in the work it maps to.
    static const QHash<QString, Work> table = {
        {K::text, W::region},
        {K::translate, W::region},
        {K::codes, W::region},
        {K::clipCodes, W::clipboardCodes},
        {K::color, W::color},
        {K::screenshotsFolder, W::shotsFolder},
        {K::screenshotsApp, W::shotsViewer},
        {K::screenshotsOpen, W::latestShot},
        {K::notificationsClick, W::notifications},
        {K::notificationsClear, W::notifications},
        {K::menuPasswords, W::menuExtra},
        {K::menuWeather, W::menuExtra},
        {K::menuNow, W::menuExtra},
        // The system toggles and quick actions.
        {QStringLiteral("screenshots.pointer"), W::system},
        {QStringLiteral("sharing.airdrop"), W::system},
        {K::sharingPreferences, W::system},
        {K::sharingExtensions, W::system},
        {K::appleMail, W::system},
        {K::appleNotes, W::system},
        {K::appleTextEdit, W::system},
        {K::appleMaps, W::system},
        {K::togglesDark, W::system},
        {QStringLiteral("toggles.night"), W::system},
        {QStringLiteral("toggles.tone"), W::system},
        {K::togglesLow, W::system},
        {QStringLiteral("toggles.gray"), W::system},
        {QStringLiteral("toggles.icons"), W::system},
        {QStringLiteral("toggles.widgets"), W::system},
        {QStringLiteral("toggles.corners"), W::system},
        {QStringLiteral("toggles.menu"), W::system},
        {QStringLiteral("toggles.keys"), W::system},
        {QStringLiteral("toggles.phone"), W::system},
        {K::systemSleep, W::system},
        {K::systemSaver, W::system},
        {K::systemEmail, W::system},
        {K::systemRelay, W::system},
        {K::systemVpn, W::system},
        {QStringLiteral("system.accent"), W::system},
        {QStringLiteral("system.drag"), W::system},
        {K::systemDns, W::system},
    };
    // Looked up with constFind because value() would answer an unknown id with a default Work,
    // which is region, and so start a capture.
    const auto found = table.constFind(id);
    return found == table.constEnd() ? std::nullopt : std::optional(*found);
}

// Looks the id up, asks for confirmation where needed, then hands over to perform(). Unknown ids
// end here silently.
void CaptureModule::run(const QString& id)
{
    const std::optional<Work> found = work(id);
    if (!found)
        return;
    // The id is tested first, so the question appears for clearing alone; the click tool shares
    // the same kind of work but runs unasked. Declining returns before perform() and changes
    // nothing.
    if (id == CaptureKeys::notificationsClear &&
        !QV::confirm(QStringLiteral("Clear notifications across all apps?"),
                     QStringLiteral("Quorvantelis will open Notification Center and dismiss alerts that offer a "
                                    "Clear or Close action. This can’t be undone."),
                     QStringLiteral("Clear all")))
        return;
    perform(*found, id);
}

// The id goes along to the kinds that serve several tools: region, notifications, menuExtra and
// system. The other kinds have a single id each and need no further choice.
void CaptureModule::perform(Work work, const QString& id)
{
    // There is no default case, so a compiler that checks enum switches can point out a Work value
    // added without a branch.
    switch (work) {
    case Work::region:
        select(id);
        break;
    case Work::clipboardCodes:
        scanImage();
        break;
    case Work::color:
        sampleColor();
        break;
    case Work::shotsFolder:
        m_shots.choose();
        break;
    case Work::shotsViewer:
        CaptureShots::chooseApp();
        break;
    case Work::latestShot:
        m_shots.latest();
        break;
    case Work::notifications:
        CaptureAX::notify(id);
        break;
    case Work::menuExtra:
        CaptureAX::menu(id);
        break;
    case Work::system:
        CaptureSystem::run(id);
        break;
    }
}
