// The page cipher every keyed connection uses: the same AES-256-CBC and
// HMAC-SHA1 that SQLCipher's own OpenSSL routines compute, byte for byte, with
// the key schedules and HMAC key states made once per key instead of once per
// page. A pool file written with it opens with the stock `sqlcipher` tool and
// the other way round.
#pragma once

namespace dao::detail {

// Puts the cipher in place for the next keyed open; called before every key
// is applied, since SQLCipher drops it when its last keyed connection closes.
// Where this SQLCipher is not the build the cipher was checked against, or the
// check of its output against SQLCipher's own fails, SQLCipher's routines stay
// and nothing else changes.
void InstallPageCipher();

// Whether keyed connections opened now use it: false where it was refused,
// and while no keyed connection is open.
bool PageCipherInUse();

// For tests: compares the cipher with SQLCipher's own routines on the given
// number of random pages and keys (both directions, and the page HMAC); true
// when every output matched.
bool PageCipherMatchesLibrary(int pages);

}  // namespace dao::detail
