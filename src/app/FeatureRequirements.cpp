// Which permissions a catalogue entry needs, and which settings only refine another tool.

#include "app/Feature.h"

#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "capture/CaptureKeys.h"
#include "finder/FinderKeys.h"
#include "input/PointerKeys.h"
#include "utilities/OrganizerKeys.h"
#include "utilities/ToolsKeys.h"
#include "windows/WindowKeys.h"
#include "workflows/StudioKeys.h"

#include <QHash>

namespace {

// These need Finder whatever the selection is. filesNewWindow is also in folderActions(), but
// requirements() tests this list first, so files already held do not spare it the permission.
const QStringList alwaysFinder{FinderKeys::menu,          FinderKeys::reopen,      FinderKeys::newText,
                               FinderKeys::pasteFile,     FinderKeys::quit,        FinderKeys::newOnFocus,
                               StudioKeys::finder,        FinderKeys::show,        OrganizerKeys::trash,
                               FinderKeys::filesInvert,   FinderKeys::filesHidden, FinderKeys::filesPrintFiles,
                               FinderKeys::filesNewWindow};

// Maps a setting to the tools it refines, by id. An entry may have several parents: sensitivity
// belongs to both volume and brightness. The table is built on the first call.
const QHash<QString, QStringList>& parentTable()
{
    static const QHash<QString, QStringList> table{
        {ToolsKeys::duration, {ToolsKeys::awake}},
        {ToolsKeys::display, {ToolsKeys::awake}},
        {WindowKeys::redApps, {WindowKeys::red}},
        {WindowKeys::dragExclude, {WindowKeys::drag}},
        {WindowKeys::raise, {WindowKeys::drag}},
        {WindowKeys::guardApps, {WindowKeys::protect}},
        {WindowKeys::appsGuardApps, {WindowKeys::appsProtect}},
        {WindowKeys::appsExceptLast, {WindowKeys::appsQuitLast}},
        {WindowKeys::appsRules, {WindowKeys::appsIdle}},
        {PointerKeys::method, {PointerKeys::middle}},
        {PointerKeys::sensitivity, {PointerKeys::volume, PointerKeys::brightness}},
        {PointerKeys::shift, {PointerKeys::volume, PointerKeys::brightness}},
        {OrganizerKeys::age, {OrganizerKeys::archive}},
        {OrganizerKeys::alarms, {OrganizerKeys::ics}},
    };
    return table;
}

} // namespace

// For these, requirements() asks for Finder only when the selection comes from Finder; a caller
// that holds the files does not need it, except for filesNewWindow.
const QSet<QString>& Feature::folderActions()
{
    static const QSet<QString> ids{
        FinderKeys::filesNewFile,   FinderKeys::filesNewFolder, FinderKeys::filesFromTemplate,
        FinderKeys::filesPasteFile, FinderKeys::filesNewWindow, FinderKeys::filesTerminal,
        FinderKeys::filesPaste,     FinderKeys::filesMoveHere,  FinderKeys::filesCopyHere};
    return ids;
}

// Works in three steps: values that switch the entry off return early with nothing, then the
// setting that counts is worked out, then the keys are collected. Accessibility comes first if the
// entry needs it, followed by at most one key chosen by id, so the result holds two keys at most.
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
        // The first option is the default, so choosing it counts as switching off. This applies
        // only to a value passed in: with no value, a stored default still goes on to the checks
        // below.
        if (kind.is(Kind::Case::choice) && !kind.options.isEmpty() && text == kind.options.first())
            return {};
    }

    // The choice about to be set, or the stored one when no text was passed. It stays empty for
    // other kinds, so the comparisons with an option name below match only choice entries.
    QString current;
    if (kind.is(Kind::Case::choice))
        current = isString ? value->toString() : Pref::defaults().string(id);
    // Comes before the access check, so this option drops the Accessibility key as well.
    if (id == AudioKeys::music && current == QLatin1String("All launches"))
        return {};

    std::vector<PermissionKey> result;
    if (access)
        result.push_back(PermissionKey::accessibility());

    // One chain, so the first match decides and the order of the branches matters for an id that
    // appears in two lists.
    if (id == PointerKeys::middle || id == PointerKeys::volume || id == PointerKeys::brightness) {
        result.push_back(PermissionKey::input());
    } else if (QStringList{CaptureKeys::text, CaptureKeys::translate, CaptureKeys::codes, StudioKeys::shot,
                           StudioKeys::scroll}
                   .contains(id)) {
        result.push_back(PermissionKey::screen());
    } else if (id == CaptureKeys::appleNotes) {
        result.push_back(PermissionKey::automation(QStringLiteral("com.apple.Notes")));
    } else if (id == CaptureKeys::appleMail) {
        result.push_back(PermissionKey::automation(QStringLiteral("com.apple.mail")));
    } else if (id == CaptureKeys::togglesDark) {
        result.push_back(PermissionKey::automation(QStringLiteral("com.apple.systemevents")));
    } else if (id == AudioKeys::player) {
        // The permission follows the chosen player; any other choice adds no key.
        if (current == QLatin1String("Music"))
            result.push_back(PermissionKey::automation(QStringLiteral("com.apple.Music")));
        else if (current == QLatin1String("Spotify"))
            result.push_back(PermissionKey::automation(QStringLiteral("com.spotify.client")));
    } else if (id == FinderKeys::deleteKey) {
        // Only this option needs Finder; other choices keep just the Accessibility key, if the
        // entry has access set.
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
    // An id that is not in the table gives an empty list, which means a tool of its own.
    return parentTable().value(id);
}
