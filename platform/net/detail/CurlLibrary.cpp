/*
 * Loads libcurl at run time on first use, binds each needed function by name into a CurlLibrary
 * table of pointers, then runs curl's global initialisation. One attempt is made per run under
 * call_once, and its outcome, success or a reason, is cached; LoadCurl reports it and Curl hands
 * out the table. Callers check LoadCurl before using Curl's pointers, which are null from the
 * first missing symbol on when the load failed.
 */
#include "platform/net/detail/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace wininet::detail {

namespace {

// The run-time name of the library the headers describe.
constexpr const char* kLibraryName = "libcurl.so.4";

// The outcome of the single load attempt: ok stays false on any failure, with why holding the
// reason.
struct Loaded {
    CurlLibrary api{};
    bool ok = false;
    std::string why;
};

// Looks up one symbol and casts it to the slot's pointer type; when it is absent, why names the
// library and that symbol.
template <class Function>
bool bind(void* library, const char* name, Function& slot, std::string& why) {
    slot = reinterpret_cast<Function>(::dlsym(library, name));
    if (!slot) why = std::string(kLibraryName) + " has no " + name;
    return slot != nullptr;
}

Loaded load() {
    Loaded l;
    // Kept for the rest of the run: curl's handles may live until the end.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* text = ::dlerror();
        l.why = text ? text : std::string(kLibraryName) + " could not be loaded";
        return l;
    }
    CurlLibrary& c = l.api;
    // The && chain stops at the first missing symbol, so why names only that one and every later
    // slot keeps its null value.
    l.ok = bind(library, "curl_global_init", c.global_init, l.why) && bind(library, "curl_free", c.free, l.why) &&
           bind(library, "curl_easy_init", c.easy_init, l.why) &&
           bind(library, "curl_easy_cleanup", c.easy_cleanup, l.why) &&
           bind(library, "curl_easy_reset", c.easy_reset, l.why) &&
           bind(library, "curl_easy_setopt", c.easy_setopt, l.why) &&
           bind(library, "curl_easy_getinfo", c.easy_getinfo, l.why) &&
           bind(library, "curl_easy_escape", c.easy_escape, l.why) &&
           bind(library, "curl_easy_pause", c.easy_pause, l.why) &&
           bind(library, "curl_multi_init", c.multi_init, l.why) &&
           bind(library, "curl_multi_cleanup", c.multi_cleanup, l.why) &&
           bind(library, "curl_multi_add_handle", c.multi_add_handle, l.why) &&
           bind(library, "curl_multi_remove_handle", c.multi_remove_handle, l.why) &&
           bind(library, "curl_multi_perform", c.multi_perform, l.why) &&
           bind(library, "curl_multi_poll", c.multi_poll, l.why) &&
           bind(library, "curl_multi_info_read", c.multi_info_read, l.why) &&
           bind(library, "curl_slist_append", c.slist_append, l.why) &&
           bind(library, "curl_slist_free_all", c.slist_free_all, l.why);
    // Runs only once every symbol is bound; a failing init marks the whole load failed even though
    // the pointers are set.
    if (l.ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.ok = false;
        l.why = std::string(kLibraryName) + " could not be initialised";
    }
    return l;
}

// Concurrent first callers wait for the one load. A failure is cached as well, so a library
// installed later in the run is not picked up.
const Loaded& library() {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

}  // namespace

// why is written only on failure and left untouched on success.
bool LoadCurl(std::string& why) {
    const Loaded& l = library();
    if (!l.ok) why = l.why;
    return l.ok;
}

// Returns the table even after a failed load.
const CurlLibrary& Curl() { return library().api; }

}  // namespace wininet::detail
