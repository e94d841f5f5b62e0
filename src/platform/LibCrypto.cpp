/*
 * Opens OpenSSL 3's libcrypto at run time and fills a table of function pointers by symbol name.
 * The table is built inside the first call of `calls` and handed out by reference from then on, so
 * a failed load is remembered too and not tried again.
 */
#include "platform/LibCrypto.h"

#include <dlfcn.h>

namespace plat::libcrypto {

namespace {

// `Function` is deduced from the field, so the cast takes the type OpenSSL's header declares.
// `dlsym` gives null for a name it cannot find, which is what `hasDigests` and `hasSealing` test
// for.
template <typename Function> void resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

const Calls& calls()
{
    // Initialising a local static is thread-safe: callers that arrive meanwhile wait for the full
    // table.
    static const Calls found = [] {
        Calls loaded;
        // Kept for the life of the process.
        void* library = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return loaded;
        // The compiler does not check that a name belongs to its field, so each pair must be kept
        // matching by hand.
        resolve(library, "EVP_MD_CTX_new", loaded.digestNew);
        resolve(library, "EVP_MD_CTX_free", loaded.digestFree);
        resolve(library, "EVP_DigestInit_ex", loaded.digestInit);
        resolve(library, "EVP_DigestUpdate", loaded.digestUpdate);
        resolve(library, "EVP_DigestFinal_ex", loaded.digestFinal);
        resolve(library, "EVP_MD_CTX_copy_ex", loaded.digestCopy);
        resolve(library, "EVP_sha1", loaded.sha1);
        resolve(library, "EVP_sha256", loaded.sha256);
        resolve(library, "EVP_sha384", loaded.sha384);
        resolve(library, "EVP_sha512", loaded.sha512);
        resolve(library, "EVP_md5", loaded.md5);
        resolve(library, "EVP_CIPHER_CTX_new", loaded.cipherNew);
        resolve(library, "EVP_CIPHER_CTX_free", loaded.cipherFree);
        resolve(library, "EVP_CIPHER_CTX_ctrl", loaded.cipherControl);
        resolve(library, "EVP_aes_256_gcm", loaded.aes256gcm);
        resolve(library, "EVP_EncryptInit_ex", loaded.encryptInit);
        resolve(library, "EVP_EncryptUpdate", loaded.encryptUpdate);
        resolve(library, "EVP_EncryptFinal_ex", loaded.encryptFinal);
        resolve(library, "EVP_DecryptInit_ex", loaded.decryptInit);
        resolve(library, "EVP_DecryptUpdate", loaded.decryptUpdate);
        resolve(library, "EVP_DecryptFinal_ex", loaded.decryptFinal);
        resolve(library, "RAND_bytes", loaded.randomBytes);
        resolve(library, "OPENSSL_cleanse", loaded.cleanse);
        return loaded;
    }();
    return found;
}

} // namespace plat::libcrypto
