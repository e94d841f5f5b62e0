#pragma once

#include "audio/MixerOutput.h"
#include "platform/Timer.h"

#include <QObject>
#include <QString>

#include <optional>

class MixerKit;

// The quick panel's sound section: the default output as last read (device, volume, mute, whether
// the volume can be set), the device a drag started on, and a device whose volume write the hardware
// refused (read-only until another device becomes the output). It reads and writes the hardware
// itself and asks the mixer only for the output's volume limit. Polls while the section shows.
// Main thread only.
class SoundState : public QObject {
    Q_OBJECT

public:
    // One reading of the default output.
    struct Output {
        std::optional<MixerOutput> device; // none: no default output, or one without a UID
        std::optional<float> level;        // 0...1; none when unreadable or out of range
        bool muted = false;
        bool writable = false; // the volume was read and can be set

        bool operator==(const Output&) const = default;
    };

    // How often the output is read while the section shows.
    static constexpr double pollInterval = 0.4;
    // What one arrow key adds or takes away.
    static constexpr float keyStep = 0.05f;

    explicit SoundState(MixerKit& mixer, QObject* parent = nullptr);

    const Output& output() const { return m_output; }
    const std::optional<MixerOutput>& dragDevice() const { return m_dragDevice; }
    const std::optional<MixerOutput>& rejected() const { return m_rejected; }

    // The slider takes drags, keys and focus.
    bool adjustable() const;
    // The one-line status: "No sound output", "Muted · 45% · Limit 80%", "62% · Use device controls"…
    QString status() const;
    // The speaker symbol for the mute state and level.
    QString icon() const;
    // The device's name, or "System output".
    QString deviceName() const;

    // Reads the default output afresh and publishes the reading when it differs.
    void readOutput();
    // Writes a volume to `device` if it is still the default output, within its limit.
    void setLevel(float level, const std::optional<MixerOutput>& device);

    // Reading every `pollInterval` while shown: the first reading at once.
    void startPolling();
    void stopPolling();
    bool isPolling() const { return m_poll.isActive(); }

    // A drag over the slider: each change sets the level at the touch (a fraction of the width)
    // on the device the drag began on.
    void dragChanged(double position, double width);
    void dragEnded();
    // An arrow key: up and right raise, down and left lower.
    enum class Step { up, down };
    void step(Step direction);

Q_SIGNALS:
    void outputChanged();
    void dragDeviceChanged();
    void rejectedChanged();

private:
    void setRejected(std::optional<MixerOutput> device);
    void setDragDevice(std::optional<MixerOutput> device);

    MixerKit& m_mixer;
    Output m_output;
    std::optional<MixerOutput> m_dragDevice;
    std::optional<MixerOutput> m_rejected;
    plat::Timer m_poll;
};
