#pragma once

#include "audio/MixerClient.h"
#include "audio/StreamGain.h"
#include "audio/VolumeSession.h"
#include "platform/AudioSystem.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

// One application's volume below the system volume: a private process tap that captures the
// application's sound and silences its normal playback while it is read, a private aggregate
// device with the tap as input and the default output as output, and an I/O block that plays the
// tapped sound scaled by a `StreamGain`. Built whole by the constructor, which either leaves a
// running route or throws and leaves nothing behind; torn down by `close()`. Destroying the object
// releases nothing: its owner closes it first. Main thread only (the block runs on the device's
// I/O thread).
class AppVolumeRoute final : public VolumeSession {
public:
    enum class Failure { output, tap, stream, start };
    static QString message(Failure failure);

    class Error : public std::exception {
    public:
        explicit Error(Failure failure);
        Failure failure() const { return m_failure; }
        QString localizedDescription() const { return message(m_failure); }
        const char* what() const noexcept override { return m_utf8.constData(); }

    private:
        Failure m_failure;
        QByteArray m_utf8;
    };

    // Builds and starts the route for `client` at `percent` (clamped to 0...100); throws `Error`.
    AppVolumeRoute(MixerClient client, int percent);
    AppVolumeRoute(const AppVolumeRoute&) = delete;
    AppVolumeRoute& operator=(const AppVolumeRoute&) = delete;

    // An identifier list of any object in a scope ('stm#', 'pdv#'); [] on any failure or a size
    // that is no multiple of 4.
    static std::vector<plat::AudioSystem::ObjectID> ids(plat::AudioSystem::ObjectID object, std::uint32_t selector,
                                                        std::uint32_t scope);
    // Whether the device has exactly one stream in the scope, and it is stereo 32-bit float PCM.
    static bool stereo(plat::AudioSystem::ObjectID device, std::uint32_t scope);

    const MixerClient& client() const override { return m_client; }
    StreamGain& gain() const override { return *m_gain; }
    // Still closed off, on the same output, with its own tap in its own aggregate device.
    bool attached() const override;
    // Stops and destroys what is still the route's own (read by UID first); once.
    void close() override;

    plat::AudioSystem::ObjectID device() const { return m_device; }
    const QString& outputUID() const { return m_outputUID; }
    const QString& uid() const { return m_uid; }
    plat::AudioSystem::ObjectID tap() const { return m_tap; }
    plat::AudioSystem::ObjectID aggregate() const { return m_aggregate; }
    plat::AudioSystem::IOProcID io() const { return m_io; }
    bool closed() const { return m_closed; }

private:
    static plat::AudioSystem::IOBlock makeIO(std::shared_ptr<StreamGain> gain);

    MixerClient m_client;
    std::shared_ptr<StreamGain> m_gain;
    plat::AudioSystem::ObjectID m_device = plat::AudioSystem::unknownObject;
    QString m_outputUID;
    QString m_uid;
    plat::AudioSystem::ObjectID m_tap = plat::AudioSystem::unknownObject;
    plat::AudioSystem::ObjectID m_aggregate = plat::AudioSystem::unknownObject;
    plat::AudioSystem::IOProcID m_io = 0;
    bool m_closed = false;
};
