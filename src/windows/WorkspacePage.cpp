/*
 * Turns the chosen workspace profile into the titles, menus and picker rows of its page, and
 * carries the user's edits back to the kit. Each query starts from read(), which looks the profile
 * up by the id in `taken`. An edit changes the copy that read() returns and passes it to write(),
 * which swaps it into the kit's list. Menu actions capture the page or the kit pointer by value
 * and do their lookup when chosen, not when the menu is built. The kit is held as a plain pointer,
 * so it has to outlive the page and its menus.
 */
#include "windows/WorkspacePage.h"

#include "app/Center.h"
#include "app/FileActionError.h"
#include "audio/MixerKit.h"
#include "finder/QVFiles.h"
#include "platform/Workspace.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspaceZone.h"

#include <algorithm>

namespace {

QString percent(int level)
{
    return QString::number(level) + QLatin1Char('%');
}

} // namespace

// The kit comes in by reference but is kept as a pointer, so that the page can be copied into menu
// actions.
WorkspacePage WorkspacePage::drawn(WorkspaceKit& kit, Center* center)
{
    return {&kit, center, kit.choice()};
}

// Returns a copy, so changing the result alters nothing in the kit until it goes through write().
WorkspacePreset WorkspacePage::read() const
{
    const auto& presets = kit->presets();
    const auto found =
        std::find_if(presets.begin(), presets.end(), [&](const WorkspacePreset& p) { return p.id == taken.id; });
    return found != presets.end() ? *found : taken;
}

void WorkspacePage::write(const WorkspacePreset& preset) const
{
    const auto& presets = kit->presets();
    const auto found =
        std::find_if(presets.begin(), presets.end(), [&](const WorkspacePreset& p) { return p.id == taken.id; });
    if (found == presets.end())
        return; // the profile went while its form was open
    // `found` points into the kit's list, not into this copy, so its offset is used to reach the
    // same place in the copy.
    std::vector<WorkspacePreset> list = presets;
    list[size_t(found - presets.begin())] = preset;
    kit->setPresets(std::move(list));
}

// A running session comes first: it is a state of the kit, not of this profile, so even an empty
// profile reports `active` while a session runs.
WorkspacePage::Launch WorkspacePage::launch() const
{
    if (kit->active())
        return Launch::active;
    return read().configured() ? Launch::configured : Launch::unconfigured;
}

QString WorkspacePage::launchTitle() const
{
    switch (launch()) {
    case Launch::active:
        // launch() has just found that active() holds a value, so there is something to
        // dereference here.
        return *kit->active();
    case Launch::configured:
        return read().displayName();
    case Launch::unconfigured:
        break;
    }
    return buildTitle;
}

QString WorkspacePage::launchSubtitle() const
{
    // This doesn't look at the active state, so during a session the subtitle still describes the
    // profile.
    const WorkspacePreset preset = read();
    return preset.configured() ? preset.startSummary() : buildSubtitle;
}

bool WorkspacePage::pinned() const
{
    return Center::pinnedIds().contains(read().toolId());
}

void WorkspacePage::togglePin() const
{
    // The page may be drawn without a Center; pinning and assigning a shortcut then do nothing.
    if (center)
        center->pin(read().toolId());
}

void WorkspacePage::assignShortcut() const
{
    if (center)
        center->listen(read().toolId());
}

void WorkspacePage::start() const
{
    kit->apply(read());
}

plat::MenuModel WorkspacePage::launchMenu() const
{
    plat::MenuModel menu;
    // The actions can run after this call has returned, so they hold their own copy of the page
    // rather than `this`.
    const WorkspacePage page = *this;
    WorkspaceKit* workspace = kit;
    const Launch state = launch();
    // While a session runs, restoring it is the one entry offered.
    if (state == Launch::active) {
        menu.add(plat::MenuItem::make(QStringLiteral("Restore workspace"), [workspace] { workspace->restore(); }));
        return menu;
    }
    // An unconfigured profile has nothing to start, so it goes straight to the entries for adding
    // and duplicating.
    if (state == Launch::configured) {
        menu.add(plat::MenuItem::make(QStringLiteral("Start ") + read().displayName(), [page] { page.start(); }));
        // The wording is fixed from the pin state at the moment the menu is built.
        menu.add(
            plat::MenuItem::make(pinned() ? QStringLiteral("Unpin from menu bar") : QStringLiteral("Pin to menu bar"),
                                 [page] { page.togglePin(); }));
        menu.add(plat::MenuItem::make(QStringLiteral("Assign shortcut…"), [page] { page.assignShortcut(); }));
        menu.addSeparator();
    }
    // The entries are copied one by one so that they sit at the top level of this menu and not in
    // a submenu.
    const plat::MenuModel adding = addMenu();
    for (const plat::MenuItem& item : adding.items())
        menu.add(item);
    menu.add(plat::MenuItem::make(QStringLiteral("Duplicate profile"),
                                  [workspace] { workspace->create(WorkspaceKit::Source::copy); }));
    return menu;
}

plat::MenuModel WorkspacePage::addMenu() const
{
    plat::MenuModel menu;
    WorkspaceKit* workspace = kit;
    menu.add(plat::MenuItem::make(addApps, [workspace] { workspace->choose(WorkspaceKit::Adding::apps); }));
    menu.add(plat::MenuItem::make(addFolders, [workspace] { workspace->choose(WorkspaceKit::Adding::folders); }));
    return menu;
}

plat::MenuModel WorkspacePage::optionsMenu() const
{
    plat::MenuModel menu;
    WorkspaceKit* workspace = kit;
    menu.add(plat::MenuItem::make(QStringLiteral("Duplicate"),
                                  [workspace] { workspace->create(WorkspaceKit::Source::copy); }));
    menu.addSeparator();
    // The flag is set through the item that add() returns, because the temporary passed in is no
    // longer at hand.
    menu.add(plat::MenuItem::make(QStringLiteral("Remove profile"), [workspace] { workspace->remove(); })).destructive =
        true;
    return menu;
}

std::vector<WorkspacePage::Choice> WorkspacePage::profileChoices() const
{
    std::vector<Choice> choices;
    // The id is written without braces, the same form in which WorkspaceProfilesView::refreshBar
    // searches for the selected row.
    for (const WorkspacePreset& preset : kit->presets())
        choices.emplace_back(preset.displayName(), preset.id.toString(QUuid::WithoutBraces));
    return choices;
}

// An empty value stands for the primary display. A stored display that is absent still gets a row,
// so the picker can show the current value: with displays A and C and a stored B, the rows are
// primary, A, C and "Disconnected" carrying B.
std::vector<WorkspacePage::Choice> WorkspacePage::displayChoices(const WorkspaceApp& app)
{
    std::vector<Choice> choices{{primaryDisplay, QString()}};
    bool connected = false;
    for (const WorkspaceKit::Display& display : WorkspaceKit::displays()) {
        choices.emplace_back(display.name, display.id);
        connected = connected || display.id == app.screen;
    }
    if (!app.screen.isEmpty() && !connected)
        choices.emplace_back(disconnected, app.screen);
    return choices;
}

std::vector<WorkspaceZone> WorkspacePage::zones(const WorkspaceApp& app)
{
    std::vector<WorkspaceZone> zones;
    // The zones keep the order of WorkspaceZones::all; the `saved` zone is left out when there is
    // no frame to go back to.
    for (const WorkspaceZone zone : WorkspaceZones::all)
        if (zone != WorkspaceZone::saved || app.frame)
            zones.push_back(zone);
    return zones;
}

std::vector<WorkspacePage::Choice> WorkspacePage::outputChoices(const WorkspacePreset& preset, const MixerKit& mixer)
{
    std::vector<Choice> choices{{keepOutput, QString()}};
    bool connected = false;
    for (const MixerOutput& device : mixer.devices()) {
        choices.emplace_back(device.name, device.id);
        connected = connected || device.id == preset.output;
    }
    // The mixer doesn't list an absent device, so its label comes from the name stored with the
    // profile: a stored "Desk" reads "Desk · Disconnected".
    if (!preset.output.isEmpty() && !connected)
        choices.emplace_back(preset.outputName + QStringLiteral(" · ") + disconnected, preset.output);
    return choices;
}

// Stores the id first, then reads the profile again before adding the name, so the second write
// builds on what is stored after the first and not on an older copy. If the profile is gone, both
// writes are dropped.
void WorkspacePage::setOutput(const QString& uid, const MixerKit& mixer) const
{
    WorkspacePreset preset = read();
    preset.output = uid;
    write(preset);
    const auto& devices = mixer.devices();
    const auto found =
        std::find_if(devices.begin(), devices.end(), [&](const MixerOutput& device) { return device.id == uid; });
    preset = read();
    preset.outputName = found == devices.end() ? QString() : found->name;
    write(preset);
}

// Gives three parts in a fixed order, with a default wording for each setting that is off. No
// output, a volume of 30 and no keep-awake give "Current output  ·  Volume 30%  ·  Normal sleep".
QString WorkspacePage::sessionSummary(const WorkspacePreset& preset)
{
    return QStringList{preset.output.isEmpty() ? QStringLiteral("Current output") : preset.outputName,
                       preset.adjustVolume ? QStringLiteral("Volume ") + percent(preset.level)
                                           : QStringLiteral("Current volume"),
                       preset.awake ? QStringLiteral("Keep awake") : QStringLiteral("Normal sleep")}
        .join(separator);
}

QString WorkspacePage::shortcutSummary(const WorkspacePreset& preset)
{
    QStringList names;
    // The start shortcut comes before the end one, and an empty name is skipped so that a single
    // name stands without a separator.
    for (const QString& name : {preset.enter, preset.leave})
        if (!name.isEmpty())
            names << name;
    return names.isEmpty() ? QStringLiteral("Run a named shortcut when this workspace starts or ends.")
                           : names.join(separator);
}

void WorkspacePage::setApp(const QString& id, const WorkspaceApp& app) const
{
    WorkspacePreset preset = read();
    const auto found =
        std::find_if(preset.apps.begin(), preset.apps.end(), [&](const WorkspaceApp& a) { return a.id == id; });
    // With no such app, nothing is written and the stored list stays as it is.
    if (found == preset.apps.end())
        return;
    *found = app;
    write(preset);
}

void WorkspacePage::removeApp(const QString& id) const
{
    WorkspacePreset preset = read();
    // The profile is written back even when no app matched.
    std::erase_if(preset.apps, [&](const WorkspaceApp& app) { return app.id == id; });
    write(preset);
}

bool WorkspacePage::canMove(const QString& id, Move move) const
{
    // Binding the reference to a member of the returned temporary keeps the whole temporary alive
    // until the end of the method.
    const auto& apps = read().apps;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const WorkspaceApp& app) { return app.id == id; });
    if (found == apps.end())
        return false;
    const auto index = size_t(found - apps.begin());
    // With three apps, index 0 can't move earlier and index 2 can't move later, since 2 + 1 < 3 is
    // false.
    return move == Move::earlier ? index > 0 : index + 1 < apps.size();
}

// The canMove() check ensures that both the app and its neighbour exist, so the swap below stays
// inside the list. Moving c earlier in a, b, c gives a, c, b.
void WorkspacePage::moveApp(const QString& id, Move move) const
{
    if (!canMove(id, move))
        return;
    WorkspacePreset preset = read();
    const auto found =
        std::find_if(preset.apps.begin(), preset.apps.end(), [&](const WorkspaceApp& app) { return app.id == id; });
    std::iter_swap(found, move == Move::earlier ? found - 1 : found + 1);
    write(preset);
}

plat::MenuModel WorkspacePage::appMenu(const WorkspaceApp& app) const
{
    plat::MenuModel menu;
    const WorkspacePage page = *this;
    WorkspaceKit* workspace = kit;
    // The actions keep the id and not the app, so they work on the app as stored when the entry is
    // chosen.
    const QString id = app.id;
    menu.add(plat::MenuItem::make(QStringLiteral("Remember this window"), [workspace, id] { workspace->capture(id); }));
    auto positions = std::make_shared<plat::MenuModel>(QStringLiteral("Position"));
    for (const WorkspaceZone zone : zones(app))
        positions->add(plat::MenuItem::make(WorkspaceZones::rawValue(zone), [page, id, zone] {
            // The app is read again and only its position is changed, so other edits made since
            // the menu was built are kept. The loop stops at the first match, the same app that
            // setApp() replaces.
            WorkspacePreset preset = page.read();
            for (WorkspaceApp& each : preset.apps)
                if (each.id == id) {
                    each.position = zone;
                    page.setApp(id, each);
                    return;
                }
        }));
    plat::MenuItem position = plat::MenuItem::make(QStringLiteral("Position"));
    position.submenu = positions;
    menu.add(position);
    // The first app gets no "Open earlier" and the last no "Open later"; a single app gets
    // neither.
    if (canMove(id, Move::earlier))
        menu.add(plat::MenuItem::make(QStringLiteral("Open earlier"), [page, id] { page.moveApp(id, Move::earlier); }));
    if (canMove(id, Move::later))
        menu.add(plat::MenuItem::make(QStringLiteral("Open later"), [page, id] { page.moveApp(id, Move::later); }));
    menu.addSeparator();
    menu.add(plat::MenuItem::make(QStringLiteral("Remove from workspace"), [page, id] { page.removeApp(id); }));
    return menu;
}

void WorkspacePage::removeFolder(const QUrl& folder) const
{
    WorkspacePreset preset = read();
    std::erase(preset.folders, folder);
    write(preset);
}

void WorkspacePage::openFolder(const QUrl& folder) const
{
    // The URL that QVFiles::directory returns is the one opened, not the one passed in. A
    // FileActionError becomes a warning on the page, and nothing is opened.
    QUrl checked;
    try {
        checked = QVFiles::directory(folder);
    } catch (const FileActionError&) {
        kit->report(folderUnavailable, true);
        return;
    }
    plat::Workspace::shared().openURL(checked);
}

plat::MenuModel WorkspacePage::folderMenu(const QUrl& folder) const
{
    plat::MenuModel menu;
    const WorkspacePage page = *this;
    menu.add(plat::MenuItem::make(QStringLiteral("Open in Finder"), [page, folder] { page.openFolder(folder); }));
    menu.add(
        plat::MenuItem::make(QStringLiteral("Remove from workspace"), [page, folder] { page.removeFolder(folder); }));
    return menu;
}

void WorkspacePage::openShortcuts()
{
    const QString path = plat::Workspace::shared().urlForApplication(shortcutsApp);
    // An empty path means that no such application was found, and the call ends without a message.
    if (path.isEmpty())
        return;
    plat::Workspace::shared().openApplication(path, nullptr);
}
