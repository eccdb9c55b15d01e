#pragma once
// libcurl, loaded when the version check makes its first request instead of at every start: the
// library and the two dozen it brings (TLS, Kerberos, LDAP, SSH) take longer to load than a window
// takes to show, and most starts make no request. Only the easy-interface functions the check calls
// are resolved; their types come from <curl/curl.h>, so a call through them is checked as a direct
// call would be.
#include <curl/curl.h>

#include <string>

#include "update_check/update_check.h"

namespace update_check::curl {

// The library's name as the dynamic loader finds it (libcurl4 on Debian).
inline constexpr const char *kLibraryName = "libcurl.so.4";

struct Api {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
};

// A loaded library: its functions, or the message for the user when it could not be used.
struct Library {
    Api api;
    bool ok = false;
    std::string error;
};

// Opens the library `name` and resolves the functions, then initialises it (curl_global_init). It stays
// loaded for the life of the process. Failing, the message names the library and the loader's reason:
// "The HTTP library libcurl.so.4 could not be loaded: <reason>".
Library load(const char *name);

// libcurl.so.4, loaded by the first call; later calls give the same outcome.
const Library &library();

// http_get through a given library (the public http_get uses library()).
HttpResult http_get(const Library &library, const std::string &url, const HttpLimits &limits);

} // namespace update_check::curl
