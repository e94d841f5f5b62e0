/*
 * Runs the Finder module's lifecycle, routes input events and starts its tools, handing most of
 * the work to the families behind m_families. start registers the module as the Services provider
 * and watches for Finder's activation, and stop undoes both. eventTypes names the events the
 * current settings call for, and handle passes them to the cut keys, the behaviours or the column
 * sizing, mostly according to the front application. run posts file tasks to a later turn but does
 * the other tools at once, showing their errors itself.
 */
#include "finder/FinderModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderFamilies.h"
#include "finder/FinderKeys.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/KeyCodes.h"
#include "platform/Paths.h"
#include "platform/Timer.h"

#include <QDir>

namespace {

const QString spacerFolder = QStringLiteral("/Quorvantelis/Sidebar");
// A name that looks empty in Finder's sidebar.
const QChar blankPattern = QChar(0x2800);

bool isOn(const QString& key)
{
    return Pref::defaults().boolean(key);
}

} // namespace

// Members are initialized in the order they are declared, so finderAuthorized already exists,
// still empty, when it is handed over; the permission gate fills it later.
FinderModule::FinderModule()
    : m_families(std::make_unique<FinderFamilies>(
          *this, finderAuthorized, [this](const QPointF& at) { showMenu(at); },
          [this](FinderTask task) { invoke(task, {}, true); }))
{
}

FinderModule::~FinderModule()
{
    // Clears the registration only while it is still this module's, so a provider set by someone
    // else stays.
    if (plat::Services::provider() == this)
        plat::Services::setProvider(nullptr);
}

std::vector<Feature> FinderModule::features() const
{
    return catalogue();
}

// Lifecycle.

void FinderModule::start()
{
    plat::Services::setProvider(this);
    plat::Services::updateDynamicServices();
    // Dropping the old connection first keeps a second start from delivering each activation
    // twice.
    QObject::disconnect(m_focusObserver);
    m_focusObserver =
        connect(&plat::Workspace::shared(), &plat::Workspace::didActivate, this, &FinderModule::finderActivated);
}

void FinderModule::stop()
{
    QObject::disconnect(m_focusObserver);
    m_focusObserver = {};
    m_families->forget();
    if (plat::Services::provider() == this)
        plat::Services::setProvider(nullptr);
}

void FinderModule::finderActivated(const plat::RunningApp& app)
{
    if (app.bundleIdentifier() != FinderBridge::finderBundle)
        return;
    plat::after(activationDelay, this, [this] {
        // Finder may have lost the front again during the 0.2 seconds.
        if (!m_families->bridge.inFront())
            return;
        if (isOn(FinderKeys::newOnFocus) && m_families->context.authorized()) {
            try {
                m_families->bridge.script(
                    QStringLiteral("if (count of Finder windows) is 0 then make new Finder window"));
            } catch (const FileActionError&) {
                // Opening a window is a courtesy: a refusal changes nothing else.
            }
        }
        m_families->columns.scheduleResize();
    });
}

void FinderModule::changed(const QString& id)
{
    if (id == FinderKeys::reopen)
        m_families->behaviours.forget();
    else if (id == FinderKeys::cut)
        m_families->cutKeys.setCut({});
    else if (id == FinderKeys::autoWidth)
        m_families->columns.scheduleResize();
}

std::vector<plat::EventType> FinderModule::eventTypes() const
{
    using T = plat::EventType;
    std::vector<T> types;
    const QString deleteKey = Pref::defaults().string(FinderKeys::deleteKey);
    const bool keys = isOn(FinderKeys::cut) || isOn(FinderKeys::open) || isOn(FinderKeys::reopen) ||
                      isOn(FinderKeys::newText) || isOn(FinderKeys::pasteFile) || isOn(FinderKeys::escape) ||
                      isOn(FinderKeys::quit) || isOn(FinderKeys::autoWidth) ||
                      deleteKey == QLatin1String("Move to Trash") || deleteKey == QLatin1String("Go back");
    // One key subscription serves all the keyboard settings. With "Default" as the delete key and
    // the other settings in this test off, no key presses are asked for.
    if (keys)
        types.push_back(T::keyDown);
    if (isOn(FinderKeys::autoWidth))
        types.push_back(T::leftMouseUp);
    if (isOn(FinderKeys::menu))
        types.push_back(T::rightMouseDown);
    // The release is needed along with the press, because handle asks the behaviours whether to
    // swallow it.
    if (isOn(FinderKeys::middle)) {
        types.push_back(T::otherMouseDown);
        types.push_back(T::otherMouseUp);
    }
    return types;
}

// Running tools.

void FinderModule::run(const QString& id)
{
    // The empty selection makes dispatch look for the items itself. invoke reports a task's
    // errors, so this path needs no catch.
    if (const auto task = FinderTasks::fromId(id)) {
        plat::post(this, [this, task = *task] { invoke(task, {}, false); });
        return;
    }
    try {
        if (id == FinderKeys::show)
            showFinder();
        else if (id == FinderKeys::spacer)
            createSpacer();
        else
            m_families->configuration.configure(id);
    } catch (const std::exception&) {
        m_families->prompts.showMessage(QStringLiteral("Finder"), FinderPrompts::message(std::current_exception()));
    }
}

void FinderModule::showFinder()
{
    if (const auto running = m_families->bridge.finder(); running && running->isActive()) {
        running->hide();
        return;
    }
    m_families->bridge.script(
        QStringLiteral("activate\nif (count of Finder windows) is 0 then make new Finder window"));
}

void FinderModule::createSpacer()
{
    const QString folder = plat::Paths::applicationSupport() + spacerFolder;
    if (!QDir().mkpath(folder))
        throw FileActionError(QStringLiteral("The folder “Sidebar” couldn’t be created."));
    QString name = blankPattern;
    // A further spacer gets a longer name: with one and two blank characters taken, the next has
    // three.
    while (plat::Files::isTaken(folder + QLatin1Char('/') + name))
        name += blankPattern;
    const QString spacer = folder + QLatin1Char('/') + name;
    plat::Files::createFolder(spacer);
    plat::Workspace::shared().reveal({spacer});
}

// Events: the cut keys and the behaviours.

bool FinderModule::handle(plat::EventType type, plat::Event& event)
{
    namespace Key = plat::KeyCodes::Code;
    using T = plat::EventType;
    FinderFamilies& families = *m_families;
    // Key presses go to the cut keys whichever application is in front. A middle release is
    // likewise judged before the front application is looked at, as that may have changed since
    // the press.
    if (type == T::keyDown)
        families.cutKeys.keyDown(event);
    else if (type == T::otherMouseUp && families.behaviours.swallowsUp(event))
        return true;

    const auto front = plat::Workspace::shared().frontmostApplication();
    if (!front)
        return false;
    const auto manager = FinderCut::manager(front->bundleIdentifier());
    if (!manager)
        return false;
    // V and X end here for every file manager, whatever the result: handleKey never sees them.
    if (type == T::keyDown && (event.keyCode == Key::v || event.keyCode == Key::x))
        return families.cutKeys.handleTransfer(event, *front, *manager);
    // Managers other than Finder get only the cut and paste keys.
    if (*manager != FinderCut::Manager::finder)
        return false;

    switch (type) {
    case T::otherMouseDown:
        return families.behaviours.handleMiddleClick(event);
    case T::rightMouseDown:
        return families.behaviours.handleMenuClick(event, *front);
    case T::leftMouseUp:
        families.columns.scheduleResize();
        return false;
    case T::keyDown:
        return families.behaviours.handleKey(event, *front);
    default:
        return false;
    }
}
