// The audio module's microphone: the toggle with its confirmation, the typing mute and what a
// change of the default input does to it.

#include "audio/AudioModule.h"

#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "audio/HAL.h"
#include "platform/Dialogs.h"

using namespace plat::AudioSystem;

void AudioModule::toggleMicrophone(std::function<void(std::optional<bool> muted)> completion)
{
    // The toggle takes over any typing mute, so the restore waiting for it must not run
    // afterwards.
    m_resume.cancel();
    m_resume = {};
    const auto request = m_microphone.toggle();
    if (!request) {
        // The caller hears of the failure before the message is shown.
        if (completion)
            completion(std::nullopt);
        plat::Dialogs::showMessage(QStringLiteral("Microphone control unavailable"),
                                   QStringLiteral("Check the default input and whether it supports hardware mute."));
        return;
    }
    plat::after(confirmDelay, this, [this, request = *request, completion = std::move(completion)] {
        // Checked apart from confirmed(), which also compares generations, because an overtaken
        // toggle must stay silent while an unconfirmed one shows a message.
        if (m_microphone.generation() != request.generation)
            return; // another toggle, a typing mute or a restore came in between
        if (m_microphone.confirmed(request)) {
            if (completion)
                completion(request.muted);
            return;
        }
        if (completion)
            completion(std::nullopt);
        plat::Dialogs::showMessage(QStringLiteral("Microphone state unverified"),
                                   QStringLiteral("The input changed or the device did not confirm the change. "
                                                  "Check your microphone in Sound settings."));
    });
}

void AudioModule::whileTyping()
{
    if (!Pref::defaults().boolean(AudioKeys::typing))
        return;
    const auto generation = m_microphone.beginTyping(inUse);
    // No generation means that no typing mute is held for this key, so no restore is scheduled.
    if (!generation)
        return;
    // Each key that counts pushes the restore back: keys at 0 and 0.3 seconds restore at 0.85, not
    // at 0.55. The generation ties the restore to the latest key.
    m_resume.cancel();
    m_resume = plat::after(typingRestoreDelay, this, [this, generation] { m_microphone.restore(generation); });
}

void AudioModule::restoreMic()
{
    m_resume.cancel();
    m_resume = {};
    // Passing no generation skips the comparison, so the mute ends whichever key came last.
    m_microphone.restore(std::nullopt);
}

void AudioModule::defaultInputChanged()
{
    if (!m_inputListener.isActive())
        return;
    // Must be read before inputChanged(), which may forget the typing mute; the difference between
    // the two shows that the input was replaced.
    const bool wasTyping = m_microphone.typing().has_value();
    m_microphone.inputChanged();
    // Typing goes on: the new input is muted when it is in use.
    if (wasTyping && !m_microphone.typing())
        whileTyping();
}

bool AudioModule::inUse(const MicrophoneControl::Input& input)
{
    // Both tests must hold. A device can be running for playback alone, so some process must also
    // report that it is recording. A value that can't be read counts as not recording.
    std::uint32_t running = 0;
    if (getUInt32(input.id, {Selector::deviceIsRunningSomewhere}, running) != noErr || running != 1)
        return false;
    for (ObjectID process : HAL::ids(Selector::processObjectList)) {
        std::uint32_t recording = 0;
        if (getUInt32(process, {Selector::processIsRunningInput}, recording) == noErr && recording == 1)
            return true;
    }
    return false;
}
