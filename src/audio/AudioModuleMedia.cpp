// The audio module's media keys, sent to the chosen player, and the Music blocker.

#include "audio/AudioModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "audio/AudioKeys.h"
#include "platform/AppleScript.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Events.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace {

namespace Media = plat::Events::MediaKey;

// The player names are compared with the stored preference, so they must match the catalogue's
// choices exactly. "Music" and "Spotify" also go into the script as the application's name.
const QString music = QStringLiteral("Music");
const QString spotify = QStringLiteral("Spotify");
const QString podcasts = QStringLiteral("Podcasts");
const QString podcastsApp = QStringLiteral("com.apple.podcasts");
// These two must match the choices of the Music blocker's catalogue entry. The remaining choice,
// "Off", matches neither and so closes nothing.
const QString allLaunches = QStringLiteral("All launches");
const QString afterMediaKeys = QStringLiteral("Media keys");

// The action word of a transport key; empty for any other key.
QString actionWord(int key)
{
    switch (key) {
    case Media::play:
        return QStringLiteral("playpause");
    case Media::next:
    case Media::fast:
        return QStringLiteral("next track");
    case Media::previous:
    case Media::rewind:
        return QStringLiteral("previous track");
    default:
        return {};
    }
}

// The key code and modifier flags shared by the press and the release sent to Podcasts.
struct Keystroke {
    std::uint16_t code;
    plat::EventFlags flags;
};

// Turns an action word into the key that Podcasts is sent. A word that isn't one of the two track
// words, such as "playpause", falls through to the last keystroke, which has no modifier.
Keystroke podcastsKeystroke(const QString& word)
{
    if (word == QLatin1String("next track"))
        return {124, plat::EventFlag::command};
    if (word == QLatin1String("previous track"))
        return {123, plat::EventFlag::command};
    return {49, 0};
}

} // namespace

bool AudioModule::mediaKey(const plat::Event& event)
{
    if (event.type != plat::EventType::systemDefined || event.subtype != Media::subtype)
        return false;
    const QString word = actionWord(Media::key(event.data1));
    if (word.isEmpty())
        return false;
    // Noted before the player is looked at, and for releases and repeats too, because launched()
    // needs the time even when the key is left to the system.
    m_lastMediaKey = plat::Clock::uptime();
    const QString player = Pref::defaults().string(AudioKeys::player);
    // "Default", an unset preference or an unknown value isn't taken over: the key is reported as
    // unhandled.
    if (player != music && player != spotify && player != podcasts)
        return false;
    // Key-ups and auto-repeats of a key taken over are swallowed and do nothing.
    if (!Media::isKeyDown(event.data1) || Media::isRepeat(event.data1))
        return true;
    // The tap returns at once; the player is driven on a later turn.
    plat::post(this, [this, player, word] { playerAction(player, word); });
    return true;
}

// Podcasts gets keystrokes and needs no player authorization here; the other players are scripted
// and pass through the gate first.
void AudioModule::playerAction(const QString& player, const QString& word)
{
    if (player == podcasts) {
        sendToPodcasts(word);
        return;
    }
    // Until the gate is installed, a scripted player isn't driven at all, though mediaKey() has
    // already swallowed the key.
    if (!authorizePlayer)
        return;
    // The gate may answer later, when the module could be gone; the guarded pointer then turns the
    // answer into nothing.
    QPointer<AudioModule> self = this;
    authorizePlayer(player, [self, player, word] {
        if (self)
            self->controlByScript(player, word);
    });
}

void AudioModule::sendToPodcasts(const QString& word)
{
    auto& workspace = plat::Workspace::shared();
    const auto app = workspace.running(podcastsApp);
    if (!app) {
        // The key itself is dropped: Podcasts only opens.
        const QString path = workspace.urlForApplication(podcastsApp);
        if (!path.isEmpty())
            workspace.openApplication(path, this);
        return;
    }
    const Keystroke keystroke = podcastsKeystroke(word);
    // The press must come before the release. Both carry the same flags, so the modifier holds for
    // the whole keystroke.
    for (const bool down : {true, false}) {
        auto event = plat::Events::keyboard(keystroke.code, down);
        if (!event)
            continue;
        event->flags = keystroke.flags;
        event->userData = QV::eventTag;
        plat::Events::postToPid(app->pid(), *event);
    }
}

void AudioModule::controlByScript(const QString& player, const QString& word)
{
    // The word is script syntax and stays outside the quotes: "Spotify" and "next track" give tell
    // application "Spotify" to next track.
    const QString source = QStringLiteral("tell application \"") + player + QStringLiteral("\" to ") + word;
    if (plat::AppleScript::run(source).ok())
        return;
    plat::Dialogs::showMessage(QStringLiteral("Couldn’t control ") + player,
                               QStringLiteral("Check that the app is installed and Automation access is allowed."));
}

void AudioModule::launched(const plat::RunningApp& app)
{
    if (!app.isValid() || app.bundleIdentifier() != AudioKeys::musicApp)
        return;
    // With "Media keys", a key at uptime 100.0 closes Music launched at 101.5, but not at 102.0,
    // as the difference must stay below the window. Before the first key the difference is
    // infinite, so nothing is closed.
    const QString mode = Pref::defaults().string(AudioKeys::music);
    if (mode == allLaunches || (mode == afterMediaKeys && plat::Clock::uptime() - m_lastMediaKey < musicBlockWindow))
        app.terminate(); // a normal quit request; one Music declines is not repeated
}
