/*
 * Carries out the start of a workspace session step by step, collecting problems as sentences
 * instead of stopping at them. run() does the immediate steps in order, then nextApp() launches
 * one application and returns; the answer arrives in launched(), which either moves on or lets
 * attempt() place the window over several timer turns. m_next names the application in hand
 * throughout and is advanced once it is dealt with, just before nextApp() is called again. What
 * was changed is recorded in the shared session, and end() hands session and problems to the kit.
 */
#include "windows/WorkspaceStart.h"

#include "finder/QVFiles.h"
#include "platform/AudioSystem.h"
#include "platform/Paths.h"
#include "platform/Privacy.h"
#include "platform/Timer.h"
#include "windows/WindowElement.h"
#include "windows/WindowGeometry.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspaceSession.h"
#include "windows/WorkspaceSound.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace {

const QString assertionName = QStringLiteral("Quorvantelis workspace");

// Passes the file-access scope check (the URL and its links resolved), which throws its refusal.
bool inScope(const QUrl& url)
{
    // A refusal comes as an exception; turned into false, it costs one folder or application and
    // not the whole run.
    try {
        QVFiles::check(url, QVFiles::AllowLink::no);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The application's focused window, else its main window, with the run's time-out, when it can
// take a frame now; otherwise why it cannot.
std::variant<WindowElement, WorkspaceStart::Unplaced> placeableWindow(qint64 pid)
{
    using Unplaced = WorkspaceStart::Unplaced;
    const auto window = WindowElement::front(pid);
    if (!window) {
        // A window in the Dock is neither focused nor main.
        const auto windows = WindowElement::application(pid).list(QStringLiteral("AXWindows"));
        const bool docked = windows && std::any_of(windows->begin(), windows->end(), [](const WindowElement& w) {
                                return w.flag(QStringLiteral("AXMinimized")) == true;
                            });
        return docked ? Unplaced::minimized : Unplaced::noWindow;
    }
    // The particular causes are tested before the general one, so the report can say full screen
    // or Dock instead of just that the window can't be moved.
    if (window->flag(QStringLiteral("AXFullScreen")) == true)
        return Unplaced::fullScreen;
    if (window->flag(QStringLiteral("AXMinimized")) == true)
        return Unplaced::minimized;
    if (!window->isPlaceable() || !window->rect())
        return Unplaced::fixed;
    return *window;
}

} // namespace

QString WorkspaceStart::issue(const QString& name, Unplaced cause)
{
    // For an application called Editor that showed no window this gives "Editor couldn’t use the
    // requested frame. It showed no window in time."
    const QString sentence = name + QStringLiteral(" couldn’t use the requested frame. ");
    switch (cause) {
    case Unplaced::sessionEnded:
        return sentence + QStringLiteral("The workspace ended first.");
    case Unplaced::quit:
        return sentence + QStringLiteral("It quit before its window was moved.");
    case Unplaced::noAccess:
        return sentence + QStringLiteral("Moving windows needs Accessibility, which is off for Quorvantelis.");
    case Unplaced::noWindow:
        return sentence + QStringLiteral("It showed no window in time.");
    case Unplaced::fullScreen:
        return sentence + QStringLiteral("Its window is in full screen.");
    case Unplaced::minimized:
        return sentence + QStringLiteral("Its window is in the Dock.");
    case Unplaced::fixed:
        return sentence + QStringLiteral("Its window can’t be moved.");
    case Unplaced::ownSize:
        return sentence + QStringLiteral("Its window keeps a size of its own.");
    }
    // Reached only by a value outside the enum; trimming drops the space left for a second
    // sentence.
    return sentence.trimmed();
}

// The session must not be null. Members are set in the order they are declared, so m_preset is
// copied through m_session and not from the argument, which has been moved from by then.
WorkspaceStart::WorkspaceStart(WorkspaceKit& kit, std::shared_ptr<WorkspaceSession> session)
    : m_kit(&kit), m_session(std::move(session)), m_preset(m_session->preset)
{
}

void WorkspaceStart::begin()
{
    // Posted, so begin() returns before any step is taken and a cancel() made until then stops the
    // whole run.
    plat::post(this, [this] { run(); });
}

bool WorkspaceStart::current() const
{
    // QPointer turns null when the kit is deleted. The pointers are compared, not the profiles, so
    // a later session of the same profile does not pass for this one.
    return m_kit && m_kit->m_session == m_session;
}

void WorkspaceStart::run()
{
    if (m_cancelled)
        return;
    // With no kit left there is nobody to report to, so the run just counts as finished.
    if (!m_kit) {
        m_finished = true;
        return;
    }
    keepAwake();
    sound();
    if (!WorkspaceKit::shortcut(m_preset.enter))
        m_issues.append(QStringLiteral("Couldn’t open the start shortcut."));
    openFolders();
    if (m_cancelled)
        return;
    nextApp();
}

void WorkspaceStart::keepAwake()
{
    if (!m_preset.awake)
        return;
    const auto id =
        plat::Power::createAssertion(plat::Power::preventUserIdleSystemSleep, plat::Power::Level::on, assertionName);
    // The id goes into the session because the assertion has to outlast this run.
    if (id)
        m_session->assertion = *id;
    else
        m_issues.append(QStringLiteral("Keep awake failed."));
}

void WorkspaceStart::sound()
{
    if (m_preset.output.isEmpty() && !m_preset.adjustVolume)
        return;
    const std::vector<MixerOutput> outputs = MixerKit::outputs();
    // An empty output in the profile means the current default device, so a profile can set the
    // volume alone without switching anything.
    const auto current = plat::AudioSystem::defaultDevice(plat::AudioSystem::Scope::output);
    const auto target = m_preset.output.isEmpty() ? WorkspaceSound::onDevice(outputs, current)
                                                  : WorkspaceSound::withId(outputs, m_preset.output);
    if (!target) {
        m_issues.append(QStringLiteral("Saved output is disconnected."));
        return;
    }
    // The volume is set before the switch, so the target is already at its level when it becomes
    // the default output.
    if (m_preset.adjustVolume) {
        if (const auto before = WorkspaceSound::volume(target->device); !before) {
            m_issues.append(QStringLiteral("This output has fixed volume."));
        } else {
            // A level of 60 becomes 0.6, then passes the mixer's limit for this output. The old
            // volume and the new one are recorded only if the write succeeds, so the session never
            // lists a change that was not made.
            const float value = m_kit->mixer.limited(float(m_preset.level) / 100, target->id);
            if (WorkspaceSound::setVolume(target->device, value))
                m_session->volume = WorkspaceSession::Volume{target->id, *before, value};
            else
                m_issues.append(QStringLiteral("Volume unavailable."));
        }
    }
    // An empty current equals no device, so without a default output the code goes on to the
    // lookup below, which then finds nothing to replace.
    if (target->device == current)
        return;
    const auto replaced = WorkspaceSound::onDevice(outputs, current);
    if (!replaced)
        return; // nothing to come back to: the output stays as it is, unreported
    if (m_kit->mixer.selectOutput(*target, MixerKit::Origin::manual)) {
        m_session->oldOutput = replaced->id;
        m_session->setOutput = target->id;
    } else {
        m_issues.append(QStringLiteral("Output switch failed."));
    }
}

void WorkspaceStart::openFolders()
{
    for (const QUrl& folder : m_preset.folders) {
        if (m_cancelled)
            return;
        // Tested from left to right: the scope check sees only local URLs, and the directory is
        // looked at only once that check has passed.
        if (!folder.isLocalFile() || !inScope(folder) || !QVFiles::isDirectory(folder)) {
            m_issues.append(QStringLiteral("A folder is unavailable."));
            continue;
        }
        if (!plat::Workspace::shared().openURL(folder)) {
            // cleanPath() drops a trailing slash, after which fileName() would be empty:
            // "/Users/me/Work/" gives "Work".
            const QString name = QFileInfo(QDir::cleanPath(folder.toLocalFile())).fileName();
            m_issues.append(QStringLiteral("Couldn’t open ") + name + QStringLiteral("."));
        }
    }
}

void WorkspaceStart::nextApp()
{
    // Loops over applications that can't be launched and leaves as soon as a launch is under way.
    // A profile without applications reaches end() on the first pass.
    while (!m_cancelled) {
        if (m_next >= m_preset.apps.size()) {
            end();
            return;
        }
        const WorkspaceApp& app = m_preset.apps[m_next];
        plat::Workspace& workspace = plat::Workspace::shared();
        const QString path = workspace.urlForApplication(app.id);
        // This application itself can't be an entry; it is reported like one that was not found.
        const bool own = app.id == workspace.current().bundleIdentifier();
        if (path.isEmpty() || own || !inScope(QUrl::fromLocalFile(plat::Paths::local(path)))) {
            m_issues.append(QStringLiteral("Can’t find ") + app.name + QStringLiteral("."));
            ++m_next;
            continue;
        }
        workspace.openApplication(path, this, [this](std::optional<plat::RunningApp> launched, QString error) {
            this->launched(launched, error);
        });
        return; // the launch's answer goes on
    }
}

void WorkspaceStart::launched(std::optional<plat::RunningApp> app, const QString& error)
{
    if (m_cancelled)
        return;
    // m_next was not advanced at launch, so it still points at the application this answer belongs
    // to.
    const WorkspaceApp& entry = m_preset.apps[m_next];
    if (!app || !error.isEmpty()) {
        m_issues.append(QStringLiteral("Couldn’t open ") + entry.name + QStringLiteral("."));
        ++m_next;
        nextApp();
        return;
    }
    // The application stays open but its window is left alone, and no problem is noted.
    if (!current() || entry.position == WorkspaceZone::untouched) {
        ++m_next;
        nextApp();
        return;
    }
    const std::vector<WorkspaceKit::Display> displays = WorkspaceKit::displays();
    auto display = std::find_if(displays.begin(), displays.end(),
                                [&](const WorkspaceKit::Display& d) { return d.id == entry.screen; });
    // An entry whose display is not connected falls back to the first one in the list, with a
    // note. An entry that names no display does the same silently.
    if (display == displays.end()) {
        if (!entry.screen.isEmpty())
            m_issues.append(entry.name + QStringLiteral(" used the main display."));
        display = displays.begin();
    }
    // With no displays at all the fallback is still the end of the list, so it must not be
    // dereferenced.
    const auto target =
        display == displays.end() ? std::nullopt : WorkspaceZones::target(entry.position, display->frame, entry.frame);
    if (!target) {
        ++m_next;
        nextApp();
        return;
    }
    // Kept as members because the attempts run in later timer turns, when the locals here are
    // gone.
    m_app = app;
    m_target = *target;
    plat::after(pause, this, [this] { attempt(1); });
}

void WorkspaceStart::attempt(int number)
{
    if (m_cancelled)
        return;
    // Checked anew at each attempt, since all three can change during a pause. None of them is
    // worth waiting for, so they end the placement at once, and the first that applies is the one
    // reported.
    if (!current() || m_app->isTerminated() || !plat::Privacy::isTrusted()) {
        failedPlacement(!current()              ? Unplaced::sessionEnded
                        : m_app->isTerminated() ? Unplaced::quit
                                                : Unplaced::noAccess);
        return;
    }
    auto found = placeableWindow(m_app->pid());
    if (const auto* cause = std::get_if<Unplaced>(&found)) {
        // A window may still be opening or changing state, so these causes are tried again, and
        // only the last one is reported. Attempt 16 is the final one, after pauses of 16 × 0.16 =
        // 2.56 in all.
        if (number >= attempts)
            failedPlacement(*cause);
        else
            plat::after(pause, this, [this, number] { attempt(number + 1); });
        return;
    }
    WindowElement* window = &std::get<WindowElement>(found);
    const QRectF before = *window->rect();
    window->apply(m_target);
    // The application may settle on another size than asked, so the frame is read back and not
    // assumed.
    const QRectF after = window->rect().value_or(m_target);
    // Recorded even if the window missed its target, because it may have moved all the same.
    m_session->windows.push_back({*window, before, after});
    if (!WindowGeometry::near(after, m_target))
        m_issues.append(issue(m_preset.apps[m_next].name, Unplaced::ownSize));
    ++m_next;
    nextApp();
}

// Gives up on this application only; the run goes on with the next.
void WorkspaceStart::failedPlacement(Unplaced cause)
{
    m_issues.append(issue(m_preset.apps[m_next].name, cause));
    ++m_next;
    nextApp();
}

void WorkspaceStart::end()
{
    // Set before the report, so code called from started() already sees the run as finished. A
    // cancelled run does not get here.
    m_finished = true;
    if (m_kit)
        m_kit->started(m_session, m_issues);
}
