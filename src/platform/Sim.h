#pragma once

#include "platform/Pasteboard.h"
#include "platform/sim/SimAX.h"
#include "platform/sim/SimAppleScript.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimCamera.h"
#include "platform/sim/SimColorSampler.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimEvents.h"
#include "platform/sim/SimFiles.h"
#include "platform/sim/SimFinder.h"
#include "platform/sim/SimHID.h"
#include "platform/sim/SimHotKeys.h"
#include "platform/sim/SimLanguageModel.h"
#include "platform/sim/SimLoginItem.h"
#include "platform/sim/SimMultitouch.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/SimPower.h"
#include "platform/sim/SimPrefDomains.h"
#include "platform/sim/SimPrivacy.h"
#include "platform/sim/SimScreens.h"
#include "platform/sim/SimServices.h"
#include "platform/sim/SimSharing.h"
#include "platform/sim/SimSounds.h"
#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimSystemSettings.h"
#include "platform/sim/SimTools.h"
#include "platform/sim/SimVolumes.h"
#include "platform/sim/SimWindows.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/apps/SimCalendar.h"
#include "platform/sim/apps/SimDock.h"
#include "platform/sim/apps/SimEditor.h"
#include "platform/sim/apps/SimForkLift.h"
#include "platform/sim/apps/SimMail.h"
#include "platform/sim/apps/SimNotes.h"
#include "platform/sim/apps/SimNotificationCenter.h"
#include "platform/sim/apps/SimPlayer.h"
#include "platform/sim/apps/SimPodcasts.h"
#include "platform/sim/apps/SimPreview.h"
#include "platform/sim/apps/SimSafari.h"
#include "platform/sim/apps/SimSystemEvents.h"
#include "platform/sim/apps/SimTerminal.h"

namespace plat {

// The one simulated Mac of the process: the state of every service that only macOS has, a way
// for tests to arrange it and inject failures, and a journal of what the program did to it.
// Belongs to the main thread.
class Sim {
public:
    static Sim& instance();

    // Back to a bare Mac: nothing posted, nothing answered, nothing journaled.
    void reset();

    // Scripted mode (tests): modal alerts and panels take their answers from the test side
    // instead of waiting for a person. Kept across `reset`.
    void setScripted(bool scripted) { m_scripted = scripted; }
    bool isScripted() const { return m_scripted; }

    SimEvents& events() { return m_events; }
    SimDialogs& dialogs() { return m_dialogs; }
    SimWorkspace& workspace() { return m_workspace; }
    Pasteboard& pasteboard() { return m_pasteboard; }
    SimPrivacy& privacy() { return m_privacy; }
    SimHotKeys& hotKeys() { return m_hotKeys; }
    SimScreens& screens() { return m_screens; }
    SimStatusBar& statusBar() { return m_statusBar; }
    SimAppleScript& appleScript() { return m_appleScript; }
    SimAudio& audio() { return m_audio; }
    SimDisplays& displays() { return m_displays; }
    SimHID& hid() { return m_hid; }
    SimSounds& sounds() { return m_sounds; }
    SimPointer& pointer() { return m_pointer; }
    // Other applications' windows (over `ax()`): open, move, minimize, full screen, buttons.
    SimWindows& windows() { return m_windows; }
    SimMultitouch& multitouch() { return m_multitouch; }
    // Cameras and whether a process runs them.
    SimCamera& camera() { return m_camera; }
    // Other applications' preference domains.
    SimPrefDomains& prefDomains() { return m_prefDomains; }
    // The Mac's command-line tools run through `ProcessRunner`.
    SimTools& tools() { return m_tools; }
    // The Dock: restarts and the domain values it read.
    SimDock& dock() { return m_dock; }
    SimAX& ax() { return m_ax; }
    SimSystemSettings& systemSettings() { return m_systemSettings; }
    SimServices& services() { return m_services; }
    SimSharing& sharing() { return m_sharing; }
    // The on-device language model (thread-safe).
    SimLanguageModel& languageModel() { return m_languageModel; }
    // Finder, once a scene started it (`scene::finder`): windows, selection, scripts.
    SimFinder& finder() { return m_finder; }
    // ForkLift, once a test started it: a second file manager that only copies, pastes and moves files.
    SimForkLift& forkLift() { return m_forkLift; }
    // The scriptable players: Music ("com.apple.Music") and Spotify ("com.spotify.client").
    SimPlayer& music() { return m_music; }
    SimPlayer& spotify() { return m_spotify; }
    SimLoginItem& loginItem() { return m_loginItem; }
    // Podcasts ("com.apple.podcasts"): reacts to keys posted to its process.
    SimPodcasts& podcasts() { return m_podcasts; }
    // Terminal ("com.apple.Terminal"): opened with folders through the workspace, a window each.
    SimTerminal& terminal() { return m_terminal; }
    // Notification Center ("com.apple.notificationcenterui"): banners and its list of notifications.
    SimNotificationCenter& notificationCenter() { return m_notificationCenter; }
    // Safari's page, address field and editable region, once a test or scene started it.
    SimSafari& safari() { return m_safari; }
    // Preview ("com.apple.Preview"): opened with files, its markup toolbar shown from its menu.
    SimPreview& preview() { return m_preview; }
    // Calendar ("com.apple.iCal"): imports the calendar files opened with it.
    SimCalendar& calendar() { return m_calendar; }
    // Mounted volumes: their values, device models, ejecting and mount notices.
    SimVolumes& volumes() { return m_volumes; }
    // A text editor whose focused field takes each shape a paste target may have; ⌘V pastes.
    SimEditor& editor() { return m_editor; }
    // The test side of the real file layer: faults, hooks, step counts, case-insensitive folders.
    SimFiles& files() { return m_files; }
    // Power assertions held against idle sleep.
    SimPower& power() { return m_power; }
    // The person at the colour sampler: the next click or Esc.
    SimColorSampler& colorSampler() { return m_colorSampler; }
    // Notes ("com.apple.Notes"): its notes and the one it shows.
    SimNotes& notes() { return m_notes; }
    // Mail ("com.apple.mail"): the selected messages. System Events: the dark-mode script.
    SimMail& mail() { return m_mail; }
    SimSystemEvents& systemEvents() { return m_systemEvents; }

    // This application quits and starts again: privacy grants that wait for a new process apply.
    void relaunch();

private:
    Sim();

    bool m_scripted = false;
    SimEvents m_events;
    SimDialogs m_dialogs;
    SimWorkspace m_workspace;
    Pasteboard m_pasteboard;
    SimPrivacy m_privacy;
    SimHotKeys m_hotKeys;
    SimScreens m_screens;
    SimStatusBar m_statusBar;
    SimAppleScript m_appleScript;
    SimAudio m_audio;
    SimDisplays m_displays;
    SimHID m_hid;
    SimSounds m_sounds;
    SimPointer m_pointer;
    SimWindows m_windows;
    SimMultitouch m_multitouch;
    SimCamera m_camera;
    SimPrefDomains m_prefDomains;
    SimTools m_tools;
    SimDock m_dock;
    SimAX m_ax;
    SimSystemSettings m_systemSettings;
    SimServices m_services;
    SimSharing m_sharing;
    SimLanguageModel m_languageModel;
    SimFinder m_finder;
    SimForkLift m_forkLift;
    SimPlayer m_music{QStringLiteral("com.apple.Music"), QStringLiteral("Music")};
    SimPlayer m_spotify{QStringLiteral("com.spotify.client"), QStringLiteral("Spotify")};
    SimLoginItem m_loginItem;
    SimPodcasts m_podcasts;
    SimTerminal m_terminal;
    SimNotificationCenter m_notificationCenter;
    SimSafari m_safari;
    SimPreview m_preview;
    SimCalendar m_calendar;
    SimVolumes m_volumes;
    SimEditor m_editor;
    SimFiles m_files;
    SimPower m_power;
    SimColorSampler m_colorSampler;
    SimNotes m_notes;
    SimMail m_mail;
    SimSystemEvents m_systemEvents;
};

} // namespace plat
