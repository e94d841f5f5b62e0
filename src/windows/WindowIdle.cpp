/*
 * Counts, on a repeating timer, how long each ruled application stays in the background, then
 * hides it or asks it to quit. refresh() decodes the stored rules and starts the timer; tick()
 * drops the counts of applications that are gone and adds the time since the previous tick to the
 * others, unless a probe reports recording, camera use or screen sharing. The dialog's result goes
 * through save(), which ends in refresh(), so an edit restarts every count. Rules are keyed by
 * bundle identifier but counts by process id, so two processes of one application count
 * separately.
 */
#include "windows/WindowIdle.h"

#include "app/Pref.h"
#include "platform/AudioSystem.h"
#include "platform/CameraSystem.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NotificationCenter.h"
#include "platform/Privacy.h"
#include "windows/WindowElement.h"
#include "windows/WindowIdleRulesView.h"
#include "windows/WindowIdleSelection.h"
#include "windows/WindowKeys.h"

#include <algorithm>
#include <vector>

namespace {

// Compared with text that was lowercased and stripped of blanks, so a mark must itself be
// lowercase and without blanks.
const QStringList sharingMarks = {QStringLiteral("screensharing"), QStringLiteral("screenrecording"),
                                  QStringLiteral("screencapture"), QStringLiteral("sharingyourscreen")};

// A list of object ids read from `count` then `fill`; none when either read fails.
template <typename Size, typename Data> std::optional<std::vector<std::uint32_t>> objectList(Size count, Data fill)
{
    std::uint32_t size = 0;
    if (count(size) != 0)
        return std::nullopt;
    // The size is in bytes, not ids: 12 bytes make three ids.
    std::vector<std::uint32_t> ids(size / sizeof(std::uint32_t));
    if (ids.empty())
        return ids;
    std::uint32_t read = size;
    if (fill(read, ids.data()) != 0)
        return std::nullopt;
    // The list may have shrunk between the two calls; cutting it to the bytes delivered drops the
    // unused zero entries.
    ids.resize(read / sizeof(std::uint32_t));
    return ids;
}

// Asks each audio process object whether its input runs. A single process that cannot be read
// counts as not recording, whereas a list that cannot be read counts as busy.
bool recordsAudio()
{
    namespace Audio = plat::AudioSystem;
    const Audio::Address list{Audio::Selector::processObjectList};
    const auto processes = objectList(
        [&](std::uint32_t& size) { return Audio::getPropertyDataSize(Audio::systemObject, list, size); },
        [&](std::uint32_t& size, void* data) { return Audio::getPropertyData(Audio::systemObject, list, size, data); });
    if (!processes)
        return true; // unknown counts as busy: better pause than hide
    for (std::uint32_t process : *processes) {
        if (process == 0)
            continue;
        std::uint32_t running = 0;
        std::uint32_t size = sizeof(running);
        if (Audio::getPropertyData(process, {Audio::Selector::processIsRunningInput}, size, &running) == 0 &&
            running != 0)
            return true;
    }
    return false;
}

// Same scheme as recordsAudio(), over camera devices; a device counts when any process uses it.
bool cameraInUse()
{
    namespace Camera = plat::CameraSystem;
    const auto cameras = objectList(
        [](std::uint32_t& size) {
            return Camera::getPropertyDataSize(Camera::systemObject, Camera::Selector::devices, size);
        },
        [](std::uint32_t& size, void* data) {
            return Camera::getPropertyData(Camera::systemObject, Camera::Selector::devices, size, data);
        });
    if (!cameras)
        return true;
    for (std::uint32_t camera : *cameras) {
        if (camera == 0)
            continue;
        std::uint32_t running = 0;
        std::uint32_t size = sizeof(running);
        if (Camera::getPropertyData(camera, Camera::Selector::isRunningSomewhere, size, &running) == 0 && running != 0)
            return true;
    }
    return false;
}

// Searches the menu bar extras of Control Center for one whose identifier or description carries a
// sharing mark. Unlike the other two probes, it answers false when it cannot look, so without
// Accessibility the counts go on.
bool sharesScreen()
{
    if (!plat::Privacy::isTrusted())
        return false;
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications()) {
        if (app.bundleIdentifier() != QLatin1String("com.apple.controlcenter"))
            continue;
        const auto bar = WindowElement::application(app.pid()).child(QStringLiteral("AXExtrasMenuBar"));
        if (!bar)
            continue;
        for (const WindowElement& extra :
             bar->list(QStringLiteral("AXChildren")).value_or(std::vector<WindowElement>())) {
            QString text = extra.text(QStringLiteral("AXIdentifier")) + QLatin1Char(' ') +
                           extra.text(QStringLiteral("AXDescription"));
            // "Screen Sharing" becomes "screensharing" here, so spacing and capitals do not matter
            // to the marks.
            text = text.toLower().remove(QLatin1Char(' '));
            for (const QString& mark : sharingMarks)
                if (text.contains(mark))
                    return true;
        }
    }
    return false;
}

} // namespace

WindowIdle::WindowIdle() : m_store(Pref::defaults(), WindowKeys::appsRules) {}

bool WindowIdle::storedRulesRead()
{
    // isStored() separates an absent value, which is fine, from a present one that does not
    // decode.
    const plat::Defaults& defaults = Pref::defaults();
    return !defaults.isStored(WindowKeys::appsRules) ||
           WindowIdleRuleCoding::decode(defaults.data(WindowKeys::appsRules)).has_value();
}

bool WindowIdle::keepsUnreadable() const
{
    return m_store.keepsUnreadable() || !storedRulesRead();
}

void WindowIdle::refresh()
{
    stop();
    const QByteArray stored = Pref::defaults().data(WindowKeys::appsRules);
    // Rules that do not decode act as no rules here, while the stored bytes stay untouched.
    m_rules = WindowIdleRuleCoding::decode(stored).value_or(WindowIdleRules());
    if (!Pref::defaults().boolean(WindowKeys::appsIdle) || m_rules.empty())
        return;
    // The first tick measures from here, not from a time left by an earlier run.
    m_last = plat::Clock::uptime();
    m_timer.setTolerance(tickTolerance);
    m_timer.start(tickSeconds, plat::Repeat::repeating, [this] { tick(); });
}

void WindowIdle::stop()
{
    m_timer.stop();
    m_clocks.clear();
}

bool WindowIdle::isBusy()
{
    // Evaluation ends at the first yes, so the walk through the menu bar happens only when both
    // device probes say no.
    return recordsAudio() || cameraInUse() || sharesScreen();
}

void WindowIdle::tick()
{
    const double now = plat::Clock::uptime();
    const double delta = now - m_last;
    // Moved on before any return, so time that passes during a pause is not added later.
    m_last = now;

    std::vector<plat::RunningApp> ruled;
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications())
        if (app.isOtherRegularApp() && app.bundleIdentifier() != WindowIdleRule::finderIdentifier &&
            m_rules.contains(app.bundleIdentifier()))
            ruled.push_back(app);

    // A count goes when its process has ended or has lost its rule; a later process that gets the
    // same id then starts from zero.
    for (auto it = m_clocks.begin(); it != m_clocks.end();) {
        const qint64 pid = it.key();
        if (std::none_of(ruled.begin(), ruled.end(), [pid](const plat::RunningApp& app) { return app.pid() == pid; }))
            it = m_clocks.erase(it);
        else
            ++it;
    }
    // Returning before isBusy() spares the probes when no ruled application runs. The setting is
    // read again at each tick.
    if (ruled.empty() || !Pref::defaults().boolean(WindowKeys::appsIdle))
        return;

    const bool busy = isBusy();
    for (const plat::RunningApp& app : ruled) {
        // at() finds a rule for certain, because only applications with one were put in the list.
        const WindowIdleRule& rule = m_rules.at(app.bundleIdentifier());
        if (!rule.isEnabled())
            continue;
        // An application first seen now starts counting at the next tick.
        const double step = m_clocks.contains(app.pid()) ? delta : 0;
        // This inserts a zeroed clock for a new process, so the step above has to be worked out
        // first.
        WindowIdleClock& clock = m_clocks[app.pid()];
        if (app.isActive()) {
            clock = {};
            continue;
        }
        // Once triggered, the clock rests until the application is seen in front, so an
        // application is not hidden again at every tick.
        if (busy || clock.triggered)
            continue;
        // A gap of 600 seconds counts as 15, and a negative one as nothing.
        clock.elapsed += std::clamp(step, 0.0, longestStep);
        // With ticks exactly 8 seconds apart, a one-minute rule acts at the ninth tick that sees
        // the application: the first adds 0, and eight more make 64, past 60.
        if (clock.elapsed < double(rule.minutes) * 60)
            continue;
        // Set whether or not the request succeeds, so an application that declines to quit is
        // asked once per stretch.
        clock.triggered = true;
        if (app.isActive())
            continue;
        if (rule.quit)
            app.terminate();
        else
            app.hide();
    }
}

void WindowIdle::configure()
{
    const WindowIdleSelection selection(m_rules, plat::Workspace::shared().runningApplications());
    if (selection.entries().empty()) {
        plat::Dialogs::showMessage(QStringLiteral("Open an app to add a rule"), QString());
        return;
    }
    const auto choice = WindowIdleRulesView::run(selection, keepsUnreadable() ? keptAside : QString());
    if (!choice)
        return;
    // The current rules are passed in because the selection holds its own copy from when the
    // dialog opened.
    const WindowIdleSelection::Outcome outcome = selection.save(m_rules, *choice);
    if (!outcome.refusal.isEmpty())
        plat::Dialogs::showMessage(outcome.refusal, QString());
    // An empty rule set still counts as rules, so removing the last rule is saved; only a refusal
    // or a choice outside the entries ends here.
    if (!outcome.rules)
        return;
    m_rules = *outcome.rules;
    save();
}

void WindowIdle::save()
{
    const auto data = WindowIdleRuleCoding::encode(m_rules);
    if (!data)
        return;
    // Rules that did not read are set aside as stored before the first save over them.
    if (!storedRulesRead())
        m_store.markUnreadable();
    // The check above must come before this write, since afterwards the stored bytes are the new
    // ones and the unreadable ones could no longer be recognised.
    m_store.write(*data);
    plat::NotificationCenter::local().post(Pref::notification, WindowKeys::appsRules);
    refresh();
}
