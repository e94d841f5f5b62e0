// Running tools and changing catalogue settings: the road every tool run and setting change takes.

#include "app/Center.h"

#include "app/Pref.h"
#include "input/InputKeys.h"
#include "input/InputModule.h"
#include "platform/Dialogs.h"
#include "platform/Pasteboard.h"
#include "platform/Timer.h"
#include "utilities/ToolsKeys.h"
#include "windows/WindowKeys.h"
#include "windows/WindowModule.h"
#include "workflows/StudioKeys.h"

#include <QPointer>

namespace {

// These act on the text position of another app, so execute() insists on having that app in front
// again.
const QStringList pasteTools{StudioKeys::plain, StudioKeys::next, StudioKeys::selection};
// A granted access only brings the user back to the app; these must be run again by hand.
const QStringList pasteToolsToRepeat{StudioKeys::next, StudioKeys::plain};
// These work on the original app's windows and, like the paste tools, are refused when it cannot
// be brought back.
const QStringList windowTools{WindowKeys::fill,          WindowKeys::isolate,    WindowKeys::minOthers,
                              WindowKeys::minApp,        WindowKeys::restoreApp, WindowKeys::restoreOne,
                              WindowKeys::appsQuitOthers};
const QStringList focusPrefixes{WindowKeys::appsQuitPrefix, InputKeys::spotPrefix, InputKeys::lockPrefix};
const QString systemSettings = QStringLiteral("com.apple.systempreferences");

// Tells whether an action depends on which app is in front. Only actions qualify, by paste id, by
// group or by id prefix; for these execute() may first hide this app.
bool isFocusSensitive(const Feature& entry)
{
    if (!entry.kind.is(Feature::Kind::Case::action))
        return false;
    if (pasteTools.contains(entry.id))
        return true;
    switch (entry.group) {
    case Group::finder:
    case Group::files:
    case Group::windows:
    case Group::capture:
        return true;
    default:
        break;
    }
    for (const QString& prefix : focusPrefixes)
        if (entry.id.startsWith(prefix))
            return true;
    return false;
}

std::optional<plat::RunningApp> firstWindowModuleActive(const std::vector<Module*>& modules)
{
    for (Module* module : modules)
        if (auto* window = dynamic_cast<WindowModule*>(module))
            return window->active();
    return std::nullopt;
}

} // namespace

// Entry point for running by id. Nothing runs while input is locked or a shortcut is being
// recorded. Toggles are flipped through change(), and choices and fields are ignored because they
// need a value.
void Center::perform(const QString& id)
{
    if (m_input->isLocked() || m_recording)
        return;
    if (id == ToolsKeys::uiOpen) {
        Q_EMIT revealRequested();
        return;
    }
    if (id == ToolsKeys::uiMenu) {
        Q_EMIT menuRequested();
        return;
    }
    if (id == InputKeys::inspect || id == InputKeys::sound) {
        Q_EMIT revealRequested();
        listen(id);
        return;
    }
    const auto entry = feature(id);
    Module* module = owner(id);
    if (!entry || !module)
        return;
    switch (entry->kind.tag) {
    case Feature::Kind::Case::choice:
    case Feature::Kind::Case::field:
        return;
    case Feature::Kind::Case::toggle:
        change(*entry, !Pref::defaults().boolean(id));
        return;
    case Feature::Kind::Case::action:
    case Feature::Kind::Case::config:
        break;
    }

    // Taken before the gate, because asking for access brings this app forward and the user's
    // original app could not be told afterwards.
    const auto target = firstWindowModuleActive(m_modules);
    std::optional<qint64> pasteGeneration;
    // Only the plain paste ties itself to the clipboard as it is now. The count is compared when
    // the gate lets the step through and again just before the tool runs.
    if (id == StudioKeys::plain)
        pasteGeneration = plat::Pasteboard::general().changeCount();

    QPointer<Center> self = this;
    // The step may run long after this call has returned, so it keeps its own copies of the entry
    // and target.
    const Feature captured = *entry;
    auto runStep = [self, captured, module, target, pasteGeneration](bool resumed) {
        if (pasteGeneration && plat::Pasteboard::general().changeCount() != *pasteGeneration) {
            plat::Dialogs::showMessage(QStringLiteral("Paste cancelled"),
                                       QStringLiteral("The clipboard changed while waiting for access."));
            return;
        }
        if (self)
            self->execute(captured, module, target, resumed, pasteGeneration);
    };
    gate(*entry, std::nullopt, runStep);
}

// Runs the tool at once if focus does not matter, or if another app is in front and there was no
// wait. Otherwise it first gives focus back, then runs the tool after restoreDelay.
void Center::execute(const Feature& entry, Module* owner, std::optional<plat::RunningApp> target, bool resumed,
                     std::optional<qint64> pasteGeneration)
{
    // The selection paste is not in this list, so after a wait it goes on and brings its original
    // app back.
    if (resumed && pasteToolsToRepeat.contains(entry.id)) {
        plat::Dialogs::showMessage(QStringLiteral("Paste access granted"),
                                   QStringLiteral("Place your cursor where the text belongs and use the command "
                                                  "again. Nothing was pasted while switching apps."));
        return;
    }
    auto& workspace = plat::Workspace::shared();
    if (!isFocusSensitive(entry) || (!workspace.isActive() && !resumed)) {
        owner->run(entry.id);
        return;
    }

    const bool isPaste = pasteTools.contains(entry.id);
    const bool needsTarget = isPaste || windowTools.contains(entry.id);
    // A Finder action started from this app's window needs no particular target: hiding is enough.
    // After a wait, the same action tries to bring the original app back.
    if (!needsTarget && !resumed) {
        workspace.hideSelf();
    } else {
        bool usable = target && target->isOtherRegularApp();
        // After a wait, System Settings in front is likely just where access was granted, and it
        // is no place to paste. A window tool run without a wait may still act on it.
        if (usable && (resumed || isPaste) && target->bundleIdentifier() == systemSettings)
            usable = false;
        if (usable) {
            workspace.hideSelf();
            target->activate();
        } else if (needsTarget) {
            plat::Dialogs::showMessage(QStringLiteral("Select a window"),
                                       QStringLiteral("The original app is unavailable. Select the window you "
                                                      "want and run ") +
                                           entry.title + QStringLiteral(" again."));
            return;
        } else {
            // A resumed tool that needs no target still runs, even though the original app could
            // not be restored.
            workspace.hideSelf();
        }
    }

    // Hiding and activating take effect only after a moment, so the conditions are checked again
    // when the delay ends.
    plat::after(restoreDelay, this, [entry, owner, target, needsTarget, pasteGeneration] {
        if (pasteGeneration && plat::Pasteboard::general().changeCount() != *pasteGeneration)
            return; // the user copied something else meanwhile: pasting now would paste the wrong thing
        // Activation may have failed or the user may have switched apps. Without this test the
        // tool would act on whichever window is in front.
        if (needsTarget && (!target || !target->isActive())) {
            plat::Dialogs::showMessage(QStringLiteral("Window changed"),
                                       QStringLiteral("Select the original window and run ") + entry.title +
                                           QStringLiteral(" again."));
            return;
        }
        owner->run(entry.id);
    });
}

// Writes the setting only once the gate lets it through, so a toggle waiting for access keeps its
// old value. The value goes to the gate as well, since requirements can depend on it.
void Center::change(const Feature& entry, const QVariant& value)
{
    QPointer<Center> self = this;
    const QString id = entry.id;
    auto apply = [self, id, value](bool) {
        Pref::set(id, value);
        if (!self)
            return;
        if (Module* module = self->owner(id))
            module->changed(id);
    };
    gate(entry, value, apply);
    // The prompt is up and the value has not been written, so the views are told to refresh
    // although no setting changed.
    if (m_pendingAccess)
        bump();
}
