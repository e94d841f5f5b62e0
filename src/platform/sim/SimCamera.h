#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace plat {

// The simulated cameras: devices that a process may be running, and read failures.
class SimCamera {
public:
    using ObjectID = std::uint32_t;

    // A new camera, not in use; ids from 200.
    ObjectID add(const QString& name);
    void setInUse(ObjectID camera, bool inUse);
    // Every read of the selector on the object (the system object: 1) answers `status` (0 clears).
    void failReads(ObjectID object, std::uint32_t selector, int status);
    int reads() const { return m_reads; }
    void reset() { *this = SimCamera(); }

    // Used by the platform layer.
    int size(ObjectID object, std::uint32_t selector, std::uint32_t& size);
    int data(ObjectID object, std::uint32_t selector, std::uint32_t& size, void* data);

private:
    struct Camera {
        ObjectID id;
        QString name;
        bool inUse = false;
    };
    struct Failure {
        ObjectID object;
        std::uint32_t selector;
        int status;
    };
    int failure(ObjectID object, std::uint32_t selector) const;
    const Camera* find(ObjectID id) const;

    std::vector<Camera> m_cameras;
    std::vector<Failure> m_failures;
    ObjectID m_next = 200;
    int m_reads = 0;
};

} // namespace plat
