// The session HUD: keep awake and the Quick Look mute, as the settings change.

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pref.h"
#include "app/QuorvaDelegate.h"
#include "audio/AudioKeys.h"
#include "utilities/ToolsKeys.h"

namespace {

Island::Message message(const char* symbol, const QString& title, const QString& detail)
{
    return {QString::fromLatin1(symbol), title, detail, {}, Island::displayUnderPointer()};
}

} // namespace

// Compares the settings with the values remembered from the previous call and shows only what
// differs, so a call after an unrelated change shows nothing new. Each path out must end in
// remember(), or the same change would be announced again on the next call.
void QuorvaDelegate::updateSession()
{
    const auto& defaults = Pref::defaults();
    const bool muted = defaults.boolean(AudioKeys::preview);
    const bool awake = defaults.boolean(ToolsKeys::awake);
    const bool shown = defaults.boolean(CenterKeys::sessionIsland);
    const QString duration = defaults.string(ToolsKeys::duration);
    auto remember = [&] {
        m_lastMuted = muted;
        m_lastAwake = awake;
        m_lastIsland = shown;
        m_lastDuration = duration;
    };
    // Changes made while the island is off are remembered without being shown. As m_lastIsland is
    // then false, turning the island back on while keep awake runs presents the session again.
    if (!shown) {
        m_island.dismiss();
        remember();
        return;
    }
    // Holds when keep awake starts, when the island is turned on during it, or when its duration
    // changes.
    if (awake && !(m_lastAwake && m_lastIsland && m_lastDuration == duration)) {
        Island::Message session = message("cup.and.saucer.fill", QStringLiteral("Keep awake"), duration);
        QPointer<QuorvaDelegate> self = this;
        session.action = [self] {
            // The setting is read again when the action runs, since keep awake may have ended
            // after the island was shown.
            if (self && Pref::defaults().boolean(ToolsKeys::awake))
                self->m_model.perform(ToolsKeys::awake);
        };
        m_island.session = session;
        m_island.notice.reset();
        m_island.ensurePanel();
        m_island.present(Island::Form::expanded);
    }
    // Needs the remembered value: keep awake that was already off ends nothing and gives no
    // notice.
    if (!awake && m_lastAwake) {
        m_island.dismiss();
        m_island.notice = message("moon.zzz.fill", QStringLiteral("Sleep allowed"), QStringLiteral("Keep awake ended"));
        m_island.ensurePanel();
        m_island.present(Island::Form::expanded);
    }
    // Comes last, so when keep awake ends and the mute changes in one call, this notice replaces
    // the one about sleep.
    if (muted != m_lastMuted) {
        m_island.notice =
            muted ? message("speaker.slash.fill", QStringLiteral("Quick Look"), QStringLiteral("Previews muted"))
                  : message("speaker.wave.2.fill", QStringLiteral("Quick Look"), QStringLiteral("Sound on"));
        m_island.ensurePanel();
        m_island.present(Island::Form::expanded);
    }
    remember();
}
