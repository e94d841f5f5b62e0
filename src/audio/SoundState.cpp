/*
 * Keeps the last reading of the default output and derives the status line, icon and name from it.
 * Polling, and every level change that passes the first checks, goes through the same reading
 * step, which signals only when something differs. Drags and arrow keys both end in one write
 * path, which applies the mixer's limit and confirms the device before writing. A refused write
 * marks that device as not adjustable until a reading finds another output.
 */
#include "audio/SoundState.h"

#include "audio/HAL.h"
#include "audio/MixerKit.h"

#include <algorithm>
#include <cmath>

using namespace plat::AudioSystem;

namespace {

const Address volumeAddress{Selector::virtualMainVolume, Scope::output, mainElement};

QString percent(float fraction)
{
    // Rounds to the nearest whole percent: 0.626 gives 63%.
    return QString::number(std::lround(double(fraction) * 100)) + QLatin1Char('%');
}

} // namespace

SoundState::SoundState(MixerKit& mixer, QObject* parent) : QObject(parent), m_mixer(mixer) {}

bool SoundState::adjustable() const
{
    // Both sides may be empty, but without a device writable is false, so two empty values never
    // decide the result.
    return m_output.writable && m_output.device != m_rejected;
}

QString SoundState::status() const
{
    if (!m_output.device)
        return QStringLiteral("No sound output");
    const QString prefix = m_output.muted ? QStringLiteral("Muted · ") : QString();
    const QString level = percent(m_output.level.value_or(0));
    if (adjustable()) {
        // Asking the mixer to limit full volume yields the ceiling itself; a result of 1 means
        // there is no limit to show.
        const float limit = m_mixer.limited(1, m_output.device->id);
        const QString suffix = limit < 1 ? QStringLiteral(" · Limit ") + percent(limit) : QString();
        return prefix + level + suffix;
    }
    return prefix + (m_output.level ? level + QStringLiteral(" · ") : QString()) +
           QStringLiteral("Use device controls");
}

QString SoundState::icon() const
{
    if (m_output.muted)
        return QStringLiteral("speaker.slash.fill");
    const float level = m_output.level.value_or(0);
    if (level == 0)
        return QStringLiteral("speaker.fill");
    // The bounds are strict, so a level of exactly 0.33 already shows two waves.
    if (level < 0.33f)
        return QStringLiteral("speaker.wave.1.fill");
    if (level < 0.67f)
        return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

QString SoundState::deviceName() const
{
    return m_output.device ? m_output.device->name : QStringLiteral("System output");
}

void SoundState::readOutput()
{
    Output reading;
    if (const auto device = defaultDevice(Scope::output)) {
        const auto uid = HAL::name(*device, Selector::deviceUID);
        if (uid && !uid->isEmpty()) {
            reading.device = MixerOutput{
                *uid, HAL::name(*device, Selector::name).value_or(QStringLiteral("System output")), *device};
            std::uint32_t mute = 0;
            reading.muted =
                getUInt32(*device, {Selector::mute, Scope::output, mainElement}, mute) == noErr && mute != 0;
            float level = 0;
            // A level that fails these checks stays empty and leaves writable false, so the slider
            // is not adjustable.
            if (getFloat(*device, volumeAddress, level) == noErr && std::isfinite(level) && level >= 0 && level <= 1) {
                reading.level = level;
                reading.writable = isSettable(*device, volumeAddress);
            }
        }
    }
    // While the same device is read, the refusal stands, so a later poll does not make the slider
    // adjustable again.
    if (reading.device != m_output.device)
        setRejected(std::nullopt); // another output: the refusal was the old one's
    if (reading == m_output)
        return;
    m_output = std::move(reading);
    Q_EMIT outputChanged();
}

void SoundState::setLevel(float level, const std::optional<MixerOutput>& device)
{
    // Also drops the rest of a drag whose device is no longer the output last read.
    if (!adjustable() || !device || device != m_output.device)
        return;
    const float limited = m_mixer.limited(std::clamp(level, 0.0f, 1.0f), device->id);
    // The output may have changed since the last reading: never write to another device.
    const auto current = defaultDevice(Scope::output);
    const auto uid = current ? HAL::name(*current, Selector::deviceUID) : std::nullopt;
    // Both the object id and the UID must match, since an id alone could have passed to another
    // device.
    if (current == device->device && uid && *uid == device->id) {
        if (setFloat(device->device, volumeAddress, std::clamp(limited, 0.0f, 1.0f)) != noErr)
            setRejected(device);
    }
    // Reads back at once, so the state shows the level the hardware took, or the new output when
    // the write was skipped.
    readOutput();
}

void SoundState::startPolling()
{
    readOutput();
    m_poll.start(pollInterval, plat::Repeat::repeating, [this] { readOutput(); });
}

void SoundState::stopPolling()
{
    m_poll.stop();
}

void SoundState::dragChanged(double position, double width)
{
    if (!adjustable())
        return;
    // Only the first change of a drag picks the device; it stays fixed until dragEnded(), even if
    // the output changes meanwhile.
    if (!m_dragDevice)
        setDragDevice(m_output.device);
    // At position 30 of 120 the level is 0.25; past the edge, 150 of 120 gives 1.25, which
    // setLevel() clamps to 1. The floor of 1 avoids dividing by a zero width.
    setLevel(float(position / std::max(width, 1.0)), m_dragDevice);
}

void SoundState::dragEnded()
{
    setDragDevice(std::nullopt);
}

void SoundState::step(Step direction)
{
    const float delta = direction == Step::up ? keyStep : -keyStep;
    // The sum may leave the range, as 0.98 + 0.05 does, and is clamped in setLevel().
    setLevel(m_output.level.value_or(0) + delta, m_output.device);
}

void SoundState::setRejected(std::optional<MixerOutput> device)
{
    if (device == m_rejected)
        return;
    m_rejected = std::move(device);
    Q_EMIT rejectedChanged();
}

void SoundState::setDragDevice(std::optional<MixerOutput> device)
{
    if (device == m_dragDevice)
        return;
    m_dragDevice = std::move(device);
    Q_EMIT dragDeviceChanged();
}
