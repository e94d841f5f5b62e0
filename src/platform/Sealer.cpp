/*
 * Encrypts and authenticates byte strings with AES-256-GCM under a random key kept in the object.
 * `seal` draws the key on first use and returns nonce, ciphertext and tag as one array, which
 * `open` takes apart again under the same key. `rotate` wipes the key, so boxes sealed before it
 * no longer open, and the next `seal` draws a new one. Failures come back as an empty optional.
 */
#include "platform/Sealer.h"

#include "platform/LibCrypto.h"

#include <climits>
#include <memory>

namespace plat {

namespace {

// Null when libcrypto (OpenSSL 3) cannot be loaded or lacks a call of sealing.
const libcrypto::Calls* sealingCalls()
{
    const libcrypto::Calls& calls = libcrypto::calls();
    return calls.hasSealing() ? &calls : nullptr;
}

// Frees the cipher context on each way out of `seal` and `open`, including the early returns.
struct CipherContext {
    const libcrypto::Calls& calls;
    EVP_CIPHER_CTX* context;
    ~CipherContext()
    {
        if (context)
            calls.cipherFree(context);
    }
};

} // namespace

Sealer::~Sealer()
{
    // Wipes the key from memory before the object goes.
    rotate();
}

void Sealer::rotate()
{
    if (!m_hasKey)
        return;
    // A key exists only once libcrypto was loaded to draw it.
    if (const libcrypto::Calls* calls = sealingCalls())
        calls->cleanse(m_key.data(), m_key.size());
    m_hasKey = false;
}

bool Sealer::makeKey()
{
    const libcrypto::Calls* calls = sealingCalls();
    if (!calls)
        return false;
    if (calls->randomBytes(m_key.data(), int(m_key.size())) != 1) {
        // A failed draw may have filled part of the buffer; it is wiped and `m_hasKey` stays
        // false, so a later `seal` tries again.
        calls->cleanse(m_key.data(), m_key.size());
        return false;
    }
    m_hasKey = true;
    return true;
}

std::optional<QByteArray> Sealer::seal(QByteArrayView plain)
{
    // The library takes lengths as int, so the whole box must fit in one.
    if (plain.size() > INT_MAX - nonceSize - tagSize)
        return std::nullopt;
    if (!m_hasKey && !makeKey())
        return std::nullopt;
    // Not null here: a key exists only after `makeKey` has found the calls.
    const libcrypto::Calls& calls = *sealingCalls();
    // The ciphertext is as long as the plain text. With the nonce of 12 bytes, 100 bytes of text
    // lie at offset 12 and the tag at 112.
    QByteArray box(nonceSize + plain.size() + tagSize, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    unsigned char* cipher = nonce + nonceSize;
    // Each box needs a fresh nonce; repeating one under the same key breaks GCM's secrecy and its
    // authentication.
    if (calls.randomBytes(nonce, int(nonceSize)) != 1)
        return std::nullopt;
    CipherContext context{calls, calls.cipherNew()};
    int written = 0;
    int last = 0;
    // The nonce length is GCM's default of 12 bytes.
    if (!context.context || calls.encryptInit(context.context, calls.aes256gcm(), nullptr, m_key.data(), nonce) != 1 ||
        calls.encryptUpdate(context.context, cipher, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                            int(plain.size())) != 1 ||
        calls.encryptFinal(context.context, cipher + written, &last) != 1 ||
        calls.cipherControl(context.context, EVP_CTRL_GCM_GET_TAG, int(tagSize), cipher + plain.size()) != 1)
        return std::nullopt;
    return box;
}

std::optional<QByteArray> Sealer::open(QByteArrayView box) const
{
    // A box of just nonce and tag is valid: it holds an empty text.
    if (!m_hasKey || box.size() < nonceSize + tagSize)
        return std::nullopt;
    const libcrypto::Calls& calls = *sealingCalls();
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    const unsigned char* cipher = nonce + nonceSize;
    const qsizetype size = box.size() - nonceSize - tagSize;
    // The tag is only read, whatever the control call's signature says.
    auto* tag = const_cast<unsigned char*>(cipher + size);
    QByteArray plain(size, Qt::Uninitialized);
    CipherContext context{calls, calls.cipherNew()};
    int written = 0;
    int last = 0;
    // The tag has to be set before the final call, which checks it. A changed byte in nonce,
    // ciphertext or tag, or another key, makes that call fail.
    if (!context.context || calls.decryptInit(context.context, calls.aes256gcm(), nullptr, m_key.data(), nonce) != 1 ||
        calls.decryptUpdate(context.context, reinterpret_cast<unsigned char*>(plain.data()), &written, cipher,
                            int(size)) != 1 ||
        calls.cipherControl(context.context, EVP_CTRL_GCM_SET_TAG, int(tagSize), tag) != 1 ||
        calls.decryptFinal(context.context, reinterpret_cast<unsigned char*>(plain.data()) + written, &last) != 1) {
        // What was decrypted before the tag refused it is no one's to keep.
        calls.cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    // Reached only after the tag has matched, so callers do not see unverified text.
    return plain;
}

} // namespace plat
