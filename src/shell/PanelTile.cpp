#include "shell/PanelTile.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "shell/QuickPanel.h"

namespace {

const QString previewId = QStringLiteral("audio.preview");

QString keyName(const PermissionKey& key)
{
    return key.isAutomation() ? key.title() + QStringLiteral(" automation") : key.title();
}

} // namespace

QString PanelTile::controlSymbol(const Feature& feature)
{
    return feature.symbol();
}

QString PanelTile::controlName(const Feature& feature)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("audio.preview"), QStringLiteral("Quick Look")},
        {QStringLiteral("capture.color"), QStringLiteral("Copy color")},
        {QStringLiteral("audio.devices"), QStringLiteral("Audio devices")},
        {QStringLiteral("toggles.dark"), QStringLiteral("Dark mode")},
    };
    return names.value(feature.id, feature.title);
}

PanelTile::PanelTile(const QuickPanel& panel, const Feature& entry) : feature(entry)
{
    const auto missing = panel.model->missing(panel.lockTarget(entry));
    QStringList names;
    for (const PermissionKey& key : missing)
        names.append(keyName(key));
    const QString lockText = names.join(QStringLiteral(", "));
    const bool toggle = entry.kind.is(Feature::Kind::Case::toggle);
    const bool on = toggle && Pref::defaults().boolean(entry.id);
    active = on && missing.empty();

    const auto& saved = panel.model->bindings().saved();
    const std::optional<QString> shortcut =
        saved.contains(entry.id) ? std::optional<QString>(saved.value(entry.id).pretty()) : std::nullopt;
    if (entry.id == previewId)
        status = active ? QStringLiteral("Muted") : QStringLiteral("Sound on");
    else if (toggle)
        status = on ? QStringLiteral("On") : QStringLiteral("Off");
    else if (entry.id == QuickPanel::actionsId)
        status = panel.activeApp.isEmpty() ? shortcut : std::optional<QString>(panel.activeApp);
    else
        status = shortcut;

    symbol = entry.id == previewId && !active ? QStringLiteral("speaker.wave.2.fill") : controlSymbol(entry);
    name = controlName(entry);
    if (missing.size() == 1)
        lock = missing.front().title();
    else if (missing.size() > 1)
        lock = QStringLiteral("Set up access");

    if (missing.empty())
        hint = entry.detail;
    else
        hint = QStringLiteral("Set up ") + lockText +
               (toggle ? QStringLiteral(" to enable this tool.") : QStringLiteral(" to run this tool."));
    accessibleLabel = entry.id == previewId ? QStringLiteral("Quick Look preview sound") : entry.title;
    accessibleValue = missing.empty() ? status.value_or(QString()) : QStringLiteral("Locked. Requires ") + lockText;
    QStringList lines{entry.title, hint};
    if (shortcut)
        lines.append(*shortcut);
    toolTip = lines.join(QLatin1Char('\n'));
}
