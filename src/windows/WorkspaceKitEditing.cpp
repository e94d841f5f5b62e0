// Edits of the selected profile that need the system: the application in front and the
// remembered layout.

#include "windows/WorkspaceKit.h"

#include "finder/QVFiles.h"
#include "platform/Paths.h"
#include "windows/WindowElement.h"
#include "windows/WindowGeometry.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The front window whose frame can be remembered: focused, else main; movable, not full screen.
std::optional<QRectF> frontFrame(qint64 pid)
{
    // An empty result covers both a missing window and one that cannot be placed; capture treats
    // the two alike and skips the app.
    const auto window = WindowElement::front(pid);
    if (!window || !window->isPlaceable())
        return std::nullopt;
    return window->rect();
}

} // namespace

// Adds the given application to the selected profile, with a notice for every outcome. Unlike add,
// it refuses while a session is active, and it takes the name from the running application rather
// than from the bundle path.
void WorkspaceKit::useApp(const std::optional<plat::RunningApp>& app)
{
    if (m_active) {
        report(QStringLiteral("Restore the active workspace before editing."), true);
        return;
    }
    // The system's record of where the application is installed stands for its bundle.
    const QString bundle = app ? plat::Workspace::shared().urlForApplication(app->bundleIdentifier()) : QString();
    // The test on app comes first, so the calls through it run only when there is one. An app
    // whose installed location is unknown has an empty bundle path and is turned down here.
    const bool acceptable = app && app->isOtherRegularApp() && !bundle.isEmpty() &&
                            !app->bundleIdentifier().isEmpty() && !app->localizedName().isEmpty();
    bool inScope = false;
    if (acceptable) {
        try {
            // A refused location only leaves inScope false, so it ends in the same notice as an
            // unsuitable app or a missing profile.
            QVFiles::check(QUrl::fromLocalFile(plat::Paths::local(bundle)), QVFiles::AllowLink::no);
            inScope = true;
        } catch (const std::exception&) {
        }
    }
    auto profile =
        std::find_if(m_presets.begin(), m_presets.end(), [&](const WorkspacePreset& p) { return p.id == m_selected; });
    if (!inScope || profile == m_presets.end()) {
        report(QStringLiteral("Use Add apps to choose an installed application."), true);
        return;
    }
    const QString id = app->bundleIdentifier();
    const QString name = app->localizedName();
    // The name is copied before setPresets replaces the list, since the closing notice still needs
    // it.
    const QString profileName = choice().displayName();
    if (std::any_of(profile->apps.begin(), profile->apps.end(), [&](const WorkspaceApp& a) { return a.id == id; })) {
        report(name + QStringLiteral(" is already in ") + profileName + QStringLiteral("."), false);
        return;
    }
    std::vector<WorkspacePreset> list = m_presets;
    WorkspaceApp added;
    added.id = id;
    added.name = name;
    list[size_t(profile - m_presets.begin())].apps.push_back(added);
    setPresets(std::move(list));
    report(QStringLiteral("Added ") + name + QStringLiteral(" to ") + profileName + QStringLiteral("."), false);
}

void WorkspaceKit::capture(const std::optional<QString>& bundleId)
{
    // The profile is fixed by id now. The permission step may finish later, when another profile
    // could be selected, and the layout must still go to the one the user asked for.
    const QUuid taken = choice().id;
    QPointer<WorkspaceKit> self = this;
    authorize(QStringLiteral("Remember layout"), [self, taken, bundleId] {
        if (!self)
            return;
        auto find = [&] {
            return std::find_if(self->m_presets.begin(), self->m_presets.end(),
                                [&](const WorkspacePreset& p) { return p.id == taken; });
        };
        // Without a stored profile of that id, because it was removed or none was selected, the
        // capture ends with no notice.
        if (find() == self->m_presets.end())
            return;
        // Frames are collected in a copy and assigned once at the end, so one capture stores the
        // list once however many apps it covers.
        std::vector<WorkspaceApp> apps = find()->apps;
        const std::vector<Display> screens = displays();
        std::vector<QRectF> frames;
        for (const Display& display : screens)
            frames.push_back(display.frame);
        int remembered = 0;
        for (WorkspaceApp& app : apps) {
            if (bundleId && app.id != *bundleId)
                continue;
            const auto running = plat::Workspace::shared().running(app.id);
            // Each step depends on the one before: a running process, its front window, then the
            // screen area that window belongs to. An app that fails at any of them keeps the
            // position it had.
            const auto window = running ? frontFrame(running->pid()) : std::nullopt;
            const auto target = window ? WindowGeometry::fillTarget(*window, frames) : std::nullopt;
            // Written as a negated comparison so that a NaN size is refused too; the divisions
            // below need a positive width and height.
            if (!target || !(target->width() > 0) || !(target->height() > 0))
                continue;
            // fillTarget yields a rectangle, not a screen, so the screen's id is recovered by
            // matching that rectangle against the frames passed in.
            const auto display =
                std::find_if(screens.begin(), screens.end(), [&](const Display& d) { return d.frame == *target; });
            if (display == screens.end())
                continue;
            app.position = WorkspaceZone::saved;
            // The frame is kept as fractions of the screen, independent of its size and origin. On
            // a screen at (1440, 0) of 1000 by 800, a window at (1690, 200) of 500 by 400 becomes
            // x 0.25, y 0.25, width 0.5, height 0.5.
            app.frame = QRectF((window->left() - target->left()) / target->width(),
                               (window->top() - target->top()) / target->height(), window->width() / target->width(),
                               window->height() / target->height());
            app.screen = display->id;
            ++remembered;
        }
        std::vector<WorkspacePreset> list = self->m_presets;
        // The result of this search is used unchecked: it relies on the id found at the top of
        // this callback still being in the list.
        std::find_if(list.begin(), list.end(), [&](const WorkspacePreset& p) { return p.id == taken; })->apps = apps;
        self->setPresets(std::move(list));
        if (bundleId) {
            if (remembered == 1)
                self->report(QStringLiteral("Remembered the front window."), false);
            else
                self->report(QStringLiteral("Open this app in a resizable window first."), true);
        } else {
            // The total counts every app in the profile, running or not. Two of three gives a
            // warning; an empty profile gives 0 of 0 and a plain notice.
            const int count = int(apps.size());
            self->report(QStringLiteral("Remembered %1 of %2 front windows. Open each app in a resizable window "
                                        "before capturing.")
                             .arg(remembered)
                             .arg(count),
                         remembered < count);
        }
    });
}
