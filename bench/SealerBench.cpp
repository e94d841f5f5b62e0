// Sealing and opening a 32 KB history record (the largest the clipboard history keeps) with
// plat::Sealer, against raw OpenSSL EVP doing the same on the same bytes in the same run: a fresh
// random nonce, AES-256-GCM, the tag, then authenticated decryption, into buffers made once.
// Medians of 21 alternated runs of 50 records each. The bar is a ratio of 1.1.

#include "Paired.h"
#include "platform/Sealer.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <vector>

namespace {

constexpr int recordSize = 32 * 1024;
// Twelve bytes is GCM's default nonce length in EVP, so neither init call below has to set one.
constexpr int nonceSize = 12;
constexpr int tagSize = 16;

// The box is laid out as nonce, ciphertext, tag: 12 + 32768 + 16 = 32796 bytes. Both buffers are
// reused by each call, so allocating them stays out of the timing.
struct RawGcm {
    std::array<unsigned char, 32> key{};
    std::vector<unsigned char> box = std::vector<unsigned char>(nonceSize + recordSize + tagSize);
    std::vector<unsigned char> plain = std::vector<unsigned char>(recordSize);

    RawGcm() { RAND_bytes(key.data(), int(key.size())); }

    // Takes at most `recordSize` bytes, as the buffers never grow; a shorter record just puts the
    // tag earlier. True means the tag verified; the plaintext is left in `plain` and not compared
    // here.
    bool sealAndOpen(const QByteArray& bytes)
    {
        unsigned char* nonce = box.data();
        unsigned char* cipher = nonce + nonceSize;
        unsigned char* tag = cipher + bytes.size();
        int written = 0;
        int last = 0;
        // GCM must not repeat a nonce under one key, and the key lasts as long as the object, so
        // each call draws anew.
        if (RAND_bytes(nonce, nonceSize) != 1)
            return false;
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        // The chain stops at the first failure and carries it in `ok`, so both contexts are still
        // freed. GCM adds no padding, which is why the tag can sit right after `bytes.size()`
        // bytes.
        bool ok = EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
                  EVP_EncryptUpdate(context, cipher, &written, reinterpret_cast<const unsigned char*>(bytes.data()),
                                    int(bytes.size())) == 1 &&
                  EVP_EncryptFinal_ex(context, cipher + written, &last) == 1 &&
                  EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, tagSize, tag) == 1;
        EVP_CIPHER_CTX_free(context);
        context = EVP_CIPHER_CTX_new();
        // The expected tag has to be set before the final call, which is where a mismatch makes
        // decryption fail.
        ok = ok && EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
             EVP_DecryptUpdate(context, plain.data(), &written, cipher, int(bytes.size())) == 1 &&
             EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, tagSize, tag) == 1 &&
             EVP_DecryptFinal_ex(context, plain.data() + written, &last) == 1;
        EVP_CIPHER_CTX_free(context);
        return ok;
    }
};

void BM_SealerAgainstRawEvp(benchmark::State& state)
{
    QByteArray record(recordSize, Qt::Uninitialized);
    // The literal has 34 characters, so the index wraps before its terminating null: byte 34 is
    // 'p' again.
    for (int i = 0; i < recordSize; ++i)
        record[i] = char("plain words of a clipboard import "[i % 34]);
    plat::Sealer sealer;
    RawGcm raw;
    // The contents are compared only here, outside the timing; the timed runs check success alone.
    if (sealer.open(*sealer.seal(record)) != record || !raw.sealAndOpen(record)) // and draws the key
        state.SkipWithError("a record did not come back");
    constexpr int records = 50;
    bool ok = true;
    bench::Paired result;
    for (auto _ : state) {
        result = bench::paired(
            21,
            [&] {
                return bench::seconds([&] {
                    for (int i = 0; i < records; ++i) {
                        const auto box = sealer.seal(record);
                        ok = ok && box && sealer.open(*box).has_value();
                    }
                });
            },
            [&] {
                return bench::seconds([&] {
                    // The call stands before `ok`, so an earlier failure doesn't short-circuit the
                    // work being timed.
                    for (int i = 0; i < records; ++i)
                        ok = raw.sealAndOpen(record) && ok;
                });
            });
    }
    if (!ok)
        state.SkipWithError("a seal or an open failed");
    // Seconds per run become microseconds per record: a 5 ms run gives 0.005 / 50 * 1e6 = 100.
    state.counters["sealer_us"] = result.subject / records * 1e6;
    state.counters["evp_us"] = result.anchor / records * 1e6;
    state.counters["ratio"] = result.ratio();
}
BENCHMARK(BM_SealerAgainstRawEvp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
