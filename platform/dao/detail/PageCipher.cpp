// SQLCipher encrypts and authenticates every page it reads or writes, and in
// a transaction every page a statement changes is encrypted once more into
// the statement journal. Its OpenSSL routines build a cipher context and an
// HMAC context from nothing for each page, and ask OpenSSL for fresh random
// bytes for each page's IV: under OpenSSL 3 that set-up (algorithm look-ups,
// allocations, a process-id check per random draw) costs several times the
// encryption itself. The routines here compute the same bytes from contexts
// made once per key, and draw IVs from a per-thread buffer of OpenSSL's
// random bytes. Everything else (key derivation, context handling, names and
// sizes) stays SQLCipher's own.
//
// SQLCipher takes such routines as a table of functions
// (`sqlcipher_register_provider`). Its header for that table is not
// installed, so the table is declared here and checked before use: the
// library's own table must fill exactly the slots declared, name OpenSSL and
// AES-256-CBC with the sizes expected, and its output must match this
// cipher's on sample pages. Otherwise the library's routines stay.
#include "platform/dao/detail/PageCipher.h"

// SHA1_Init and its kin: the HMAC states are copied as plain structures.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <pthread.h>
#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace dao::detail {

// SQLCipher's table of crypto routines, slot for slot as the library fills it.
struct CipherTable {
    int (*activate)(void* ctx);
    int (*deactivate)(void* ctx);
    const char* (*providerName)(void* ctx);
    int (*addRandom)(void* ctx, void* buffer, int length);
    int (*random)(void* ctx, void* buffer, int length);
    int (*hmac)(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize, unsigned char* in2,
                int in2Size, unsigned char* out);
    int (*kdf)(void* ctx, const unsigned char* pass, int passSize, unsigned char* salt, int saltSize, int iterations,
               int keySize, unsigned char* key);
    int (*cipher)(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv, unsigned char* in,
                  int inSize, unsigned char* out);
    int (*setCipher)(void* ctx, const char* name);
    const char* (*cipherName)(void* ctx);
    int (*keySize)(void* ctx);
    int (*ivSize)(void* ctx);
    int (*blockSize)(void* ctx);
    int (*hmacSize)(void* ctx);
    int (*copyContext)(void* target, void* source);
    int (*compareContexts)(void* a, void* b);
    int (*initContext)(void** ctx);
    int (*freeContext)(void** ctx);
    int (*fipsStatus)(void* ctx);
    const char* (*providerVersion)(void* ctx);
};

}  // namespace dao::detail

extern "C" {
int sqlcipher_register_provider(dao::detail::CipherTable* table);
dao::detail::CipherTable* sqlcipher_get_provider();
int sqlcipher_openssl_setup(dao::detail::CipherTable* table);
void* sqlcipher_malloc(int size);
}

namespace dao::detail {

namespace {

constexpr size_t kTableSlots = sizeof(CipherTable) / sizeof(void*);
constexpr int kDecrypt = 0;
constexpr int kEncrypt = 1;
constexpr int kKeySize = 32;  // AES-256
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;  // SHA-1
constexpr size_t kHmacBlock = 64;
constexpr size_t kKeptKeys = 4;  // a pool, its copy being compacted, a source being imported
constexpr size_t kRandomBuffer = 4096;

CipherTable g_library{};                  // SQLCipher's own routines
CipherTable g_fast{};                     // the same table with the routines below
const EVP_CIPHER* g_legacyAes = nullptr;  // what the library's context names
EVP_CIPHER* g_aes = nullptr;              // fetched once
bool g_usable = false;
// Set when this thread's kept keys are gone: a connection closed later, while
// the process ends, uses the library's routines.
thread_local bool t_keysGone = false;

// ---- what is kept per key ----------------------------------------------------------

// The last few keys' entries, most recently used first; a new key takes the
// place of the least recently used one. An entry has the key and `used`, and
// can Forget (clear) and Take (make itself for) a key.
template <class Entry>
struct KeptKeys {
    std::array<Entry, kKeptKeys> entries;

    ~KeptKeys() {
        t_keysGone = true;
        for (auto& e : entries) e.Forget();
    }

    Entry& Find(const unsigned char* key) {
        size_t i = 0;
        while (i < entries.size() && !(entries[i].used && CRYPTO_memcmp(entries[i].key.data(), key, kKeySize) == 0))
            ++i;
        if (i == entries.size()) {
            i = entries.size() - 1;
            entries[i].Forget();
            entries[i].Take(key);
        }
        std::rotate(entries.begin(), entries.begin() + static_cast<long>(i),
                    entries.begin() + static_cast<long>(i) + 1);
        return entries[0];
    }
};

// ---- AES-256-CBC with a key schedule made once per key ------------------------

// A key's cipher contexts, made at the first use of each direction.
struct KeptKey {
    std::array<unsigned char, kKeySize> key{};
    std::array<EVP_CIPHER_CTX*, 2> contexts{};  // by mode: decrypt, encrypt
    bool used = false;

    void Forget() {
        for (auto*& c : contexts) {
            EVP_CIPHER_CTX_free(c);  // clears the key schedule
            c = nullptr;
        }
        OPENSSL_cleanse(key.data(), key.size());
        used = false;
    }

    void Take(const unsigned char* newKey) {
        std::memcpy(key.data(), newKey, kKeySize);
        used = true;
    }

    EVP_CIPHER_CTX* Context(int mode) {
        EVP_CIPHER_CTX*& c = contexts[static_cast<size_t>(mode)];
        if (c == nullptr) {
            EVP_CIPHER_CTX* made = EVP_CIPHER_CTX_new();
            if (made == nullptr || EVP_CipherInit_ex(made, g_aes, nullptr, nullptr, nullptr, mode) != 1 ||
                EVP_CIPHER_CTX_set_padding(made, 0) != 1 ||
                EVP_CipherInit_ex(made, nullptr, nullptr, key.data(), nullptr, mode) != 1) {
                EVP_CIPHER_CTX_free(made);
                return nullptr;
            }
            c = made;
        }
        return c;
    }
};

KeptKeys<KeptKey>& Schedules() {
    thread_local KeptKeys<KeptKey> schedules;
    return schedules;
}

bool RunCipher(EVP_CIPHER_CTX* c, const unsigned char* iv, const unsigned char* in, int inSize, unsigned char* out) {
    int done = 0;
    int last = 0;
    return EVP_CipherInit_ex(c, nullptr, nullptr, nullptr, iv, -1) == 1 &&
           EVP_CipherUpdate(c, out, &done, in, inSize) == 1 && EVP_CipherFinal_ex(c, out + done, &last) == 1 &&
           done + last == inSize;
}

int Cipher(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv, unsigned char* in, int inSize,
           unsigned char* out) {
    // The library's context holds the cipher it was set to, as its first member.
    const bool aes = *static_cast<const EVP_CIPHER* const*>(ctx) == g_legacyAes;
    if (aes && !t_keysGone && keySize == kKeySize && (mode == kDecrypt || mode == kEncrypt) && inSize % kIvSize == 0) {
        EVP_CIPHER_CTX* c = Schedules().Find(key).Context(mode);
        if (c != nullptr && RunCipher(c, iv, in, inSize, out)) return SQLITE_OK;
    }
    return g_library.cipher(ctx, mode, key, keySize, iv, in, inSize, out);
}

// ---- HMAC-SHA1 from the key's inner and outer states, made once per key ---------

struct KeptMac {
    std::array<unsigned char, kKeySize> key{};
    SHA_CTX inner{};
    SHA_CTX outer{};
    bool used = false;

    void Forget() {
        OPENSSL_cleanse(this, sizeof(*this));
        used = false;
    }

    void Take(const unsigned char* newKey) {
        std::array<unsigned char, kHmacBlock> pad{};
        std::memcpy(key.data(), newKey, kKeySize);
        for (size_t i = 0; i < kHmacBlock; ++i)
            pad[i] = static_cast<unsigned char>((i < kKeySize ? newKey[i] : 0) ^ 0x36);
        SHA1_Init(&inner);
        SHA1_Update(&inner, pad.data(), pad.size());
        for (size_t i = 0; i < kHmacBlock; ++i)
            pad[i] = static_cast<unsigned char>((i < kKeySize ? newKey[i] : 0) ^ 0x5c);
        SHA1_Init(&outer);
        SHA1_Update(&outer, pad.data(), pad.size());
        OPENSSL_cleanse(pad.data(), pad.size());
        used = true;
    }
};

KeptKeys<KeptMac>& Macs() {
    thread_local KeptKeys<KeptMac> macs;
    return macs;
}

int Hmac(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize, unsigned char* in2, int in2Size,
         unsigned char* out) {
    if (t_keysGone || keySize != kKeySize || in == nullptr || inSize < 0 || in2Size < 0)
        return g_library.hmac(ctx, key, keySize, in, inSize, in2, in2Size, out);
    const KeptMac& k = Macs().Find(key);
    std::array<unsigned char, kHmacSize> inner{};
    SHA_CTX c = k.inner;
    SHA1_Update(&c, in, static_cast<size_t>(inSize));
    if (in2Size > 0) SHA1_Update(&c, in2, static_cast<size_t>(in2Size));
    SHA1_Final(inner.data(), &c);
    c = k.outer;
    SHA1_Update(&c, inner.data(), inner.size());
    SHA1_Final(out, &c);
    OPENSSL_cleanse(&c, sizeof(c));
    return SQLITE_OK;
}

// ---- IVs from a per-thread buffer of OpenSSL's random bytes --------------------

struct RandomBuffer {
    std::array<unsigned char, kRandomBuffer> bytes{};
    size_t next = kRandomBuffer;  // empty
    ~RandomBuffer() { t_keysGone = true; }
};

RandomBuffer& Randoms() {
    thread_local RandomBuffer buffer;
    return buffer;
}

// A child process must not hand out the bytes its parent will use too.
void EmptyRandomsInChild() { Randoms().next = kRandomBuffer; }

int Random(void* ctx, void* out, int length) {
    if (t_keysGone || length < 0 || static_cast<size_t>(length) > kRandomBuffer / 4)
        return g_library.random(ctx, out, length);
    RandomBuffer& b = Randoms();
    const auto wanted = static_cast<size_t>(length);
    if (kRandomBuffer - b.next < wanted) {
        if (RAND_bytes(b.bytes.data(), static_cast<int>(b.bytes.size())) != 1) {
            b.next = kRandomBuffer;
            return g_library.random(ctx, out, length);
        }
        b.next = 0;
    }
    std::memcpy(out, b.bytes.data() + b.next, wanted);
    b.next += wanted;
    return SQLITE_OK;
}

// ---- checking the library's table against this cipher --------------------------

// A context of the library's, set to its default cipher, for the checks.
class LibraryContext {
public:
    LibraryContext() {
        if (g_library.initContext(&ctx_) != SQLITE_OK) ctx_ = nullptr;
        if (ctx_ != nullptr && g_library.setCipher(ctx_, "aes-256-cbc") != SQLITE_OK) Release();
    }
    ~LibraryContext() { Release(); }
    LibraryContext(const LibraryContext&) = delete;
    LibraryContext& operator=(const LibraryContext&) = delete;
    void* get() const { return ctx_; }

private:
    void Release() {
        if (ctx_ != nullptr) g_library.freeContext(&ctx_);
        ctx_ = nullptr;
    }
    void* ctx_ = nullptr;
};

bool Matches(void* ctx, int pages) {
    // Pages of the pool's size less SQLCipher's reserve, under more keys than
    // are kept, so that forgotten keys are made again.
    constexpr int kPageData = 1024 - 48;
    constexpr int kKeys = static_cast<int>(kKeptKeys) + 2;
    std::vector<std::array<unsigned char, kKeySize>> keys(kKeys);
    for (auto& k : keys)
        if (RAND_bytes(k.data(), kKeySize) != 1) return false;
    std::vector<unsigned char> page(kPageData), iv(kIvSize), ours(kPageData), theirs(kPageData), back(kPageData);
    std::array<unsigned char, 4> pageNumber{};
    std::array<unsigned char, kHmacSize> ourMac{}, theirMac{};
    for (int p = 0; p < pages; ++p) {
        unsigned char* key = keys[static_cast<size_t>(p % kKeys)].data();
        if (RAND_bytes(page.data(), kPageData) != 1 || RAND_bytes(iv.data(), kIvSize) != 1 ||
            RAND_bytes(pageNumber.data(), 4) != 1)
            return false;
        if (Cipher(ctx, kEncrypt, key, kKeySize, iv.data(), page.data(), kPageData, ours.data()) != SQLITE_OK ||
            g_library.cipher(ctx, kEncrypt, key, kKeySize, iv.data(), page.data(), kPageData, theirs.data()) !=
                SQLITE_OK ||
            ours != theirs)
            return false;
        if (Cipher(ctx, kDecrypt, key, kKeySize, iv.data(), ours.data(), kPageData, back.data()) != SQLITE_OK ||
            back != page)
            return false;
        if (Hmac(ctx, key, kKeySize, ours.data(), kPageData, pageNumber.data(), 4, ourMac.data()) != SQLITE_OK ||
            g_library.hmac(ctx, key, kKeySize, ours.data(), kPageData, pageNumber.data(), 4, theirMac.data()) !=
                SQLITE_OK ||
            ourMac != theirMac)
            return false;
    }
    return true;
}

// The library's table, as its OpenSSL set-up fills it, where it is the one
// declared above; and this cipher checked against it.
bool Prepare() {
    if (sqlite3_initialize() != SQLITE_OK) return false;
    std::array<void*, 4 * kTableSlots> slots{};
    sqlcipher_openssl_setup(reinterpret_cast<CipherTable*>(slots.data()));
    const auto filled = static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](void* s) { return s; }));
    if (filled != kTableSlots || std::any_of(slots.begin(), slots.begin() + kTableSlots, [](void* s) { return !s; }))
        return false;
    std::memcpy(&g_library, slots.data(), sizeof(g_library));
    const char* name = g_library.providerName(nullptr);
    if (name == nullptr || std::strcmp(name, "openssl") != 0) return false;
    g_legacyAes = EVP_aes_256_cbc();
    g_aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    if (g_aes == nullptr) return false;
    LibraryContext ctx;
    if (ctx.get() == nullptr) return false;
    const char* cipher = g_library.cipherName(ctx.get());
    if (cipher == nullptr || ::strcasecmp(cipher, "aes-256-cbc") != 0 || g_library.keySize(ctx.get()) != kKeySize ||
        g_library.ivSize(ctx.get()) != kIvSize || g_library.hmacSize(ctx.get()) != kHmacSize ||
        *static_cast<const EVP_CIPHER* const*>(ctx.get()) != g_legacyAes)
        return false;
    if (!Matches(ctx.get(), 3 * static_cast<int>(kKeptKeys))) return false;
    g_fast = g_library;
    g_fast.cipher = Cipher;
    g_fast.hmac = Hmac;
    g_fast.random = Random;
    pthread_atfork(nullptr, nullptr, EmptyRandomsInChild);
    return true;
}

bool Usable() {
    static std::once_flag once;
    std::call_once(once, [] { g_usable = Prepare(); });
    return g_usable;
}

}  // namespace

void InstallPageCipher() {
    if (!Usable()) return;
    // The library installs or drops its table under this mutex.
    sqlite3_mutex* master = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_MASTER);
    sqlite3_mutex_enter(master);
    CipherTable* current = sqlcipher_get_provider();
    if (current == nullptr || current->cipher != g_fast.cipher) {
        // The library frees it, with its own allocator, when its last keyed
        // connection closes.
        auto* table = static_cast<CipherTable*>(sqlcipher_malloc(static_cast<int>(sizeof(CipherTable))));
        if (table != nullptr) {
            *table = g_fast;
            sqlcipher_register_provider(table);
        }
    }
    sqlite3_mutex_leave(master);
}

bool PageCipherInUse() {
    if (!Usable()) return false;
    sqlite3_mutex* master = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_MASTER);
    sqlite3_mutex_enter(master);
    CipherTable* current = sqlcipher_get_provider();
    const bool ours = current != nullptr && current->cipher == g_fast.cipher;
    sqlite3_mutex_leave(master);
    return ours;
}

bool PageCipherMatchesLibrary(int pages) {
    if (!Usable()) return false;
    LibraryContext ctx;
    return ctx.get() != nullptr && Matches(ctx.get(), pages);
}

}  // namespace dao::detail
