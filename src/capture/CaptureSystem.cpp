// The building blocks of the system actions, and the table from tool id to action.

#include "capture/CaptureSystem.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "app/StoredRecord.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureError.h"
#include "capture/NoteLink.h"
#include "platform/AppleScript.h"
#include "platform/Dialogs.h"
#include "platform/Notices.h"
#include "platform/PrefDomains.h"
#include "platform/ProcessRunner.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QUrl>

#include <functional>

namespace CaptureSystem {

// The actions with their own files.
void mapsLanguage();
// These declarations stand outside the unnamed namespace below on purpose: inside it they would
// name separate, file-local functions, and the definitions with external linkage would not be
// found.
void mailLink();
void noteLink();
void airDrop();

namespace {

// Thrown by set, writeBack and restoreOrPause when a domain cannot be saved; run turns it into an
// alert.
const QString notSaved = QStringLiteral("macOS could not save this preference.");
// pane appends its suffix directly, so suffixes leave out "com.apple.":
// "Network-Settings.extension?VPN" becomes
// "x-apple.systempreferences:com.apple.Network-Settings.extension?VPN".
const QString paneAddress = QStringLiteral("x-apple.systempreferences:com.apple.");

// No domain stands for the global one. Reads, writes and saves all resolve it here, so a value is
// never read from one domain and saved to another.
QString domainName(const std::optional<QString>& domain)
{
    return domain.value_or(plat::PrefDomains::globalDomain);
}

void alert(const QString& title, const QString& text)
{
    plat::Dialogs::showMessage(title, text);
}

// Flips a Bool preference; a missing value or one of another type counts as `absent`.
void flip(const std::optional<QString>& domain, const QString& key, bool absent, const QString& title)
{
    // The type is checked because a stored number or string would otherwise be converted to a
    // Bool. With `absent` true and no stored value, the result is false, so the first run writes
    // the opposite of the system's default.
    const QVariant now = plat::PrefDomains::copy(key, domainName(domain));
    const bool on = !(now.typeId() == QMetaType::Bool ? now.toBool() : absent);
    set(domain, key, on);
    // Reached only when set has saved the value, since a failed save throws past it.
    alert(title, on ? QStringLiteral("On") : QStringLiteral("Off"));
}

// Writes saved values back in order (removing keys the dictionary lacks), saving after each.
void writeBack(const std::optional<QString>& domain, const QStringList& keys, const QVariantMap& saved)
{
    // The first failed save ends the loop and leaves the later keys unwritten. Callers therefore
    // keep the saved dictionary until this returns, and running it again from the start is
    // harmless.
    for (const QString& key : keys) {
        // For a key the dictionary lacks, value() gives an invalid QVariant, which removes the
        // preference instead of writing an empty one.
        plat::PrefDomains::set(key, saved.value(key), domainName(domain));
        if (!plat::PrefDomains::synchronize(domainName(domain)))
            throw CaptureError(notSaved);
    }
}

// The five System Settings switches, by tool id.
struct Switch {
    // A suffix in the form pane takes, without the leading "com.apple.".
    QString pane;
    // Alternative wordings, such as American and British spelling, because the text on screen
    // differs between systems.
    QStringList labels;
    // Empty for the switches that need no button, such as True Tone.
    QStringList buttons;
};

// The table is built on the first call and returned by reference, so the iterators that run takes
// from two separate calls belong to the same container and may be compared.
const QHash<QString, Switch>& switches()
{
    static const QHash<QString, Switch> table = {
        {QStringLiteral("toggles.night"),
         {QStringLiteral("Displays-Settings.extension"),
          {QStringLiteral("Turn On Until Tomorrow"), QStringLiteral("Turn Off Until Tomorrow"),
           QStringLiteral("Manual"), QStringLiteral("Enable until tomorrow")},
          {QStringLiteral("Night Shift")}}},
        {QStringLiteral("toggles.tone"),
         {QStringLiteral("Displays-Settings.extension"), {QStringLiteral("True Tone")}, {}}},
        {QStringLiteral("toggles.gray"),
         {QStringLiteral("Accessibility-Settings.extension?Display"),
          {QStringLiteral("Color Filters"), QStringLiteral("Colour Filters"), QStringLiteral("Use color filters"),
           QStringLiteral("Use colour filters")},
          {}}},
        {QStringLiteral("toggles.keys"),
         {QStringLiteral("Keyboard-Settings.extension?FunctionKeys"),
          {QStringLiteral("Use F1, F2, etc. keys as standard function keys"),
           QStringLiteral("Use F1, F2, etc. keys as standard function keys on external keyboards")},
          {}}},
        {QStringLiteral("toggles.phone"),
         {QStringLiteral("Notifications-Settings.extension"),
          {QStringLiteral("Allow notifications from iPhone"),
           QStringLiteral("Allow notifications and Live Activities from iPhone")},
          {QStringLiteral("Allow notifications from iPhone"),
           QStringLiteral("Allow notifications and Live Activities from iPhone")}}},
    };
    return table;
}

// An entry may throw CaptureError, because run calls it inside its try block. An id must not also
// appear in switches(), which is searched first and would hide the entry here.
const QHash<QString, std::function<void()>>& actions()
{
    using std::nullopt;
    // Captured by value below: the table is static and outlives this local string.
    const QString windowManager = QStringLiteral("com.apple.WindowManager");
    static const QHash<QString, std::function<void()>> table = {
        {QStringLiteral("screenshots.pointer"),
         [] {
             flip(QStringLiteral("com.apple.screencapture"), QStringLiteral("showsCursor"), false,
                  QStringLiteral("Pointer in screenshots"));
         }},
        {QStringLiteral("apple.textedit"),
         [] {
             // The file picker is on unless the user turned it off.
             flip(QStringLiteral("com.apple.TextEdit"),
                  QStringLiteral("NSShowAppCentricOpenPanelInsteadOfUntitledFile"), true,
                  QStringLiteral("Show the file picker on launch"));
         }},
        {QStringLiteral("apple.maps"), [] { mapsLanguage(); }},
        {QStringLiteral("apple.mail"), [] { mailLink(); }},
        {QStringLiteral("apple.notes"), [] { noteLink(); }},
        {QStringLiteral("toggles.dark"),
         [] {
             // The script reads and inverts the mode in one statement, so no state is kept on this
             // side.
             script(QStringLiteral("tell application \"System Events\" to tell appearance preferences to set dark "
                                   "mode to not dark mode"));
         }},
        {QStringLiteral("toggles.low"), [] { reviewPower(); }},
        {QStringLiteral("toggles.icons"),
         [windowManager] {
             flip(windowManager, QStringLiteral("StandardHideDesktopIcons"), false,
                  QStringLiteral("Hide desktop icons"));
         }},
        {QStringLiteral("toggles.widgets"),
         [windowManager] {
             flip(windowManager, QStringLiteral("StandardHideWidgets"), false, QStringLiteral("Hide desktop widgets"));
         }},
        {QStringLiteral("toggles.menu"),
         [] {
             flip(nullopt, QStringLiteral("_HIHideMenuBar"), false, QStringLiteral("Automatically hide the menu bar"));
             // Sent after flip has saved the value, so that listeners read the new one; when
             // saving fails, flip throws and nothing is announced.
             plat::Notices::shared().postDistributed(QStringLiteral("com.apple.HIToolbox.hideMenuBarChanged"));
         }},
        {QStringLiteral("toggles.corners"), [] { hotCorners(); }},
        {QStringLiteral("system.sleep"),
         [] { launch(QStringLiteral("/usr/bin/pmset"), {QStringLiteral("displaysleepnow")}); }},
        {QStringLiteral("system.saver"),
         [] {
             launch(QStringLiteral("/usr/bin/open"), {QStringLiteral("-a"), QStringLiteral("ScreenSaverEngine")});
         }},
        {QStringLiteral("system.dns"),
         [] {
             // Both commands share one shell script and so one administrator prompt; the && skips
             // the second when flushing fails.
             script(QStringLiteral("do shell script \"/usr/bin/dscacheutil -flushcache && /usr/bin/killall -HUP "
                                   "mDNSResponder\" with administrator privileges"));
         }},
        {QStringLiteral("system.drag"),
         [] {
             // The first run saves the present delay and writes 100000; the next puts the old
             // delay back, or removes the key if there was none.
             restoreOrPause(nullopt, {QStringLiteral("NSDragAndDropTextDelay")}, dragSaved, 100000,
                            QStringLiteral("Text dragging"));
         }},
        {QStringLiteral("system.accent"), [] { accent(); }},
        {QStringLiteral("system.vpn"), [] { pane(QStringLiteral("Network-Settings.extension?VPN")); }},
        {QStringLiteral("system.email"),
         [] {
             pane(QStringLiteral("systempreferences.AppleIDSettings?email/prefs/storage?root=APPLE_ACCOUNT&path="
                                 "ICLOUD_SERVICE/PRIVATE_EMAIL_MANAGE"));
         }},
        {QStringLiteral("system.relay"),
         [] {
             pane(QStringLiteral("systempreferences.AppleIDSettings?email/prefs/accountDetails?path=InternetPrivacy"));
         }},
        {QStringLiteral("sharing.preferences"), [] { pane(QStringLiteral("AirDrop-Handoff-Settings.extension")); }},
        {QStringLiteral("sharing.extensions"),
         [] { pane(QStringLiteral("ExtensionsPreferences?extensionPointIdentifier=com.apple.share-services")); }},
        {QStringLiteral("sharing.airdrop"), [] { airDrop(); }},
    };
    return table;
}

} // namespace

void run(const QString& id)
{
    // Catches only what is thrown before the action returns. Work that ends later, such as a tool
    // started by launch or the delayed part of airDrop, has to show its own message.
    try {
        if (const auto found = switches().constFind(id); found != switches().constEnd()) {
            CaptureAX::toggle(found->pane, found->labels, found->buttons);
            return;
        }
        if (const auto found = actions().constFind(id); found != actions().constEnd())
            (*found)();
    } catch (const CaptureError& error) {
        alert(QStringLiteral("Action unavailable"), error.message());
    }
}

void set(const std::optional<QString>& domain, const QString& key, const QVariant& value)
{
    plat::PrefDomains::set(key, value, domainName(domain));
    if (!plat::PrefDomains::synchronize(domainName(domain)))
        throw CaptureError(notSaved);
}

std::optional<int> choose(const QString& title, const QString& text, const QStringList& options)
{
    plat::Alert request = QV::alert(title, text);
    // The pop-up starts at index 0, so pressing Apply at once picks the first option.
    request.popUp = plat::AlertPopUp{options, 0, QSizeF(280, 26)};
    request.buttons = {{QStringLiteral("Apply"), {}}, {QStringLiteral("Cancel"), {}}};
    int selected = -1;
    // Button 0 is Apply. The range check matters because callers use the index directly on their
    // own tables; with it, an empty option list or a missing selection counts as cancelled.
    if (plat::Dialogs::runAlert(request, &selected) != 0 || selected < 0 || selected >= options.size())
        return std::nullopt;
    return selected;
}

QString script(const QString& source)
{
    // Blank source is refused before it reaches the script runner.
    if (source.trimmed().isEmpty())
        throw CaptureError(QStringLiteral("Could not run the AppleScript."));
    const plat::AppleScript::Result result = plat::AppleScript::run(source);
    if (!result.ok())
        throw CaptureError(result.errorMessage.isEmpty()
                               ? QStringLiteral("macOS declined the request. Check Automation permissions.")
                               : result.errorMessage);
    // A script that succeeds without a value gives an empty string, which mailLink and noteLink
    // treat as nothing selected.
    return result.value.value_or(QString());
}

void pane(const QString& suffix)
{
    const QUrl url(paneAddress + suffix);
    // An invalid address is never passed on to be opened. Failure is shown here and not thrown, so
    // the caller carries on as after a success.
    if (!url.isValid() || !plat::Workspace::shared().openURL(url))
        alert(QStringLiteral("Could not open System Settings"), QString());
}

void launch(const QString& path, const QStringList& arguments)
{
    // The exit status arrives after launch has returned, when run can no longer catch an
    // exception, so a non-zero status is posted as an alert of its own.
    const auto started = plat::ProcessRunner::start(path, arguments, [](int status) {
        if (status != 0)
            plat::post(nullptr, [] { alert(QStringLiteral("macOS couldn’t complete that action."), QString()); });
    });
    // A tool that never started has no exit status to report, so this failure is thrown to the
    // caller at once.
    if (!started.child)
        throw CaptureError(started.error);
}

// Saves the keys' present values under `token`. A stored value that is no dictionary is not
// replaced unseen: it is set aside unchanged first, and the user is told where.
void backup(const std::optional<QString>& domain, const QStringList& keys, const QString& token, const QString& title)
{
    // Leaving a key out records that it had no value: writeBack later removes exactly those keys.
    // With three keys of which one is set, the dictionary holds one entry.
    QVariantMap saved;
    for (const QString& key : keys)
        if (const QVariant value = plat::PrefDomains::copy(key, domainName(domain)); value.isValid())
            saved.insert(key, value);
    StoredRecord record(Pref::defaults(), token);
    // Nothing stored is the normal case and sets nothing aside; only a value of another type is
    // marked.
    if (record.stored().isValid() && record.stored().typeId() != QMetaType::QVariantMap)
        record.markUnreadable();
    if (const QString aside = record.write(saved).keptAside; !aside.isEmpty())
        alert(title, QStringLiteral("Saved settings that could not be read were kept as “%1”.").arg(aside));
}

void restoreOrPause(const std::optional<QString>& domain, const QStringList& keys, const QString& token, int paused,
                    const QString& title)
{
    // The type of the stored value decides the direction: a dictionary means paused, so restore;
    // anything else, or nothing, means pause now.
    const QVariant saved = Pref::defaults().object(token);
    if (saved.typeId() == QMetaType::QVariantMap) {
        // The dictionary stays until every key is back, so a failure restores again next time.
        writeBack(domain, keys, saved.toMap());
        // Removing the dictionary ends the pause. Done before writeBack, a failed save would lose
        // the user's values.
        Pref::defaults().remove(token);
        alert(title, QStringLiteral("Previous settings restored."));
        return;
    }
    // Must come before the first write, or the paused values would be saved as the user's own.
    // Should a write below fail halfway, the dictionary already exists and the next run restores
    // from it.
    backup(domain, keys, token, title);
    for (const QString& key : keys) {
        // Widened to qint64 so that the preference is stored as an integer.
        plat::PrefDomains::set(key, qint64(paused), domainName(domain));
        if (!plat::PrefDomains::synchronize(domainName(domain)))
            throw CaptureError(notSaved);
    }
    alert(title, QStringLiteral("Paused. Run this action again to restore your previous settings."));
}

void hotCorners()
{
    // Gives the keys "wvous-tl-corner", "wvous-tr-corner", "wvous-bl-corner" and
    // "wvous-br-corner".
    QStringList keys;
    for (const char* corner : {"tl", "tr", "bl", "br"})
        keys.append(QStringLiteral("wvous-") + QLatin1String(corner) + QStringLiteral("-corner"));
    // 1 is the Dock's value for a corner without an action.
    restoreOrPause(QStringLiteral("com.apple.dock"), keys, cornersSaved, 1, QStringLiteral("Hot corners"));
    // After the alert has closed, so the Dock rereads the corners as they now are.
    launch(QStringLiteral("/usr/bin/killall"), {QStringLiteral("Dock")});
}

void accent()
{
    struct Option {
        const char* title;
        int enclosure;
    };
    // The position in this table is the index choose returns: picking the third row gives 2 and so
    // enclosure 5. New rows need no other change, since the restore entry is found by the table's
    // size.
    static const Option options[] = {
        {"iMac · Yellow", 3},         {"iMac · Green", 4},          {"iMac · Blue", 5},
        {"iMac · Pink", 6},           {"iMac · Purple", 7},         {"iMac · Orange", 8},
        {"MacBook Neo · Indigo", 15}, {"MacBook Neo · Citrus", 16}, {"MacBook Neo · Blush", 17},
    };
    // The order is fixed: the code below writes these keys by position, while backup and writeBack
    // use them as one set.
    const QStringList keys = {QStringLiteral("NSColorSimulateHardwareAccent"),
                              QStringLiteral("NSColorSimulatedHardwareEnclosureNumber"),
                              QStringLiteral("AppleAccentColor")};
    QStringList titles;
    // The titles hold a character outside ASCII, so they are decoded as UTF-8.
    for (const Option& option : options)
        titles.append(QString::fromUtf8(option.title));
    // Must stay last: its index then equals the number of colours, 9 for the nine rows above.
    titles.append(QStringLiteral("Restore previous accent"));
    const auto chosen = choose(QStringLiteral("Hardware accent"),
                               QStringLiteral("Availability varies by Mac. Reopen apps to see the change. Choose This "
                                              "Mac in Appearance if necessary."),
                               titles);
    if (!chosen)
        return;
    const QString changed = QStringLiteral("AppleColorPreferencesChangedNotification");
    // A dictionary here means that a simulated colour is in use and the user's own is saved.
    const QVariant saved = Pref::defaults().object(accentPrevious);
    if (*chosen == int(std::size(options))) {
        if (saved.typeId() != QMetaType::QVariantMap) {
            alert(QStringLiteral("No previous color saved."), QString());
            return;
        }
        writeBack(std::nullopt, keys, saved.toMap());
        // Reached only when every key is back; if writeBack throws, the dictionary stays and
        // restoring can be tried again.
        Pref::defaults().remove(accentPrevious);
        plat::Notices::shared().postDistributed(changed);
        return;
    }
    // Only the first hardware colour saves: the dictionary keeps the user's own colour.
    if (saved.typeId() != QMetaType::QVariantMap)
        backup(std::nullopt, keys, accentPrevious, QStringLiteral("Hardware accent"));
    set(std::nullopt, keys[0], true);
    set(std::nullopt, keys[1], qint64(options[*chosen].enclosure));
    set(std::nullopt, keys[2], QVariant());
    // Sent once, after all three keys are saved, so that listeners do not read a half-changed set.
    // The last set removed the user's accent colour, which the dictionary still holds.
    plat::Notices::shared().postDistributed(changed);
}

std::optional<QString> noteURL(const QString& noteId)
{
    // An id of another form is an ordinary result and not an error here; noteLink turns it into
    // its own message.
    const auto link = NoteLink::fromNoteId(noteId);
    if (!link)
        return std::nullopt;
    return link->url();
}

} // namespace CaptureSystem
