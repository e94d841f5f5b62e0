#pragma once

// Shared by Digest and Sealer: OpenSSL's calls, found in libcrypto (OpenSSL 3) when the first of
// them is needed. Mapping and relocating the library would cost every start a few milliseconds,
// whether it digests or seals anything or not, so no start links it.

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace plat::libcrypto {

struct Calls {
    // Digests.
    decltype(&EVP_MD_CTX_new) digestNew = nullptr;
    decltype(&EVP_MD_CTX_free) digestFree = nullptr;
    decltype(&EVP_DigestInit_ex) digestInit = nullptr;
    decltype(&EVP_DigestUpdate) digestUpdate = nullptr;
    decltype(&EVP_DigestFinal_ex) digestFinal = nullptr;
    decltype(&EVP_MD_CTX_copy_ex) digestCopy = nullptr;
    decltype(&EVP_sha1) sha1 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_sha384) sha384 = nullptr;
    decltype(&EVP_sha512) sha512 = nullptr;
    decltype(&EVP_md5) md5 = nullptr;

    // Authenticated encryption, random bytes and wiping.
    decltype(&EVP_CIPHER_CTX_new) cipherNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) cipherFree = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) cipherControl = nullptr;
    decltype(&EVP_aes_256_gcm) aes256gcm = nullptr;
    decltype(&EVP_EncryptInit_ex) encryptInit = nullptr;
    decltype(&EVP_EncryptUpdate) encryptUpdate = nullptr;
    decltype(&EVP_EncryptFinal_ex) encryptFinal = nullptr;
    decltype(&EVP_DecryptInit_ex) decryptInit = nullptr;
    decltype(&EVP_DecryptUpdate) decryptUpdate = nullptr;
    decltype(&EVP_DecryptFinal_ex) decryptFinal = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
    decltype(&OPENSSL_cleanse) cleanse = nullptr;

    bool hasDigests() const
    {
        return digestNew && digestFree && digestInit && digestUpdate && digestFinal && digestCopy && sha1 && sha256 &&
               sha384 && sha512 && md5;
    }
    bool hasSealing() const
    {
        return cipherNew && cipherFree && cipherControl && aes256gcm && encryptInit && encryptUpdate && encryptFinal &&
               decryptInit && decryptUpdate && decryptFinal && randomBytes && cleanse;
    }
};

// The calls, loaded once (any thread); a call libcrypto lacks, or every call when it cannot be
// loaded, is null. Callers check `hasDigests` or `hasSealing` first.
const Calls& calls();

} // namespace plat::libcrypto
