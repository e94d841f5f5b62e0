// Pins' companions on the "Enabled" page, shortcut recording and the suspension of input rules.

#include "app/Center.h"

#include "app/Publish.h"
#include "capture/CaptureKeys.h"
#include "input/BindingCenter.h"
#include "input/InputKeys.h"
#include "input/InputModule.h"
#include "input/InputRouter.h"
#include "platform/KeyCodes.h"
#include "platform/KeyMonitor.h"
#include "platform/Timer.h"

#include <QPointer>

namespace {

// Choices that only configure how another tool works, though nothing names them as its refinement.
const QStringList configuringChoices{CaptureKeys::screenshotsViewer, CaptureKeys::format, CaptureKeys::appleTextEdit,
                                     CaptureKeys::appleMaps};

} // namespace

// Entries with parents belong to another tool and never stand alone. Of the rest, toggles do, and
// so do choices outside configuringChoices; actions, configs and fields do not.
bool Center::isStandalone(const Feature& entry) const
{
    if (!entry.parents().isEmpty())
        return false;
    if (entry.kind.is(Feature::Kind::Case::toggle))
        return true;
    return entry.kind.is(Feature::Kind::Case::choice) && !configuringChoices.contains(entry.id);
}

// Together with blockedChoices() and configured() this splits the modified entries: each one lands
// in exactly one of the three lists.
std::vector<Feature> Center::active() const
{
    std::vector<Feature> result;
    for (const Feature& entry : m_features)
        if (entry.modified() && isStandalone(entry) && missing(entry).empty())
            result.push_back(entry);
    return result;
}

// Despite the name, toggles that lack access are listed here as well as choices.
std::vector<Feature> Center::blockedChoices() const
{
    std::vector<Feature> result;
    for (const Feature& entry : m_features)
        if (entry.modified() && isStandalone(entry) && !missing(entry).empty())
            result.push_back(entry);
    return result;
}

std::vector<Feature> Center::configured() const
{
    std::vector<Feature> result;
    for (const Feature& entry : m_features)
        if (entry.modified() && !isStandalone(entry))
            result.push_back(entry);
    return result;
}

QHash<QString, QString> Center::inspectNames() const
{
    QHash<QString, QString> names;
    for (const Feature& entry : m_features)
        names.insert(entry.id, entry.title);
    return names;
}

// Ends any recording in progress first. Only the sound shortcut has to pass the gate; other ids
// start recording at once, and so does sound if its entry is not found.
void Center::listen(const QString& id)
{
    cancel();
    const auto entry = id == InputKeys::sound ? feature(id) : std::nullopt;
    if (!entry) {
        beginListening(id);
        return;
    }
    QPointer<Center> self = this;
    gate(*entry, std::nullopt, [self, id](bool) {
        if (self)
            self->beginListening(id);
    });
}

// Pauses the router and clears held hyper state before the monitor starts, so existing rules do
// not act on the keys being recorded.
void Center::beginListening(const QString& id)
{
    m_recording = id;
    m_input->hyper().clearHeld();
    m_router->paused = true;
    QPointer<Center> self = this;
    m_token = std::make_unique<plat::KeyMonitor>(
        [self](const plat::Event& keyDown) { return self && self->recorded(keyDown); });
    Q_EMIT recordingChanged();
}

// Returns false to leave a key to the window. Recording ends on Escape or an accepted chord; after
// a refusal, or when inspecting, it stays open for another try.
bool Center::recorded(const plat::Event& keyDown)
{
    if (!m_recording)
        return false;
    using namespace plat::KeyCodes;
    // Shift does not count here: Return and Shift+Tab go to the window, while Command+Return is
    // taken as a chord.
    const bool chordModifier =
        keyDown.flags & (plat::EventFlag::control | plat::EventFlag::alternate | plat::EventFlag::command);
    const auto code = keyDown.keyCode;
    if ((code == Code::returnKey || code == Code::tab || code == Code::space || code == Code::keypadEnter) &&
        !chordModifier)
        return false; // the window's own keys: default button, focus, press
    // Modifiers are not looked at, so Command+Escape cancels too and cannot be recorded.
    if (code == Code::escape) {
        cancel();
        return true;
    }
    const Chord chord = Chord::fromEvent(keyDown);
    const QString id = *m_recording;
    // Inspecting only reports what the chord is used for and assigns nothing, so even chords that
    // would be refused for a shortcut are looked up.
    if (id == InputKeys::inspect) {
        publish(this, m_hint, chord.pretty() + QStringLiteral("   •   ") + m_bindings->inspect(chord, inspectNames()),
                &Center::hintChanged);
    } else if (!chord.acceptable()) {
        publish(this, m_hint, modifierHint, &Center::hintChanged);
    } else if (id == InputKeys::sound) {
        // Recording ends first, so the router is no longer paused when the chord is set.
        cancel();
        m_input->setSound(chord);
        return true;
    } else if (m_bindings->assign(chord, id)) {
        // The chord is already assigned at this point; a refused one falls through to the hint
        // that it is taken.
        cancel();
        return true;
    } else {
        publish(this, m_hint, takenHint, &Center::hintChanged);
    }
    return true;
}

// Can be called with no recording open, as listen() does each time.
void Center::cancel()
{
    if (m_token) {
        // The monitor may be the caller: stop it now, free it once it has returned.
        m_token->stop();
        // release() empties m_token at once, so beginListening() can store a new monitor before
        // the event loop deletes the old one.
        m_token.release()->deleteLater();
    }
    m_router->paused = false;
    publish(this, m_hint, QString(), &Center::hintChanged);
    publish(this, m_recording, std::optional<QString>(), &Center::recordingChanged);
}

void Center::toggleInputSuspension()
{
    if (m_router->suspended) {
        // Cleared before update() and sync(), so both see the router as resumed.
        m_router->suspended = false;
        m_router->update();
        m_input->hyper().sync();
        publish(this, m_inputSuspended, false, &Center::inputSuspendedChanged);
        return;
    }
    m_router->suspend();
}
