/*
 * Works out all the texts and the state of one tile in the constructor, from the tool, its missing
 * permissions, its stored setting and its shortcut. The result is a snapshot: a later change shows
 * only in a newly built PanelTile.
 */
#include "shell/PanelTile.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "capture/CaptureKeys.h"
#include "input/BindingCenter.h"
#include "shell/QuickPanel.h"
#include "workflows/StudioKeys.h"

namespace {

QString keyName(const PermissionKey& key)
{
    return key.isAutomation() ? key.title() + QStringLiteral(" automation") : key.title();
}

} // namespace

QString PanelTile::controlSymbol(const Feature& feature)
{
    return feature.symbol();
}

// Gives a few tools a shorter or clearer name, looked up by id; the others keep their title.
QString PanelTile::controlName(const Feature& feature)
{
    static const QHash<QString, QString> names{
        {AudioKeys::preview, QStringLiteral("Quick Look")},
        {CaptureKeys::color, QStringLiteral("Copy color")},
        {AudioKeys::devices, QStringLiteral("Audio devices")},
        {CaptureKeys::togglesDark, QStringLiteral("Dark mode")},
    };
    return names.value(feature.id, feature.title);
}

PanelTile::PanelTile(const QuickPanel& panel, const Feature& entry) : feature(entry)
{
    // Permissions are looked up for the panel's lockTarget of the tool, not for the tool directly.
    const auto missing = panel.model->missing(panel.lockTarget(entry));
    QStringList names;
    for (const PermissionKey& key : missing)
        names.append(keyName(key));
    const QString lockText = names.join(QStringLiteral(", "));
    const bool toggle = entry.kind.is(Feature::Kind::Case::toggle);
    const bool on = toggle && Pref::defaults().boolean(entry.id);
    // A toggle stored as on does not count as active while a permission is missing.
    active = on && missing.empty();

    const auto& saved = panel.model->bindings().saved();
    const std::optional<QString> shortcut =
        saved.contains(entry.id) ? std::optional<QString>(saved.value(entry.id).pretty()) : std::nullopt;
    // Tested before the general toggle case because this tool words its state differently: active
    // means the sound is muted.
    if (entry.id == AudioKeys::preview)
        status = active ? QStringLiteral("Muted") : QStringLiteral("Sound on");
    else if (toggle)
        status = on ? QStringLiteral("On") : QStringLiteral("Off");
    else if (entry.id == StudioKeys::actions)
        status = panel.activeApp.isEmpty() ? shortcut : std::optional<QString>(panel.activeApp);
    else
        status = shortcut;

    symbol = entry.id == AudioKeys::preview && !active ? QStringLiteral("speaker.wave.2.fill") : controlSymbol(entry);
    name = controlName(entry);
    // The lock line has little room, so it names a permission only when it is the sole one
    // missing. With A and B missing it reads "Set up access", while the hint lists "A, B".
    if (missing.size() == 1)
        lock = missing.front().title();
    else if (missing.size() > 1)
        lock = QStringLiteral("Set up access");

    if (missing.empty())
        hint = entry.detail;
    else
        hint = QStringLiteral("Set up ") + lockText +
               (toggle ? QStringLiteral(" to enable this tool.") : QStringLiteral(" to run this tool."));
    accessibleLabel = entry.id == AudioKeys::preview ? QStringLiteral("Quick Look preview sound") : entry.title;
    // Missing access takes precedence over the status here too, so a stored "On" is not read out
    // for a locked tool.
    accessibleValue = missing.empty() ? status.value_or(QString()) : QStringLiteral("Locked. Requires ") + lockText;
    QStringList lines{entry.title, hint};
    if (shortcut)
        lines.append(*shortcut);
    toolTip = lines.join(QLatin1Char('\n'));
}
