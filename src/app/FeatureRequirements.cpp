// Which permissions a catalogue entry needs, and which settings only refine another tool.

#include "app/Feature.h"

#include "app/Pref.h"

#include <QHash>

namespace {

const QStringList alwaysFinder{"finder.menu",     "finder.reopen",     "finder.new",    "finder.pasteFile",
                               "finder.quit",     "finder.newOnFocus", "studio.finder", "finder.show",
                               "organizer.trash", "files.invert",      "files.hidden",  "files.printFiles",
                               "files.newWindow"};

const QHash<QString, QStringList>& parentTable()
{
    static const QHash<QString, QStringList> table{
        {"tools.duration", {"tools.awake"}},
        {"tools.display", {"tools.awake"}},
        {"window.redApps", {"window.red"}},
        {"window.dragExclude", {"window.drag"}},
        {"window.raise", {"window.drag"}},
        {"window.guardApps", {"window.protect"}},
        {"apps.guardApps", {"apps.protect"}},
        {"apps.exceptLast", {"apps.quitLast"}},
        {"apps.rules", {"apps.idle"}},
        {"pointer.method", {"pointer.middle"}},
        {"pointer.sensitivity", {"pointer.volume", "pointer.brightness"}},
        {"pointer.shift", {"pointer.volume", "pointer.brightness"}},
        {"organizer.age", {"organizer.archive"}},
        {"organizer.alarms", {"organizer.ics"}},
    };
    return table;
}

} // namespace

const QSet<QString>& Feature::folderActions()
{
    static const QSet<QString> ids{"files.newFile",   "files.newFolder", "files.fromTemplate",
                                   "files.pasteFile", "files.newWindow", "files.terminal",
                                   "files.paste",     "files.moveHere",  "files.copyHere"};
    return ids;
}

std::vector<PermissionKey> Feature::requirements(const std::optional<QVariant>& value, Selection selection) const
{
    const bool isBool = value && value->typeId() == QMetaType::Bool;
    const bool isString = value && value->typeId() == QMetaType::QString;
    if (isBool && !value->toBool())
        return {}; // switching off needs nothing
    if (isString) {
        const QString text = value->toString();
        if (kind.is(Kind::Case::field) && text.isEmpty())
            return {};
        if (kind.is(Kind::Case::choice) && !kind.options.isEmpty() && text == kind.options.first())
            return {};
    }

    QString current;
    if (kind.is(Kind::Case::choice))
        current = isString ? value->toString() : Pref::defaults().string(id);
    if (id == QLatin1String("audio.music") && current == QLatin1String("All launches"))
        return {};

    std::vector<PermissionKey> result;
    if (access)
        result.push_back(PermissionKey::accessibility());

    if (id == QLatin1String("pointer.middle") || id == QLatin1String("pointer.volume") ||
        id == QLatin1String("pointer.brightness")) {
        result.push_back(PermissionKey::input());
    } else if (QStringList{"capture.text", "capture.translate", "capture.codes", "studio.shot", "studio.scroll"}
                   .contains(id)) {
        result.push_back(PermissionKey::screen());
    } else if (id == QLatin1String("apple.notes")) {
        result.push_back(PermissionKey::automation(QStringLiteral("com.apple.Notes")));
    } else if (id == QLatin1String("apple.mail")) {
        result.push_back(PermissionKey::automation(QStringLiteral("com.apple.mail")));
    } else if (id == QLatin1String("toggles.dark")) {
        result.push_back(PermissionKey::automation(QStringLiteral("com.apple.systemevents")));
    } else if (id == QLatin1String("audio.player")) {
        if (current == QLatin1String("Music"))
            result.push_back(PermissionKey::automation(QStringLiteral("com.apple.Music")));
        else if (current == QLatin1String("Spotify"))
            result.push_back(PermissionKey::automation(QStringLiteral("com.spotify.client")));
    } else if (id == QLatin1String("finder.delete")) {
        if (current == QLatin1String("Go back"))
            result.push_back(PermissionKey::finder());
    } else if (alwaysFinder.contains(id)) {
        result.push_back(PermissionKey::finder());
    } else if (folderActions().contains(id) && selection == Selection::fromFinder) {
        result.push_back(PermissionKey::finder());
    }
    return result;
}

QStringList Feature::parents() const
{
    return parentTable().value(id);
}
