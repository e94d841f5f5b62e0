// Every page of the main window and the quick panel, in light and dark, at the smallest and a
// large size: no text is cut and nothing lies outside what holds it. New pages are covered as
// soon as their title is in the page table.

#include "app/Pages.h"
#include "audio/MixerKit.h"
#include "audio/MixerRulesView.h"
#include "audio/MixerView.h"
#include "capture/CreativeKit.h"
#include "clipboard/ClipboardStudioView.h"
#include "clipboard/PasteKit.h"
#include "platform/Dialogs.h"
#include "platform/Pasteboard.h"
#include "platform/Paths.h"
#include "platform/Sim.h"
#include "platform/SimulatedMacView.h"
#include "platform/sim/Scenes.h"
#include "platform/sim/apps/SimNotes.h"
#include "setup/PermissionsView.h"
#include "shell/ControlEditor.h"
#include "shell/DashboardView.h"
#include "shell/MainWindowView.h"
#include "shell/QuickPanelView.h"
#include "shell/ShellFixture.h"
#include "shell/WindowLooks.h"
#include "shell/kit/DisclosureGroupView.h"
#include "support/LayoutCheck.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspaceProfilesView.h"
#include "windows/WorkspaceSessionView.h"
#include "windows/WorkspaceSettingsFormView.h"
#include "windows/WorkspaceShortcutsView.h"
#include "workflows/StudioModule.h"

#include <QDir>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

using namespace shelltest;

namespace {

using Mode = plat::Appearance::Mode;

using Look = shelltest::WindowLook;
// Each look supplies a name, a colour mode and a window size. The name also ends up in test names
// and in the file names of the kept images.
const auto& looks = shelltest::windowLooks;

// Long names, so the pages and tiles show how they wrap and shrink.
class Layout : public ShellFixture, public ::testing::WithParamInterface<Look> {
protected:
    // Long names, so the pages and tiles show how they wrap and shrink.
    void pinLongNames()
    {
        // The returned id goes first in the pinned list, so the longest name takes the first place
        // among the built-in tools.
        const QString custom =
            addCustomItem(QStringLiteral("Open the quarterly planning spreadsheet with its attachments in the editor"));
        Pref::set(QStringLiteral("pinned"), QStringList{custom, "finder.cut", "window.isolate", "audio.preview",
                                                        "capture.color", "tools.awake", "key.hyper"});
        testsupport::settle();
    }

    // Runs before each test body. It creates the center that the tests dereference and fixes the
    // colour mode before any widget is built.
    void SetUp() override
    {
        startCenter();
        plat::Appearance::shared().setOverride(GetParam().mode);
    }

    // Checks the page and, when QUORVA_GALLERY_DIR is set, keeps what it looks like, screen by
    // screen down its scroll view, for a look.
    void keepPage(QWidget& window, const QString& what)
    {
        // The check comes before the early return, so the test judges the same things whether or
        // not images are kept.
        expectSound(&window, what);
        const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Needs a page with a scroll area of this object name, as its content height decides how
        // many images are saved.
        auto* scroll = window.findChild<QScrollArea*>(DashboardView::scrollName);
        const int height = scroll->widget()->height();
        // Steps down by one viewport height at a time. Content 1500 high in a viewport of 600
        // gives tops 0, 600 and 1200, so three images; the scroll bar clamps the last to its
        // maximum of 900, and that image overlaps the one before.
        for (int part = 0, top = 0; top < height; ++part, top += scroll->viewport()->height()) {
            scroll->verticalScrollBar()->setValue(top);
            QApplication::processEvents();
            window.grab().save(
                QDir(folder).filePath(QStringLiteral("%1-%2-%3.png").arg(what, GetParam().name).arg(part)));
        }
        // Back to the top, because callers go on using the same window for their next state.
        scroll->verticalScrollBar()->setValue(0);
    }

    // Checks the tree as the user sees it: laid out and painted.
    void expectSound(QWidget* root, const QString& what)
    {
        // The order matters: pending layout events are delivered first, then grab() forces a paint
        // whose image is thrown away. The faults are collected after that, from final geometry and
        // not from widgets still waiting to be placed.
        QApplication::processEvents();
        root->grab();
        // All faults go into one message, and EXPECT lets the test carry on, so one run reports
        // problems on several pages.
        const QStringList faults = testsupport::layoutFaults(root);
        EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
    }
};

TEST_P(Layout, EveryPageOfTheMainWindow)
{
    pinLongNames();
    MainWindowView window(*center);
    // The smallest is the window's own, with its menu bar.
    const QSize size = GetParam().size.expandedTo(window.QWidget::minimumSize());
    // The size above takes the larger value in each dimension, so the minimum can't hold this
    // resize back. QWidget:: is spelled out there because MainWindowView has a minimumSize of its
    // own that hides the inherited one.
    window.resize(size);
    window.show();
    QApplication::processEvents();
    // If the window took another size, the checks below would judge a different look from the one
    // named, so the test stops here.
    ASSERT_EQ(window.size(), size);

    QStringList titles;
    // Titles double as navigation keys. The list joins the pages with rows, the groups and two
    // pages named one by one, so an addition to the first two tables is picked up here without a
    // change.
    for (const Pages::Page& page : Pages::withRows())
        titles << page.title;
    for (Group group : Groups::allCases())
        titles << Groups::title(group);
    titles << Pages::about << Pages::lockedTools;
    // One window serves all the titles, so what a page leaves behind when the next one replaces it
    // is checked too.
    for (const QString& title : titles) {
        center->navigate(title);
        expectSound(&window, title);
    }
    center->navigate(Pages::overview);
    center->setQuery(QStringLiteral("volume"));
    expectSound(&window, QStringLiteral("search for volume"));
    center->setQuery(QStringLiteral("zzzz-nothing"));
    expectSound(&window, QStringLiteral("search without results"));
}

TEST_P(Layout, PermissionScreensTheWelcomeAndTheAccessPrompt)
{
    // Some of every state: missing, off, verified, closed and not installed.
    for (const PermissionKey& key : PermissionKey::all())
        states.insert(key, PermissionState::missing);
    // Written over the blanket value from the loop above, so these lines have to come after it.
    states.insert(PermissionKey::input(), PermissionState::denied);
    states.insert(PermissionKey::screen(), PermissionState::granted);
    states.insert(PermissionKey::automation("com.apple.Notes"), PermissionState::notRunning);
    states.insert(PermissionKey::automation("com.apple.mail"), PermissionState::notInstalled);
    // The center surveys again after the map is filled, and this happens before the window is
    // built, so the first screen already shows the mixed states.
    center->checkAccess(Center::Survey::forced);
    testsupport::settle();
    MainWindowView window(*center);
    window.resize(GetParam().size);
    window.show();
    QApplication::processEvents();
    // A screen redrawn inside another settles as the event loop turns, a level at a time.
    auto look = [&](const QString& what) {
        testsupport::settle();
        expectSound(&window, what);
    };

    center->navigate(Pages::permissions);
    // The rows inside the group are opened first, so that they are laid out and checked as well as
    // the group's heading.
    window.findChild<DisclosureGroupView*>(PermissionsView::othersName)->setExpanded(true);
    look(QStringLiteral("permissions with other requests"));
    center->setConnections(true);
    look(QStringLiteral("app connections"));
    // Takes both screens for each permission in turn: the guided step, then its recovery help. The
    // key's title goes into the message, so a failure names the permission it belongs to.
    for (const PermissionKey& key : PermissionKey::all()) {
        center->beginSetup(key);
        look(QStringLiteral("guided ") + key.title());
        center->setAccessHelp(true);
        look(QStringLiteral("recovery ") + key.title());
    }
    center->closeSetup();
    // With no key given, setup covers the whole plan rather than one permission. The setup for the
    // last key of the loop is closed first.
    center->beginSetup(std::nullopt);
    look(QStringLiteral("guided plan"));

    center->navigate(Pages::overview);
    // The stored mark is removed before the call below, so that the welcome counts as not yet
    // seen. The guided and recovery screens are then checked again, this time reached from the
    // welcome.
    Pref::defaults().remove(QStringLiteral("permissions.guidedSetupSeen"));
    center->showWelcomeIfNeeded();
    look(QStringLiteral("welcome"));
    center->beginSetup(std::nullopt);
    look(QStringLiteral("welcome guided"));
    center->setAccessHelp(true);
    look(QStringLiteral("welcome recovery"));

    center->navigate(Pages::overview);
    // Changing a setting whose permission isn't granted brings up the access prompt. The feature's
    // id must exist, as the returned pointer is dereferenced directly.
    center->change(*center->feature(QStringLiteral("pointer.middle")), QStringLiteral("3 fingers"));
    testsupport::settle();
    look(QStringLiteral("access prompt"));
    center->setAccessHelp(true);
    look(QStringLiteral("access prompt recovery"));
    // The first prompt is dismissed before the Notes action asks for its own. Automation of Notes
    // was set to notRunning above, which leads to the prompt for an app.
    center->dismissAccess();
    center->perform(QStringLiteral("apple.notes"));
    testsupport::settle();
    center->setAccessHelp(true);
    look(QStringLiteral("access prompt for an app"));
}

TEST_P(Layout, QuickPanelWithLongNamesPinned)
{
    pinLongNames();
    // The panel's own widths: the widest it gets (two columns), and a narrow screen's (one).
    for (int width : {376, 320}) {
        // Editor, panel and view are made anew for each width, so no editing or mixing state
        // carries over. The panel holds plain pointers to the center and the editor; declared in
        // this order, the view is destroyed first and the editor last.
        ControlEditor editor;
        QuickPanel panel;
        panel.model = center.get();
        panel.editor = &editor;
        panel.activeApp = QStringLiteral("Safari");
        panel.panelWidth = width;
        panel.visibleHeight = GetParam().size.height() - 40;
        QuickPanelView view(panel);
        view.resize(panel.popoverSize());
        view.show();
        QApplication::processEvents();
        // A top-level widget grows when its layout needs more than it was given, so an unchanged
        // size after showing proves that the content fits.
        EXPECT_EQ(view.size(), panel.popoverSize()) << "nothing in the panel asks for more room";
        expectSound(&view, QStringLiteral("quick panel %1 wide").arg(width));
        editor.startEditing();
        expectSound(&view, QStringLiteral("control library %1 wide").arg(width));
        // Editing ends before mixing starts, so the levels are checked on their own and not
        // together with the control library.
        editor.finishEditing();
        editor.setMixing(true);
        expectSound(&view, QStringLiteral("application levels %1 wide").arg(width));
    }
}

TEST_P(Layout, ApplicationLevelsWithEveryKindOfRow)
{
    auto& sim = plat::Sim::instance();
    // Granted before the apps start playing and the mixer reads them, so that there are rows to
    // lay out.
    sim.privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    sim.audio().add({0, "LongOutput", "Studio Display Speakers with a very long name from the vendor", true, 0.4f});
    for (const auto& [id, name] : {std::pair{"com.apple.Music", "Music"}, std::pair{"com.spotify.client", "Spotify"},
                                   std::pair{"com.example.Long", "An application with a remarkably long name"}})
        sim.audio().play(sim.workspace().launch(id, name));
    MixerKit& mixer = center->studio().workspace.mixer;
    // Called directly, so the mixer knows the three playing apps before any panel is built,
    // without waiting for its own refresh.
    mixer.updateClients();
    mixer.setIssue(QStringLiteral("Couldn’t read the volume from Music. Check Automation in Permissions."));
    for (int width : {376, 320}) {
        ControlEditor editor;
        // Set before the view exists, so the panel opens straight into the levels; the test above
        // switches to them in a view already shown.
        editor.setMixing(true);
        QuickPanel panel;
        panel.model = center.get();
        panel.editor = &editor;
        panel.panelWidth = width;
        panel.visibleHeight = GetParam().size.height() - 40;
        QuickPanelView view(panel);
        view.resize(panel.popoverSize());
        view.show();
        testsupport::settle();
        expectSound(&view, QStringLiteral("application levels with rows %1 wide").arg(width));
    }
}

TEST_P(Layout, AudioMixerWithAppsPlaying)
{
    auto& sim = plat::Sim::instance();
    sim.privacy().grant(plat::SimPrivacy::Service::systemAudioRecording);
    // The handle is kept because the second half of the test changes this device and makes it the
    // default output.
    const auto display =
        sim.audio().add({0, "LongOutput", "Studio Display Speakers with a very long name from the vendor", true, 0.4f});
    for (const auto& [id, name] : {std::pair{"com.apple.Music", "Music"}, std::pair{"com.apple.Safari", "Safari"},
                                   std::pair{"com.example.Long", "An application with a remarkably long name"},
                                   std::pair{"com.example.Podcasts", "Podcasts"}})
        sim.audio().play(sim.workspace().launch(id, name));
    MixerKit& mixer = center->studio().workspace.mixer;
    mixer.setRules({{"BuiltInSpeakerDevice", OutputRule{"MacBook Pro Speakers", 70, 40}}});
    // No output with this id is added to the simulation here, so the page has to show a preferred
    // device that isn't connected.
    mixer.setPreferred(QStringLiteral("UnpluggedDock"));
    MainWindowView window(*center);
    window.resize(GetParam().size);
    window.show();
    center->navigate(Pages::audioMixer);
    testsupport::settle();
    // The clients are read after settling, once the mixer has seen the launched apps. Muting one
    // of them puts a muted row beside audible ones.
    for (const MixerClient& client : mixer.clients())
        if (client.id == QLatin1String("com.example.Podcasts"))
            mixer.toggleAppMute(client);
    // Moves the simulated clock past the mixer's delayed mute check without real waiting. The long
    // issue is set afterwards, so it is the message left on the page.
    plat::Clock::advance(MixerKit::muteCheckDelay);
    mixer.setIssue(QStringLiteral("Couldn’t select Studio Display Speakers with a very long name from the vendor."));
    auto* page = window.findChild<MixerView*>();
    ASSERT_NE(page, nullptr);
    page->rules()->group()->setExpanded(true);
    testsupport::settle();
    auto keep = [&](const QString& what) { keepPage(window, QStringLiteral("mixer-") + what); };
    keep(QStringLiteral("apps"));

    // An application in focus without a stream of its own, and an output without volume control.
    mixer.focus(sim.workspace().launch("com.example.Quiet", "Quiet Recorder"));
    // The volume control is taken away before the device becomes the default, so the switch
    // already meets an output without one.
    sim.audio().device(display)->volumeSettable = false;
    sim.audio().setDefaultOutput(display);
    testsupport::settle();
    // Advances by one refresh interval so that the mixer's periodic update comes due, then settles
    // again to let the page follow it.
    plat::Clock::advance(MixerKit::refreshInterval);
    testsupport::settle();
    keep(QStringLiteral("focused"));
}

TEST_P(Layout, WorkspaceProfilesConfiguredAndFresh)
{
    WorkspaceKit& kit = center->studio().workspace;
    WorkspacePreset full = WorkspacePreset::make();
    full.name = QStringLiteral("Quarterly planning with the design review and the long spreadsheet");
    for (const auto& [id, name, zone, screen] :
         {std::tuple{"com.apple.Safari", "Safari", WorkspaceZone::left, ""},
          std::tuple{"com.example.Long", "An application with a remarkably long name from its vendor",
                     WorkspaceZone::bottomRight, "UNPLUGGED-DISPLAY"},
          std::tuple{"com.apple.Notes", "Notes", WorkspaceZone::untouched, ""}}) {
        // The three apps differ on purpose: one in the left zone, one with a long name whose
        // screen isn't connected, and one whose window is left untouched.
        WorkspaceApp app;
        app.id = id;
        app.name = name;
        app.position = zone;
        app.screen = screen;
        full.apps.push_back(app);
    }
    // Fixed sample paths, so that the renders compare pixel for pixel from run to run.
    full.folders = {QUrl::fromLocalFile("/Users/user/Projects/A folder with a rather long name/and a deeper folder "
                                        "inside it"),
                    QUrl::fromLocalFile("/Users/user/Projects/Site")};
    full.output = QStringLiteral("UnpluggedDock");
    full.outputName = QStringLiteral("Dock speakers with a long name");
    full.adjustVolume = true;
    full.awake = true;
    full.enter = QStringLiteral("Focus on deep work");
    full.leave = QStringLiteral("Focus off");
    // Keeps just what make() fills in, for the page of a profile nobody has set up yet.
    WorkspacePreset fresh = WorkspacePreset::make();
    // The list goes in before the selection, because setSelected names a preset by its id.
    kit.setPresets({full, fresh});
    kit.setSelected(full.id);
    kit.report(QStringLiteral("Remembered 1 of 3 front windows. Open each app in a resizable window before capturing."),
               true);
    MainWindowView window(*center);
    window.resize(GetParam().size);
    window.show();
    center->navigate(Pages::workspaceProfiles);
    testsupport::settle();
    auto* page = window.findChild<WorkspaceProfilesView*>();
    ASSERT_NE(page, nullptr);
    // Both groups are opened before the check, as their contents hold further long texts.
    page->form()->session()->group()->setExpanded(true);
    page->form()->shortcuts()->group()->setExpanded(true);
    testsupport::settle();
    auto keep = [&](const QString& what) { keepPage(window, QStringLiteral("workspace-") + what); };
    keep(QStringLiteral("configured"));
    // The same window switches from the full profile to the fresh one, so rows left over from the
    // first would show up here.
    kit.setSelected(fresh.id);
    testsupport::settle();
    keep(QStringLiteral("fresh"));
}

TEST_P(Layout, ClipboardStudioOnEveryTab)
{
    auto& sim = plat::Sim::instance();
    states.insert(PermissionKey::accessibility(), PermissionState::granted);
    center->checkAccess(Center::Survey::forced);
    // A fixed wall clock keeps the times on the page the same from run to run.
    plat::Clock::setWall(QDateTime(QDate(2026, 3, 18), QTime(9, 41, 5)));
    const auto app =
        sim.workspace().launch("com.example.Long", "An Application With A Remarkably Long Name From Its Vendor");
    // Bringing the other app forward and then this one leaves the long-named app as the last one
    // used before ours, so its name can appear in the paste buttons.
    sim.workspace().bringToFront(app);
    sim.workspace().bringToFront(plat::Workspace::shared().current());
    PasteKit& kit = center->studio().creative.clipboard;
    QStringList queue;
    // Fills the queue to its limit. The remainder picks items 1, 4, 7 and so on for the long
    // paragraph and leaves the others short, so both kinds of row stand side by side.
    for (int i = 1; i <= PasteKit::maxQueueItems; ++i)
        queue << (i % 3 == 1 ? QStringLiteral("A queued paragraph %1 that is much longer than the row it is listed in, "
                                              "so that it is cut at the end of its one line")
                                   .arg(i)
                             : QStringLiteral("Item %1").arg(i));
    kit.setQueue(queue);
    kit.setFullQueue(true);
    kit.setLastSent(QStringLiteral("The last item sent"));
    kit.setQueueDraft(QStringLiteral("First line of the draft\nSecond line"));
    for (int i = 0; i < 3; ++i) {
        kit.setName(QStringLiteral("A snippet with a rather long title for the weekly planning meeting %1").arg(i));
        kit.setText(QStringLiteral("Hi {name}, here are the notes from {date}. ").repeated(8));
        kit.save();
    }
    // Typed after the last save, so it stays in the field as a draft and doesn't become a fourth
    // snippet.
    kit.setName(QStringLiteral("A name typed for the next snippet that is longer than its field"));
    // The journal is switched on before the copies below, so that loading them leaves entries for
    // the history tab. The clock moves on after each copy, which gives the entries different
    // times.
    kit.setJournal(true);
    for (int i = 0; i < 3; ++i) {
        plat::Pasteboard::general().copyFromAnotherApp(
            {{{plat::Pasteboard::textType, QStringLiteral("Imported words number %1").arg(i).toUtf8()}}});
        kit.load();
        plat::Clock::advance(61);
    }
    // A replacement to undo, and a status too long for its two lines.
    kit.setTab(PasteKit::transformTab);
    kit.setTransform(PasteTransform::clean);
    kit.setText(QStringLiteral("  Quarterly figures for the northern region, final revision  \n").repeated(6));
    kit.replaceOriginal();
    // Set after the replacement, so the long text stands in place of whatever status the
    // replacement reported.
    kit.setStatus(QStringLiteral("Replaced the original. Undo is available until you edit it. ").repeated(4));

    MainWindowView window(*center);
    window.resize(GetParam().size);
    window.show();
    center->navigate(Pages::clipboardStudio);
    testsupport::settle();
    ASSERT_NE(window.findChild<ClipboardStudioView*>(), nullptr);
    for (const QString& tab :
         {PasteKit::transformTab, PasteKit::queueTab, PasteKit::snippetsTab, PasteKit::historyTab}) {
        kit.setTab(tab);
        testsupport::settle();
        keepPage(window, QStringLiteral("clipboard-") + tab.toLower());
    }
    // A preview longer than the box, under its note.
    kit.setTab(PasteKit::transformTab);
    kit.setTransform(PasteTransform::upper);
    testsupport::settle();
    keepPage(window, QStringLiteral("clipboard-preview"));
    // Without Accessibility both paste buttons carry the lock before their cut titles.
    states.insert(PermissionKey::accessibility(), PermissionState::missing);
    // Changing the map isn't enough by itself; the center has to survey again for the missing
    // permission to reach the page.
    center->checkAccess(Center::Survey::forced);
    kit.setTab(PasteKit::queueTab);
    testsupport::settle();
    keepPage(window, QStringLiteral("clipboard-locked"));
}

// The alerts the app shows, from a plain message to one with every accessory, and the simulated
// Mac's privacy prompt: each a card of its own, whatever its texts.
TEST_P(Layout, Alerts)
{
    plat::Alert plain;
    plain.messageText = QStringLiteral("Some steps need attention");
    plain.informativeText = QStringLiteral("Safari couldn’t use the requested frame. Its window is in full screen.  "
                                           "Saved output is disconnected.");
    plat::Alert choice;
    choice.messageText = QStringLiteral("Quit and reopen Quorvantelis?");
    choice.informativeText = QStringLiteral("Save any work first. Temporary items and unsaved edits will be cleared. "
                                            "Quorvantelis will check access again when it opens.");
    // The string beside Cancel is the Escape character.
    choice.buttons = {{QStringLiteral("Quit & Reopen")}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    plat::Alert field;
    field.messageText = QStringLiteral("New text file");
    field.informativeText = QStringLiteral("Choose a name in the current Finder window.");
    field.field = plat::AlertField{QStringLiteral("untitled.txt")};
    field.buttons = {{QStringLiteral("Create")}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    plat::Alert accessories;
    accessories.messageText = QStringLiteral("Export the settings of a remarkably long named workspace profile");
    accessories.popUp = plat::AlertPopUp{{QStringLiteral("Everything"), QStringLiteral("Only the shortcuts")}};
    // The first box is given a state of its own, while the second relies on the default, so both
    // ways of filling it in are used.
    accessories.checkboxes = {{QStringLiteral("Include the saved workflows"), true},
                              {QStringLiteral("Include the shortcuts of every tool")}};
    accessories.buttons = {{QStringLiteral("Export")}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    plat::Alert prompt;
    prompt.messageText = QStringLiteral("“Quorvantelis” would like to record this computer’s screen and audio.");
    prompt.informativeText = QStringLiteral("This is the simulated Mac’s privacy prompt.");
    prompt.systemPrompt = true;
    prompt.buttons = {{QStringLiteral("Allow")}, {QStringLiteral("Don’t Allow"), QStringLiteral("\x1b")}};

    const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    for (const auto& [name, alert] : {std::pair{"plain", plain}, std::pair{"choice", choice}, std::pair{"field", field},
                                      std::pair{"accessories", accessories}, std::pair{"privacy-prompt", prompt}}) {
        // The test owns the box, which is destroyed at the end of each round. It is shown and not
        // executed, so no modal loop waits for an answer.
        const std::unique_ptr<QMessageBox> box(plat::Dialogs::makeAlert(alert));
        box->show();
        expectSound(box.get(), QStringLiteral("alert ") + QString::fromLatin1(name));
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            box->grab().save(QDir(folder).filePath(QStringLiteral("alert-%1-%2.png").arg(name, GetParam().name)));
        }
    }
}

// The Simulated Mac window over the seeded scene: Finder on a folder, Safari, Notes, the Dock.
TEST_P(Layout, SimulatedMacWindow)
{
    auto& sim = plat::Sim::instance();
    // The scene is set up before the view is created, so its first frame already holds the
    // windows.
    plat::scene::finder().openWindow(plat::Paths::home());
    sim.safari().start();
    sim.workspace().launch(plat::SimNotes::bundleId, plat::SimNotes::name);
    plat::SimulatedMacView view;
    // The window's own smallest size, and a large one.
    view.resize(GetParam().size == MainWindowView::minimumSize ? view.minimumSize() : GetParam().size);
    view.show();
    view.refresh();
    expectSound(&view, QStringLiteral("simulated Mac"));
    const QRectF shown = view.displayRect();
    EXPECT_TRUE(QRectF(view.rect()).contains(shown)) << "the whole display shows";
    const QImage frame = view.grab().toImage();
    // The display fills the middle of the view and pixel (0, 0) lies in its corner. Were nothing
    // drawn, both would have the same background colour.
    EXPECT_NE(frame.pixelColor(shown.center().toPoint()), frame.pixelColor(0, 0)) << "the display is drawn";
    const QString folder = qEnvironmentVariable("QUORVA_GALLERY_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        frame.save(QDir(folder).filePath(QStringLiteral("simulated-mac-%1.png").arg(GetParam().name)));
    }
}

// Runs the whole set of layout tests once for each look, with the look's name as suffix, so names
// in the table must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Looks, Layout, ::testing::ValuesIn(looks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
