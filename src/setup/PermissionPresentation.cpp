/*
 * Maps a permission key or state to what the screens draw for it: symbol, colour, explanatory
 * sentence, names and status words. Nothing here changes state; the answers depend on the argument
 * and a constant table. The kinds other than automation are settled in a switch, while automation
 * keys break out of it and are told apart by bundle identifier, with a general answer for an app
 * that is not recognised.
 */
#include "setup/PermissionPresentation.h"

#include "shell/kit/GroupColor.h"

namespace PermissionPresentation {

namespace {

// One row of the table: the bundle identifier to match, and the symbol and colour group that
// icon() and colorGroup() take from it. The sentence for the same app is chosen separately in
// purpose(), so a new row alone leaves that app with the general sentence.
struct Target {
    const char* bundle;
    const char* icon;
    Group color;
};

// The automation targets the screens know; bundle ids compared exactly.
const Target targets[] = {
    {"com.apple.finder", "macwindow", Group::finder}, {"com.apple.systemevents", "switch.2", Group::capture},
    {"com.apple.Notes", "note.text", Group::toggles}, {"com.apple.mail", "envelope", Group::finder},
    {"com.apple.Music", "music.note", Group::audio},  {"com.spotify.client", "waveform", Group::windows},
};

// Returns a pointer into the static table, so nobody frees it. Null means either a key that is not
// automation or an app without a row, and callers supply their own fallback.
const Target* known(const PermissionKey& key)
{
    if (!key.isAutomation())
        return nullptr;
    for (const Target& target : targets)
        if (key.bundleIdentifier() == QLatin1String(target.bundle))
            return &target;
    return nullptr;
}

} // namespace

QString icon(const PermissionKey& key)
{
    switch (key.kind()) {
    case PermissionKey::Case::accessibility:
        return QStringLiteral("accessibility");
    case PermissionKey::Case::screen:
        return QStringLiteral("viewfinder");
    case PermissionKey::Case::input:
        return QStringLiteral("hand.tap");
    case PermissionKey::Case::automation:
        break;
    }
    // An automation key without a row gets "waveform", the symbol that com.spotify.client has too.
    const Target* target = known(key);
    return QString::fromLatin1(target ? target->icon : "waveform");
}

Group colorGroup(const PermissionKey& key)
{
    switch (key.kind()) {
    case PermissionKey::Case::accessibility:
        return Group::finder;
    case PermissionKey::Case::screen:
        return Group::capture;
    case PermissionKey::Case::input:
        return Group::windows;
    case PermissionKey::Case::automation:
        break;
    }
    const Target* target = known(key);
    return target ? target->color : Group::capture;
}

Color::Adaptive color(const PermissionKey& key)
{
    return Groups::color(colorGroup(key));
}

QString purpose(const PermissionKey& key)
{
    switch (key.kind()) {
    case PermissionKey::Case::accessibility:
        return QStringLiteral("Move windows, customize clicks and use shortcuts.");
    case PermissionKey::Case::screen:
        return QStringLiteral("Capture a region, scroll a page or copy text from your screen.");
    case PermissionKey::Case::input:
        return QStringLiteral("Recognize custom taps and swipes on your trackpad.");
    case PermissionKey::Case::automation:
        break;
    }
    const QString& bundle = key.bundleIdentifier();
    if (bundle == QLatin1String("com.apple.finder"))
        return QStringLiteral("Use selected files, manage windows and run Finder actions.");
    if (bundle == QLatin1String("com.apple.systemevents"))
        return QStringLiteral("Switch between light and dark mode.");
    if (bundle == QLatin1String("com.apple.Notes"))
        return QStringLiteral("Copy or open links to notes.");
    if (bundle == QLatin1String("com.apple.mail"))
        return QStringLiteral("Copy a link to a selected email.");
    if (bundle == QLatin1String("com.apple.Music") || bundle == QLatin1String("com.spotify.client"))
        return QStringLiteral("Adjust ") + key.title() + QStringLiteral(" volume and control playback.");
    // The general sentence for an automation key that none of the tests above matched: a title of
    // "Calendar" gives "Control Calendar."
    return QStringLiteral("Control ") + key.title() + QLatin1Char('.');
}

QString heading(const PermissionKey& key)
{
    return key.isAutomation() ? key.title() + QStringLiteral(" automation") : key.title();
}

QString paneName(const PermissionKey& key)
{
    return key.kind() == PermissionKey::Case::screen ? QStringLiteral("Screen & System Audio Recording") : key.title();
}

QString label(PermissionState state)
{
    switch (state) {
    case PermissionState::granted:
        return QStringLiteral("Verified");
    case PermissionState::missing:
        return QStringLiteral("Set up");
    case PermissionState::denied:
        return QStringLiteral("Off");
    case PermissionState::notRunning:
        return QStringLiteral("App closed");
    case PermissionState::notInstalled:
        return QStringLiteral("Not installed");
    case PermissionState::unknown:
        // Leaves the switch for the final return, which also covers a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("Check access");
}

bool verified(PermissionState state)
{
    return state == PermissionState::granted;
}

} // namespace PermissionPresentation
