/*
 * Builds the tool catalogue from the nine modules, connects them to the shortcut and input
 * machinery, and holds the page, query, scope and pins that the views show. The constructor only
 * creates and wires; start() attaches the observers and sets the parts running, and stop()
 * detaches and halts them. A written setting comes back through settingsWritten(), which rebuilds
 * the catalogue if the key calls for it and then tells the listeners. Page, query and scope are
 * stored together before their signals go out, so a slot does not read a half-changed set.
 */
#include "app/Center.h"

#include "app/CenterKeys.h"
#include "app/Pages.h"
#include "app/Pref.h"
#include "app/Publish.h"
#include "audio/AudioKeys.h"
#include "audio/AudioModule.h"
#include "capture/CaptureKeys.h"
#include "capture/CaptureModule.h"
#include "finder/FinderModule.h"
#include "input/BindingCenter.h"
#include "input/InputModule.h"
#include "input/InputRouter.h"
#include "input/PointerModule.h"
#include "platform/Appearance.h"
#include "platform/Dialogs.h"
#include "platform/KeyMonitor.h"
#include "platform/Timer.h"
#include "utilities/OrganizerModule.h"
#include "utilities/ToolsKeys.h"
#include "utilities/ToolsModule.h"
#include "windows/WindowKeys.h"
#include "windows/WindowModule.h"
#include "workflows/StudioKeys.h"
#include "workflows/StudioModule.h"

#include <QFileInfo>
#include <QPointer>

std::unique_ptr<ToolsModule> ModuleFactory::tools()
{
    return std::make_unique<ToolsModule>();
}
std::unique_ptr<InputModule> ModuleFactory::input()
{
    return std::make_unique<InputModule>();
}
std::unique_ptr<AudioModule> ModuleFactory::audio()
{
    return std::make_unique<AudioModule>();
}
std::unique_ptr<StudioModule> ModuleFactory::studio()
{
    return std::make_unique<StudioModule>();
}
std::unique_ptr<PointerModule> ModuleFactory::pointer()
{
    return std::make_unique<PointerModule>();
}
std::unique_ptr<WindowModule> ModuleFactory::window()
{
    return std::make_unique<WindowModule>();
}
std::unique_ptr<FinderModule> ModuleFactory::finder()
{
    return std::make_unique<FinderModule>();
}
std::unique_ptr<CaptureModule> ModuleFactory::capture()
{
    return std::make_unique<CaptureModule>();
}
std::unique_ptr<OrganizerModule> ModuleFactory::organizer()
{
    return std::make_unique<OrganizerModule>();
}

const QStringList Center::catalogueKeys{ToolsKeys::customItems, StudioKeys::workspaces, StudioKeys::recipes};

Center& Center::shared()
{
    // A module's constructor must not call shared(): it would re-enter the initialisation of this
    // static while the Center is still being built.
    static Center* instance = new Center(); // lives as long as the process
    return *instance;
}

Center::Center(ModuleFactory&& factory)
{
    m_bindings = std::make_unique<BindingCenter>();
    m_router = std::make_unique<InputRouter>();
    m_tools = factory.tools();
    m_tools->setPinner([this](const QString& id) { pin(id); });
    m_input = factory.input();
    m_audio = factory.audio();
    m_studio = factory.studio();

    m_pointer = factory.pointer();
    m_window = factory.window();
    m_finder = factory.finder();
    m_capture = factory.capture();
    m_organizer = factory.organizer();
    // This order, not the order of creation above, is the order of the catalogue and of starting
    // and stopping. It also settles duplicate ids: if input and studio both declare one, input's
    // entry is kept because it is walked first.
    m_modules = {m_input.get(),   m_audio.get(), m_pointer.get(),   m_window.get(), m_finder.get(),
                 m_capture.get(), m_tools.get(), m_organizer.get(), m_studio.get()};

    m_studio->center = this;
    m_studio->workspace.mixer.center = this;
    m_studio->workspace.center = this;
    m_studio->creative.clipboard.center = this;
    // The finder module's callbacks hold a guarded pointer, so a call after the Center is gone
    // adds no menu entries and returns no selection.
    QPointer<Center> self = this;
    m_finder->fillContext = [self](plat::MenuModel& menu, const QStringList& files) {
        if (self)
            self->studio().addFileActions(menu, files, StudioModule::MenuForm::compact);
    };
    m_finder->takeSelection = [self](const plat::Pasteboard& pasteboard) -> std::optional<QString> {
        return self ? self->studio().serveSelection(pasteboard) : std::nullopt;
    };

    reload();
    registerCentralDefaults();
}

Center::~Center() = default;

void Center::registerCentralDefaults()
{
    Pref::defaults().registerDefaults({
        {AudioKeys::preview, true},
        {CenterKeys::pinned, QStringList{AudioKeys::preview, ToolsKeys::awake, CaptureKeys::text, WindowKeys::isolate,
                                         CaptureKeys::color, CaptureKeys::togglesDark, AudioKeys::devices}},
        {CenterKeys::appearance, QStringLiteral("System")},
        {CenterKeys::symbol, QStringLiteral("signature")},
        {CenterKeys::dockShow, true},
        {CenterKeys::sessionIsland, true},
    });
}

// The entry list, owners and positions are emptied and refilled together, since a position is only
// valid for the list it was counted in. With two entries stored, the next new id gets position 2
// and is then pushed there. A skipped duplicate leaves no trace, not even its choice default. A
// choice's default is its first option; one without options gets none.
void Center::reload()
{
    m_features.clear();
    m_owners.clear();
    m_positions.clear();
    QVariantMap choiceDefaults;
    for (Module* module : m_modules) {
        for (Feature& entry : module->features()) {
            if (m_owners.contains(entry.id))
                continue;
            if (entry.kind.is(Feature::Kind::Case::choice)) {
                if (entry.kind.options.isEmpty())
                    choiceDefaults.remove(entry.id);
                else
                    choiceDefaults.insert(entry.id, entry.kind.options.first());
            }
            m_owners.insert(entry.id, module);
            m_positions.insert(entry.id, qsizetype(m_features.size()));
            // Moved last, because both inserts above still read entry.id.
            m_features.push_back(std::move(entry));
        }
    }
    Pref::defaults().registerDefaults(choiceDefaults);
}

// Returns a copy, so the caller may keep it across a reload(), which would invalidate a reference
// into m_features.
std::optional<Feature> Center::feature(const QString& id) const
{
    const auto at = m_positions.constFind(id);
    if (at == m_positions.constEnd())
        return std::nullopt;
    return m_features[size_t(*at)];
}

void Center::refreshCatalogue()
{
    reload();
    Q_EMIT catalogueChanged();
    bump();
}

// Expects an id with one of the two dynamic prefixes: whatever is not a recipe is looked up as a
// workspace profile.
bool Center::dynamicTargetExists(const QString& id) const
{
    if (id.startsWith(StudioKeys::recipePrefix))
        return m_studio->workshop.storesRecipe(id);
    return m_studio->workspace.storesProfile(id);
}

// Works in two passes, because unassigning and unpinning change the collections that are being
// searched. An id with both a shortcut and a pin is collected once, by the first loop, and the
// last loop then clears it from both places.
void Center::pruneMissingDynamicActions()
{
    auto isDynamic = [](const QString& id) {
        return id.startsWith(StudioKeys::recipePrefix) || id.startsWith(StudioKeys::workspacePrefix);
    };
    // Only start actions can go missing; thousands of other shortcuts are passed over, never copied.
    QStringList ids;
    for (auto it = m_bindings->saved().keyBegin(); it != m_bindings->saved().keyEnd(); ++it)
        if (isDynamic(*it))
            ids.append(*it);
    for (const QString& id : pinnedIds())
        if (isDynamic(id) && !m_bindings->saved().contains(id))
            ids.append(id);
    for (const QString& id : std::as_const(ids)) {
        if (dynamicTargetExists(id))
            continue;
        if (m_bindings->saved().contains(id))
            m_bindings->assign(std::nullopt, id);
        // pin() is a toggle, so the check just before it is what makes this a removal; without it
        // a missing action would be pinned.
        if (pinnedIds().contains(id))
            pin(id);
    }
}

void Center::start()
{
    QPointer<Center> self = this;
    m_observer = plat::NotificationCenter::local().observe(Pref::notification, [self](const QString& key) {
        if (self)
            self->settingsWritten(key);
    });
    m_saveWatch = connect(&Pref::defaults(), &plat::Defaults::writeFailed, this, &Center::settingsNotSaved);
    m_refusalWatch = connect(&Pref::defaults(), &plat::Defaults::refused, this,
                             [this](const QString&, const QString& message) { settingRefused(message); });
    pruneMissingDynamicActions();
    configureAccess();

    connect(m_router.get(), &InputRouter::tapSuspended, this, [this] {
        input().unlock(InputModule::AfterUnlock::refreshRoutes);
        input().hyper().sync();
        publish(this, m_inputSuspended, true, &Center::inputSuspendedChanged);
    });
    m_router->modules = m_modules;
    m_pointer->inputLocked = [self] {
        if (!self)
            return false;
        return self->input().isLocked() || self->router().suspended;
    };
    m_input->refreshRouter = [self] {
        if (self)
            self->router().update();
    };
    m_input->isReady = [self] {
        return self && !self->router().suspended && self->router().hasTap() && self->router().isTapEnabled();
    };
    // A hot key runs its tool on the next turn (the registry is owned, so `this` outlives it).
    m_bindings->invoke = [this](const QString& id) { plat::post(this, [this, id] { perform(id); }); };
    m_bindings->start();
    for (Module* module : m_modules)
        module->start();
    // Follows the modules' start, since the router works from the event types they ask for.
    m_router->update();
    appearance();
}

// For a catalogue key, the rows are rebuilt and dead shortcuts and pins dropped before
// catalogueChanged goes out, so listeners find all three in agreement. Deleting a workspace
// profile, for instance, removes its row, then its shortcut and pin, and only then redraws the
// lists.
void Center::settingsWritten(const QString& key)
{
    if (catalogueKeys.contains(key)) {
        reload();
        pruneMissingDynamicActions();
        Q_EMIT catalogueChanged();
    }
    bump();
    Q_EMIT settingChanged(key);
    if (key == CenterKeys::pinned)
        Q_EMIT pinsChanged();
    // On the next turn, so every module's event types reflect the value just written.
    plat::post(this, [this] { router().update(); });
}

QString Center::saveFailureText(const QString& folder)
{
    return QStringLiteral("Quorvantelis can’t write its settings to “%1”. Changes made now will be lost when it "
                          "quits.")
        .arg(folder);
}

void Center::settingsNotSaved()
{
    if (m_toldSaveFailure)
        return;
    // Set before the message is posted, so further failures in the same turn do not queue a second
    // dialog.
    m_toldSaveFailure = true;
    const QString folder = QFileInfo(Pref::defaults().filePath()).absolutePath();
    // On a later turn: the failed save that raised this is still on the stack.
    plat::post(this, [folder] { plat::Dialogs::showMessage(saveFailureTitle, saveFailureText(folder)); });
}

void Center::settingRefused(const QString& message)
{
    plat::post(this, [message] { plat::Dialogs::showMessage(saveFailureTitle, message); });
}

// The observers go first, so that settings written while the parts shut down no longer come back
// through settingsWritten(). The router and the shortcuts stop before the modules whose tools they
// run.
void Center::stop()
{
    m_observer.reset();
    disconnect(m_saveWatch);
    disconnect(m_refusalWatch);
    cancel();
    m_router->stop();
    m_bindings->stop();
    for (Module* module : m_modules)
        module->stop();
}

// Any stored value other than "System" or "Dark", an empty one included, gives the light look.
void Center::appearance()
{
    const QString value = Pref::defaults().string(CenterKeys::appearance);
    auto& shared = plat::Appearance::shared();
    if (value == QLatin1String("System"))
        shared.setOverride(std::nullopt);
    else if (value == QLatin1String("Dark"))
        shared.setOverride(plat::Appearance::Mode::dark);
    else
        shared.setOverride(plat::Appearance::Mode::light);
}

void Center::navigate(const QString& title)
{
    // Choosing the review page again while it is shown leaves the review running.
    if (m_page == Pages::mediaReview && title != m_page)
        m_studio->review.stop();
    dismissAccess();
    closeSetup();
    // The page, query and scope change together; they are announced once all three are in place.
    const bool queryCleared = !m_query.isEmpty();
    // Read before the query and page change, since title() is computed from both.
    const QString before = this->title();
    m_query.clear();
    m_page = title;
    const bool scopeReset = resetScopeOnTitleChange(before);
    publish(this, m_welcome, false, &Center::welcomeChanged);
    publish(this, m_connections, false, &Center::connectionsChanged);
    if (queryCleared)
        Q_EMIT queryChanged(m_query);
    if (scopeReset)
        Q_EMIT scopeChanged(m_scope);
    Q_EMIT pageChanged(m_page); // even when it is the current page
    if (title == Pages::permissions)
        checkAccess(Survey::forced);
    cancel();
}

QStringList Center::pinnedIds()
{
    return Pref::defaults().stringList(CenterKeys::pinned);
}

// Ids without a catalogue entry are skipped but stay stored, so an index into this result can
// differ from the position movePin() takes, which counts stored ids.
std::vector<Feature> Center::pinned() const
{
    std::vector<Feature> result;
    for (const QString& id : pinnedIds())
        if (auto entry = feature(id))
            result.push_back(*entry);
    return result;
}

void Center::pin(const QString& id)
{
    QStringList list = pinnedIds();
    if (list.contains(id))
        list.removeAll(id);
    else
        list.append(id);
    Pref::set(CenterKeys::pinned, list);
}

// With three pins, position 2 and offset -1 swaps the last two; position 0 and offset -1 gives -1
// and returns without writing.
void Center::movePin(int position, int offset)
{
    QStringList list = pinnedIds();
    const int other = position + offset;
    if (position < 0 || position >= list.size() || other < 0 || other >= list.size())
        return;
    list.swapItemsAt(position, other);
    Pref::set(CenterKeys::pinned, list);
}

void Center::bump()
{
    ++m_revision;
    Q_EMIT revisionChanged(m_revision);
}

void Center::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    const QString before = title();
    m_query = query;
    const bool scopeReset = resetScopeOnTitleChange(before);
    Q_EMIT queryChanged(m_query);
    if (scopeReset)
        Q_EMIT scopeChanged(m_scope);
}

QString Center::title() const
{
    return m_query.isEmpty() ? m_page : Pages::searchResults;
}

// Typing the first letter turns the title into "Search results" and resets the scope; the second
// letter leaves the title, and so the scope, as it is.
bool Center::resetScopeOnTitleChange(const QString& before)
{
    // A filter chosen on one group page must not carry over to another page or into a search.
    if (title() == before || m_scope == QLatin1String("All"))
        return false;
    m_scope = QStringLiteral("All");
    return true;
}

// Announces at once, unlike the reset above, because no other value changes with it.
void Center::setScope(const QString& scope)
{
    publish(this, m_scope, scope, &Center::scopeChanged);
}

void Center::setWelcome(bool welcome)
{
    publish(this, m_welcome, welcome, &Center::welcomeChanged);
}

void Center::setConnections(bool connections)
{
    publish(this, m_connections, connections, &Center::connectionsChanged);
}

void Center::setAccessHelp(bool accessHelp)
{
    publish(this, m_accessHelp, accessHelp, &Center::accessHelpChanged);
}
