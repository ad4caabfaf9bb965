#pragma once
// libcurl, mapped when the first FTP session opens rather than at start-up:
// it pulls in some twenty libraries of its own (TLS, SSH, LDAP, IDN...), and
// loading and relocating them was a tenth of the program's start, paid even
// by users who never publish.
#include <curl/curl.h>

#include <string>

namespace wininet::detail {

// The libcurl calls the FTP layer makes, by their names without "curl_".
struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_free) free;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_escape) easy_escape;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// Loads the library (once, with curl_global_init) and answers whether it is
// there; when it is not, `why` says what the loader said.
bool LoadCurl(std::string& why);

// The loaded library; only after LoadCurl answered true.
const CurlLibrary& Curl();

}  // namespace wininet::detail
