/*
 * Routes studio tool ids to the components that carry them out and joins those components through
 * the closures in `ports`. The constructor fills the ports that lead to components, and start()
 * adds those that lead back here and hands them to the shelf and the review. run() goes through
 * open(), which checks the files before it branches on the id. Stored workflows go on to
 * prepare(), which loads one into the workshop step by step and stops at the first refusal.
 */
#include "workflows/StudioModule.h"

#include "app/Center.h"
#include "app/FileActionError.h"
#include "finder/FinderFamilies.h"
#include "finder/FinderModule.h"
#include "finder/QVFiles.h"
#include "input/BindingCenter.h"
#include "platform/Dialogs.h"
#include "windows/WindowModule.h"
#include "workflows/StudioKeys.h"

#include <typeinfo>

namespace {

const QString workflowsPage = QStringLiteral("Workflows");
const QString contextPage = QStringLiteral("Context Actions");
const QString studioPage = QStringLiteral("Screenshot Studio");
const QString reviewPage = QStringLiteral("Media Review");
const QString profilesPage = QStringLiteral("Workspace Profiles");
const QString mixerPage = QStringLiteral("Audio Mixer");
const QString clipboardPage = QStringLiteral("Clipboard Studio");

// Invoking an empty std::function throws, so an unset port is skipped here. The result is dropped:
// ports whose answer decides something, such as `select` or `attach`, are tested and invoked
// directly instead.
template <class F, class... A> void call(const F& port, A&&... arguments)
{
    if (port)
        port(std::forward<A>(arguments)...);
}

} // namespace

// These closures hold a bare `this`, so none of them may be called once the module is gone.
StudioModule::StudioModule()
{
    // The components that are built fill the ports the hub calls.
    ports.paste = [this](bool next) { creative.clipboard.paste(next); };
    ports.capture = [this] { creative.capture(); };
    ports.scrollCapture = [this] { creative.scrollCapture(); };
    ports.openImage = [this](const QUrl& file) { creative.openImage(file, false); };
    ports.shelfIngest = [this](const QList<QUrl>& files) { shelf.ingest(files, {}); };
    ports.shelfStop = [this] { shelf.stop(); };
    ports.shelfShowPanel = [this] { shelf.showPanel(); };
    ports.reviewOpen = [this](const QList<QUrl>& files) { review.open(files); };
    ports.workshopStart = [this] { workshop.start(); };
    ports.workshopStop = [this] { workshop.stop(); };
    ports.workshopBusy = [this] { return workshop.busy(); };
    ports.select = [this](const Recipe& recipe) { return workshop.select(recipe); };
    ports.attach = [this](const QList<QUrl>& files) { return workshop.attach(files); };
    ports.choose = [this] { workshop.choose(); };
    ports.hasInput = [this] { return !workshop.input().isEmpty(); };
    ports.preview = [this] { workshop.preview(); };
    ports.presentCurrent = [this](const std::optional<plat::RunningApp>& app) { presentCurrent(app); };
    ports.selectedText = [this](const std::optional<plat::RunningApp>& app) { selectedText(app); };
    ports.presentFiles = [this](const QList<QUrl>& files) { presentFiles(files); };
    ports.emptyFinderMenu = [this](const QUrl& folder) { return emptyFinderMenu(folder); };
    ports.addTextActions = [this](plat::MenuModel& menu, const QString& text) { addTextActions(menu, text); };
    ports.pop = [this](const plat::MenuModel& menu) { pop(menu); };
}

// Builds the list anew on each call: the fixed catalogue, then the profile actions, then one entry
// per stored workflow. The access of the layout entry depends on the workspace chosen at that
// moment, so it is filled in here.
std::vector<Feature> StudioModule::features() const
{
    std::vector<Feature> entries = catalogue();
    for (Feature& entry : entries)
        if (entry.id == StudioKeys::layout)
            entry.access = workspace.choice().needsLayout();
    for (Feature& action : workspace.profileActions())
        entries.push_back(std::move(action));
    for (const Recipe& recipe : workshop.recipes())
        entries.push_back(recipeEntry(recipe));
    return entries;
}

// The callbacks are set before the workshop starts, so a change reported during its start already
// reaches them. They hold a QPointer and do nothing once the module is destroyed.
void StudioModule::start()
{
    QPointer<StudioModule> self = this;
    workshop.onRecipeRemoved = [self](const QString& toolId) {
        if (!self || !self->center)
            return;
        // With the workflow gone, open() finds no match for its id, so a saved shortcut or a pin
        // would lead nowhere. Both are looked up first, and an id that has neither is left alone.
        Center& center = *self->center;
        if (center.bindings().saved().contains(toolId))
            center.bindings().assign(std::nullopt, toolId);
        if (Center::pinnedIds().contains(toolId))
            center.pin(toolId);
    };
    workshop.onLibraryChanged = [self] {
        if (self && self->center)
            self->center->refreshCatalogue();
    };
    ports.reviewPreparePicks = [self](const QList<QUrl>& picks) {
        if (self)
            self->prepare(self->picksRecipe(), picks);
    };
    // Going through open() gives these files the file check and the busy test, and adds them to
    // the workflow being edited without selecting another.
    ports.shelfPrepare = [self](const QList<QUrl>& files) {
        if (self)
            self->open(StudioKeys::workflow, files);
    };
    ports.shelfActions = [self](const QList<QUrl>& files) {
        if (self)
            call(self->ports.presentFiles, files);
    };
    ports.shelfTextActions = [self](const QString& text) {
        if (!self)
            return;
        plat::MenuModel menu;
        menu.addHeader(QStringLiteral("Selected text"));
        call(self->ports.addTextActions, menu, text);
        call(self->ports.pop, menu);
    };
    // Handed over only now that the ports above are filled; earlier these would be empty
    // functions.
    shelf.prepare = ports.shelfPrepare;
    shelf.actions = ports.shelfActions;
    shelf.textActions = ports.shelfTextActions;
    review.preparePicks = ports.reviewPreparePicks;
    workspace.mixer.start();
    call(ports.workshopStart);
}

// The mixer starts before the workshop and stops last here, so it is still running while the
// workspace finishes.
void StudioModule::stop()
{
    call(ports.workshopStop);
    review.stop();
    creative.stop();
    call(ports.shelfStop);
    workspace.finish(WorkspaceKit::Ending::quit);
    workspace.mixer.stop();
}

// Without files the shelf just shows its panel, and a stored workflow asks for its input through
// `ports.choose`.
void StudioModule::run(const QString& id)
{
    open(id, {});
}

void StudioModule::changed(const QString&)
{
    // The studio's settings are read where they are used.
}

// Claims no event, in step with the empty list from eventTypes(); a type added there needs its
// handling here.
bool StudioModule::handle(plat::EventType, plat::Event&)
{
    return false;
}

std::vector<plat::EventType> StudioModule::eventTypes() const
{
    return {};
}

void StudioModule::show(const QString& page)
{
    if (!center)
        return;
    center->navigate(page);
    Q_EMIT center->revealRequested();
}

// The typeid test matches WindowModule exactly, which makes the static_cast valid but passes over
// a subclass; finder() accepts subclasses. The null test must come first, because typeid on a null
// pointer's target throws.
std::optional<plat::RunningApp> StudioModule::previous() const
{
    if (!center)
        return std::nullopt;
    for (Module* module : center->modules())
        if (module && typeid(*module) == typeid(WindowModule))
            return static_cast<WindowModule*>(module)->active();
    return std::nullopt;
}

FinderModule* StudioModule::finder() const
{
    if (!center)
        return nullptr;
    for (Module* module : center->modules())
        if (auto* finder = dynamic_cast<FinderModule*>(module))
            return finder;
    return nullptr;
}

// Takes the first stored workflow whose steps are exactly zip; one with rename and zip does not
// match. Otherwise it returns a temporary workflow with default settings and a new id on each
// call, which is not stored here.
Recipe StudioModule::picksRecipe() const
{
    for (const Recipe& recipe : workshop.recipes())
        if (recipe.steps == Recipe::Steps{Recipe::Operation::zip})
            return recipe;
    Recipe clips;
    clips.name = QStringLiteral("Selected clips");
    clips.steps = {Recipe::Operation::zip};
    return clips;
}

// Every file is checked before any branch, even for ids that ignore files, so one refused file
// means nothing is opened. An id that matches no branch does nothing.
void StudioModule::open(const QString& id, const QList<QUrl>& files)
{
    for (const QUrl& file : files) {
        try {
            QVFiles::check(file, QVFiles::AllowLink::no);
        } catch (const FileActionError& error) {
            plat::Dialogs::showMessage(unsupportedTitle, error.localizedDescription());
            return;
        }
    }
    PasteKit& clipboard = creative.clipboard;
    if (id == StudioKeys::actions) {
        call(ports.presentCurrent, std::nullopt);
    } else if (id == StudioKeys::context) {
        show(contextPage);
    } else if (id == StudioKeys::finder) {
        FinderModule* module = finder();
        if (!module)
            return;
        try {
            const FinderBridge& bridge = module->families().bridge;
            const QList<QUrl> selection = bridge.selection();
            if (!selection.isEmpty()) {
                call(ports.presentFiles, selection);
            } else {
                const QUrl folder = bridge.currentFolder();
                // The port is tested here because its result is an argument: it would be invoked
                // before call() could check anything.
                if (ports.emptyFinderMenu)
                    call(ports.pop, ports.emptyFinderMenu(folder));
            }
        } catch (const std::exception& error) {
            plat::Dialogs::showMessage(finderTitle, QString::fromUtf8(error.what()));
        }
    } else if (id == StudioKeys::selection) {
        call(ports.selectedText, previous());
    } else if (id == StudioKeys::shelf) {
        if (!files.isEmpty())
            call(ports.shelfIngest, files);
        call(ports.shelfShowPanel);
    } else if (id == StudioKeys::pixels) {
        show(studioPage);
        // Only the first file is opened; the rest are ignored.
        if (!files.isEmpty())
            call(ports.openImage, files.front());
    } else if (id == StudioKeys::shot) {
        show(studioPage);
        call(ports.capture);
    } else if (id == StudioKeys::scroll) {
        show(studioPage);
        call(ports.scrollCapture);
    } else if (id == StudioKeys::review) {
        show(reviewPage);
        if (!files.isEmpty())
            call(ports.reviewOpen, files);
    } else if (id == StudioKeys::profiles) {
        show(profilesPage);
    } else if (id == StudioKeys::layout) {
        workspace.apply(workspace.choice());
    } else if (id == StudioKeys::restore) {
        workspace.restore();
    } else if (id == StudioKeys::audio) {
        // The app is read before the page is shown, since revealing our own window may change
        // which app is active.
        workspace.mixer.focus(previous());
        show(mixerPage);
    } else if (id == StudioKeys::microphone) {
        workspace.mixer.toggleMicrophone();
    } else if (id == StudioKeys::plain) {
        call(ports.paste, false);
    } else if (id == StudioKeys::next) {
        call(ports.paste, true);
    } else if (id == StudioKeys::clip) {
        show(clipboardPage);
    } else if (id == StudioKeys::queue) {
        clipboard.setTab(PasteKit::queueTab);
        show(clipboardPage);
    } else if (id == StudioKeys::history) {
        clipboard.setTab(PasteKit::historyTab);
        show(clipboardPage);
    } else if (id == StudioKeys::jobs) {
        workshop.setPanel(Workshop::rulesPanel);
        show(workflowsPage);
    } else if (id == StudioKeys::workflow) {
        if (!files.isEmpty()) {
            // Only adding files is refused while the workshop is busy, and then the page stays as
            // it was. With no files the build panel opens even during a run. If `attach` declines,
            // the preview is skipped but the panel still opens.
            if (ports.workshopBusy && ports.workshopBusy()) {
                plat::Dialogs::showMessage(busyTitle, busyAddingText);
                return;
            }
            if (ports.attach && ports.attach(files))
                call(ports.preview);
        }
        workshop.setPanel(Workshop::buildPanel);
        show(workflowsPage);
    } else if (id.startsWith(StudioKeys::workspacePrefix)) {
        // The prefix ends in a dot, so the settings key "studio.workspaces" does not land here.
        workspace.trigger(id);
    } else if (id.startsWith(StudioKeys::recipePrefix)) {
        for (const Recipe& recipe : workshop.recipes())
            if (recipe.toolId() == id) {
                const Recipe chosen = recipe; // prepare may change the library
                prepare(chosen, files);
                // Must leave at once: continuing would walk a list that may have changed
                // underneath the loop.
                return;
            }
    }
}

// The order matters: the workflow is selected before files are attached, and the preview comes
// last because it needs both.
void StudioModule::prepare(const Recipe& recipe, const QList<QUrl>& files)
{
    show(workflowsPage);
    if (ports.workshopBusy && ports.workshopBusy()) {
        plat::Dialogs::showMessage(busyTitle, busyText);
        return;
    }
    // Selecting may ask to discard unsaved edits; a refusal ends here.
    if (!ports.select || !ports.select(recipe))
        return;
    // An unset port counts as a refusal here, whereas call() would carry on.
    if (!ports.attach || !ports.attach(files))
        return;
    if (files.isEmpty())
        call(ports.choose);
    // Asked after `choose`, so run() with no files previews if that step left input, and otherwise
    // just stays on the page.
    if (ports.hasInput && ports.hasInput())
        call(ports.preview);
}
