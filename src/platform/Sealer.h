#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

namespace plat {

// Seals bytes with AES-256-GCM under a random key that exists only in this object's memory: a
// sealed box is a fresh 12-byte nonce, the ciphertext and the 16-byte tag, in that order, with no
// additional data. Replacing the key (`rotate`) or destroying the sealer wipes the old key, so no
// box sealed before can be opened again.
//
// The key is drawn from OpenSSL's random source on the first seal after the sealer was made or
// rotated, so a start that seals nothing loads no libcrypto; until then nothing opens. Not copyable
// or movable, so the key is never left behind in a second place. Main-thread use; a sealer is not
// shared between threads.
class Sealer {
public:
    static constexpr qsizetype keySize = 32;
    static constexpr qsizetype nonceSize = 12;
    static constexpr qsizetype tagSize = 16;

    Sealer() = default;
    ~Sealer();
    Sealer(const Sealer&) = delete;
    Sealer& operator=(const Sealer&) = delete;

    // Wipes the key; the next seal uses a new one.
    void rotate();

    // The sealed box of `plain`; none when libcrypto is missing or fails, or no key could be drawn.
    std::optional<QByteArray> seal(QByteArrayView plain);
    // The bytes in `box`; none unless it was sealed under the current key and is intact.
    std::optional<QByteArray> open(QByteArrayView box) const;

private:
    friend class SealerProbe; // tests: reads the key to look for it on disk

    bool makeKey();

    std::array<unsigned char, keySize> m_key{};
    bool m_hasKey = false;
};

} // namespace plat
