/*
 * Builds the process's one simulated Mac and wires its parts together. The constructor connects
 * script hosts, the event receiver and document handlers to the simulated applications; scripts,
 * posted events and opened files then reach them through those callbacks. `reset` returns the
 * state to its start between uses without wiring anything again.
 */
#include "platform/Sim.h"

#include "platform/Appearance.h"
#include "platform/Application.h"
#include "platform/Notices.h"
#include "platform/Process.h"

namespace plat {

Sim& Sim::instance()
{
    // Built on the first call. Nothing the constructor runs may call `instance()`, since
    // re-entering the initialisation of a local static is undefined.
    static Sim sim;
    return sim;
}

Sim::Sim()
{
    m_workspace.reset();
    m_audio.reset();
    // The callback copies the pointer, not the loop variable, which ends with each pass; the
    // player is a member and lives as long as the host table. The players also get `blocked` to
    // write to, which the hosts below ignore.
    for (SimPlayer* player : {&m_music, &m_spotify})
        m_appleScript.setHost(player->bundleId(), [player](const QString& source, double& blocked) {
            return player->answer(source, blocked);
        });
    m_appleScript.setHost(SimNotes::bundleId,
                          [this](const QString& source, double&) { return m_notes.answer(source); });
    m_appleScript.setHost(SimMail::bundleId, [this](const QString& source, double&) { return m_mail.answer(source); });
    m_appleScript.setHost(SimSystemEvents::bundleId,
                          [this](const QString& source, double&) { return m_systemEvents.answer(source); });
    // AppleScript's shell runs the simulated tools.
    m_appleScript.setHost(QStringLiteral("do shell script"),
                          [this](const QString& source, double&) { return m_tools.shellScript(source); });
    // Capturing `this` here is sound because the one instance is static and its address stays the
    // same.
    m_events.addReceiver([this](qint64 pid, const Event& event) { return m_podcasts.receive(pid, event); });
    m_workspace.setDocumentHandler(SimTerminal::bundleId,
                                   [this](const QStringList& paths) { return m_terminal.open(paths); });
    m_workspace.setDocumentHandler(SimPreview::bundleId,
                                   [this](const QStringList& paths) { return m_preview.open(paths); });
    m_workspace.setDocumentHandler(SimCalendar::bundleId,
                                   [this](const QStringList& paths) { return m_calendar.open(paths); });
}

void Sim::reset()
{
    m_events.reset();
    m_dialogs.reset();
    m_workspace.reset();
    m_pasteboard.reset();
    m_privacy.reset();
    m_hotKeys.reset();
    m_screens.reset();
    m_statusBar.reset();
    m_appleScript.reset();
    m_audio.reset();
    m_displays.reset();
    m_hid.reset();
    m_sounds.reset();
    m_pointer.reset();
    m_windows.reset();
    m_multitouch.reset();
    m_camera.reset();
    m_prefDomains.reset();
    m_tools.reset();
    m_dock.reset();
    m_ax.reset();
    m_systemSettings.reset();
    m_music.reset();
    m_spotify.reset();
    m_loginItem.reset();
    m_podcasts.reset();
    m_terminal.reset();
    m_notificationCenter.reset();
    m_safari.reset();
    m_preview.reset();
    m_calendar.reset();
    m_volumes.reset();
    m_editor.reset();
    m_files.reset();
    m_power.reset();
    m_colorSampler.reset();
    m_notes.reset();
    m_mail.reset();
    m_services.reset();
    m_sharing.reset();
    m_languageModel.reset();
    m_finder.reset();
    m_forkLift.reset();
    Notices::shared().reset();
    Process::reset();
    Application::shared().reset();
    // Comes after `Process::reset` so that this setting is applied to the fresh state;
    // `m_scripted` is not cleared above, so the mode chosen before the reset is handed on.
    Process::simulateSelfStarts(m_scripted);
    Appearance::shared().reset();
}

void Sim::relaunch()
{
    m_privacy.relaunch();
}

} // namespace plat
