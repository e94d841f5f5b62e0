// The profile library: loading and storing the profiles and the selection, the catalogue actions,
// adding and removing profiles, the display list and the permission gate.

#include "windows/WorkspaceKit.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/DecodingError.h"
#include "app/Pref.h"
#include "app/Publish.h"
#include "app/QV.h"
#include "input/BindingCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/Privacy.h"
#include "platform/Screens.h"
#include "platform/Uuid.h"
#include "windows/WorkspaceSession.h"
#include "windows/WorkspaceStart.h"
#include "workflows/StudioKeys.h"

#include <QSet>

#include <algorithm>

namespace {

// What the catalogue shows of a list: one text per configured profile, in order.
QStringList signature(const std::vector<WorkspacePreset>& presets)
{
    // Holds the same details that profileActions() takes from a profile. A new detail there
    // belongs here too, or setPresets() would not announce its change. Moving an app to another
    // display, for one, leaves the text as it was.
    QStringList result;
    for (const WorkspacePreset& preset : presets)
        if (preset.configured())
            result.append(preset.toolId() + preset.displayName() +
                          (preset.needsLayout() ? QStringLiteral("true") : QStringLiteral("false")));
    return result;
}

// The first profile of each id; later ones with the same id are left out.
std::vector<WorkspacePreset> firstOfEachId(std::vector<WorkspacePreset> presets)
{
    QSet<QUuid> seen;
    std::vector<WorkspacePreset> kept;
    for (WorkspacePreset& preset : presets)
        if (!seen.contains(preset.id)) {
            // The id is noted before the move, after which preset must not be read. The list came
            // in by value, so the caller's own list stays whole for its size comparison. Ids A, B,
            // A give A, B.
            seen.insert(preset.id);
            kept.push_back(std::move(preset));
        }
    return kept;
}

} // namespace

WorkspaceKit::WorkspaceKit() : m_store(Pref::defaults(), StudioKeys::workspaces)
{
    plat::Defaults& defaults = Pref::defaults();
    std::vector<WorkspacePreset> loaded;
    try {
        const std::vector<WorkspacePreset> decoded = WorkspacePreset::decode(defaults.data(StudioKeys::workspaces));
        loaded = firstOfEachId(decoded);
        // A profile left out for its id would be gone with the next write.
        if (loaded.size() != decoded.size())
            m_store.markUnreadable();
    } catch (const DecodingError&) {
        // Bytes that do not read are kept as they are: a later version, or a repair, may read them.
        m_store.markUnreadable();
    }
    // At least one profile must exist, as front() is used below. The fresh one is stored only when
    // the store is readable; otherwise it would overwrite the bytes that were to be kept.
    if (loaded.empty()) {
        loaded = {WorkspacePreset::make()};
        if (!m_store.isUnreadable())
            if (const auto data = WorkspacePreset::encode(loaded))
                defaults.set(StudioKeys::workspaces, *data);
    }
    m_presets = std::move(loaded);
    const QString chosen = defaults.string(StudioKeys::chosenWorkspace);
    // A missing or unknown stored selection falls back to the first profile.
    const auto match = std::find_if(m_presets.begin(), m_presets.end(),
                                    [&](const WorkspacePreset& p) { return plat::uuidString(p.id) == chosen; });
    m_selected = match == m_presets.end() ? m_presets.front().id : match->id;
}

WorkspaceKit::~WorkspaceKit()
{
    if (m_launching)
        m_launching->cancel();
}

void WorkspaceKit::setPresets(std::vector<WorkspacePreset> presets)
{
    // Encoding comes first, so when it fails neither the stored list nor the one in memory
    // changes.
    const auto data = WorkspacePreset::encode(presets);
    if (!data)
        return;
    m_store.write(*data);
    // Has to be worked out before the next line moves the new list away. The announcement waits
    // until after publishing, so that whoever answers it reads the new profiles.
    const bool catalogue = signature(m_presets) != signature(presets);
    publish(this, m_presets, std::move(presets), &WorkspaceKit::presetsChanged);
    if (catalogue)
        announceCatalogue();
}

void WorkspaceKit::setSelected(const QUuid& id)
{
    Pref::defaults().set(StudioKeys::chosenWorkspace, plat::uuidString(id));
    publish(this, m_selected, id, &WorkspaceKit::selectedChanged);
    // The studio's layout action takes its access flag from the chosen profile.
    announceCatalogue();
}

void WorkspaceKit::announceCatalogue()
{
    plat::NotificationCenter::local().post(Pref::notification, StudioKeys::workspaces);
}

void WorkspaceKit::report(const QString& message, bool warning)
{
    publish(this, m_message, message, &WorkspaceKit::messageChanged);
    publish(this, m_warning, warning, &WorkspaceKit::warningChanged);
}

WorkspacePreset WorkspaceKit::choice() const
{
    const auto it =
        std::find_if(m_presets.begin(), m_presets.end(), [&](const WorkspacePreset& p) { return p.id == m_selected; });
    // When no profile has the selected id, the caller gets a fresh one that is not part of
    // m_presets. In either case it is a copy, and changes to it count only once they go through
    // setPresets().
    return it == m_presets.end() ? WorkspacePreset::make() : *it;
}

std::vector<Feature> WorkspaceKit::profileActions() const
{
    std::vector<Feature> actions;
    for (const WorkspacePreset& preset : m_presets)
        if (preset.configured())
            actions.push_back({preset.toolId(), Group::utilities, QStringLiteral("Start ") + preset.displayName(),
                               QStringLiteral("Open this workspace and apply its settings."), Feature::Kind::action(),
                               QStringLiteral("rectangle.3.group"), preset.needsLayout(),
                               QStringLiteral("Workspace profiles")});
    return actions;
}

bool WorkspaceKit::storesProfile(const QString& toolId) const
{
    // Profiles that are not configured count here as well, although profileActions() leaves them
    // out.
    if (std::any_of(m_presets.begin(), m_presets.end(), [&](const WorkspacePreset& p) { return p.toolId() == toolId; }))
        return true;
    // While the stored bytes cannot be read, the answer is true for every id, since a profile's
    // absence cannot be proved. Otherwise the store is asked for the id without its prefix; mid()
    // cuts by length alone, so toolId is expected to begin with that prefix.
    return m_store.isUnreadable() || m_store.keptMentions(toolId.mid(StudioKeys::workspacePrefix.size()));
}

void WorkspaceKit::create(Source source)
{
    WorkspacePreset preset = source == Source::copy ? choice() : WorkspacePreset::make();
    // A copy carries the id of its source, and firstOfEachId() would drop it at the next load, so
    // it needs its own.
    preset.id = QUuid::createUuid();
    preset.name = source == Source::copy ? choice().displayName() + QStringLiteral(" copy")
                                         : QStringLiteral("Workspace ") + QString::number(m_presets.size() + 1);
    std::vector<WorkspacePreset> list = m_presets;
    list.push_back(preset);
    // The list goes first, so that choice() finds the new profile once the selection names it.
    // With two profiles present, a new one is called "Workspace 3".
    setPresets(std::move(list));
    setSelected(preset.id);
    publish(this, m_message, QString(), &WorkspaceKit::messageChanged);
}

void WorkspaceKit::remove()
{
    const WorkspacePreset chosen = choice();
    if (!QV::confirm(QStringLiteral("Remove ") + chosen.displayName() + QStringLiteral("?"),
                     QStringLiteral("Your apps and folders stay unchanged."), QStringLiteral("Remove profile")))
        return;
    // Action and id are taken before the list changes, as the shortcut and the pin are stored
    // under the action and have to be released along with the profile.
    const QString action = chosen.toolId();
    const QUuid doomed = m_selected;
    if (center) {
        if (center->bindings().saved().contains(action))
            center->bindings().assign(std::nullopt, action);
        // Called only for an action that is already pinned, in order to drop the pin.
        if (Center::pinnedIds().contains(action))
            center->pin(action);
    }
    std::vector<WorkspacePreset> list;
    if (m_presets.size() == 1) {
        list = {WorkspacePreset::make()}; // the last profile is reset, never removed
    } else {
        list = m_presets;
        std::erase_if(list, [&](const WorkspacePreset& p) { return p.id == doomed; });
    }
    setPresets(std::move(list));
    // Reads the front of the list just set, so it must follow setPresets().
    setSelected(m_presets.front().id);
    publish(this, m_message, QString(), &WorkspaceKit::messageChanged);
}

std::vector<WorkspaceKit::Display> WorkspaceKit::displays()
{
    const std::vector<plat::Screen>& screens = plat::Screens::shared().screens();
    // The first screen's height serves to flip the vertical axis for all screens. With a height of
    // 900, a visible frame from 0 to 875 gets 900 - 875 = 25 as its new y.
    const double height = screens.empty() ? 0 : screens.front().frame.height();
    std::vector<Display> result;
    int position = 0;
    for (const plat::Screen& screen : screens) {
        // Counted before the skip, so numbers follow the place in the screen list: if the second
        // of three is left out, the labels begin with 1 and 3.
        ++position;
        if (screen.displayId == 0)
            continue;
        const QUuid uuid = QUuid::fromString(screen.uuid);
        // A screen whose UUID does not parse is known by its display number instead, so the id is
        // not always a UUID.
        const QString id = uuid.isNull() ? QString::number(screen.displayId) : plat::uuidString(uuid);
        const QRectF& visible = screen.visibleFrame;
        result.push_back({id, QString::number(position) + QStringLiteral(" · ") + screen.name,
                          QRectF(visible.x(), height - visible.bottom(), visible.width(), visible.height())});
    }
    return result;
}

void WorkspaceKit::authorize(const QString& title, std::function<void()> action)
{
    if (!center) {
        // Without the central gate there is nobody to ask: act only with access already granted.
        if (plat::Privacy::isTrusted())
            action();
        return;
    }
    // An entry made up just for the gate. The true is the access flag, in the place where
    // profileActions() passes needsLayout().
    const Feature entry{
        StudioKeys::layout,      Group::apps, title, QStringLiteral("Position windows for this workspace."),
        Feature::Kind::action(), QString(),   true,  QString()};
    // The action is handed over, not run here; it happens only if the gate calls back, and the
    // flag passed then is ignored.
    center->gate(
        entry, std::nullopt, [action = std::move(action)](bool) { action(); }, title);
}
