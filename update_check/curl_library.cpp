/*
 * Performs one size-limited HTTP GET through a libcurl that is opened at run time. load fills a
 * table of function pointers, library() keeps the outcome of a single load, and http_get makes its
 * curl calls through that table. A failed load travels as a value, so http_get returns the stored
 * message without touching the pointers. During a transfer curl hands the data to write_body,
 * which fills a Body on http_get's stack; its overflow flag later decides which message the caller
 * gets.
 */
#include "update_check/curl_library.h"

#include <dlfcn.h>

#include <memory>
#include <utility>

namespace update_check::curl {

namespace {

HttpResult failure(std::string message) {
    HttpResult result;
    result.error = std::move(message);
    return result;
}

std::string too_large_text(std::size_t cap) {
    return "The answer from the update site is larger than " + std::to_string(cap) + " bytes.";
}

struct Body {
    std::string data;
    std::size_t cap = 0;
    bool overflow = false;
};

// Collects the body and stops the transfer once it would grow past the cap; a body of unknown
// length (chunked) is only bounded here.
std::size_t write_body(char *ptr, std::size_t size, std::size_t nmemb, void *userdata) {
    auto *body = static_cast<Body *>(userdata);
    const std::size_t n = size * nmemb;
    // Comparing with the room left cannot wrap, because data never grows past cap. With a cap of
    // 65536 and 65000 bytes held, a block of 536 fits and one of 537 is refused.
    if (n > body->cap - body->data.size()) {
        body->overflow = true;
        // A count other than n makes curl abort the transfer; n is at least 1 here, so 0 differs
        // from it.
        return 0;
    }
    body->data.append(ptr, n);
    return n;
}

template <class Function> bool resolve(void *handle, const char *symbol, Function &function) {
    // Function is deduced from the Api member, so the cast gives each pointer its own signature.
    void *address = ::dlsym(handle, symbol);
    function = reinterpret_cast<Function>(address);
    return address != nullptr;
}

} // namespace

Library load(const char *name) {
    Library library;
    const std::string prefix = std::string("The HTTP library ") + name + " could not be loaded: ";
    auto fail = [&] {
        // dlerror returns the latest loader error and clears it, so this has to run before another
        // dl call.
        const char *reason = ::dlerror();
        library.error = prefix + (reason ? reason : "unknown reason");
        return library;
    };
    ::dlerror();
    // Kept open for the life of the process: libcurl and its TLS library set up process-wide state.
    void *handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail();
    Api &api = library.api;
    // The chain stops at the first missing symbol, which is therefore the one the loader's message
    // names.
    if (!resolve(handle, "curl_global_init", api.global_init) ||
        !resolve(handle, "curl_easy_init", api.easy_init) ||
        !resolve(handle, "curl_easy_cleanup", api.easy_cleanup) ||
        !resolve(handle, "curl_easy_setopt", api.easy_setopt) ||
        !resolve(handle, "curl_easy_perform", api.easy_perform) ||
        !resolve(handle, "curl_easy_strerror", api.easy_strerror))
        return fail();
    const CURLcode init = api.global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        library.error = api.easy_strerror(init);
        return library;
    }
    library.ok = true;
    return library;
}

const Library &library() {
    // Initialised once, even when threads race here. A failed load is kept too and not tried
    // again.
    static const Library loaded = load(kLibraryName);
    return loaded;
}

HttpResult http_get(const Library &library, const std::string &url, const HttpLimits &limits) {
    if (!library.ok)
        return failure(library.error);
    const Api &api = library.api;

    // The deleter is the resolved curl_easy_cleanup, so each return below releases the handle.
    std::unique_ptr<CURL, decltype(api.easy_cleanup)> curl(api.easy_init(), api.easy_cleanup);
    if (!curl)
        return failure("The HTTP client could not be started.");

    char errorBuffer[CURL_ERROR_SIZE] = {};
    Body body;
    body.cap = limits.maxBodyBytes;

    CURL *h = curl.get();
    CURLcode res = CURLE_OK;
    // Each value is passed in the type libcurl reads for its option (long, curl_off_t, pointers).
    auto set = [&](CURLoption option, auto value) {
        // The first refused option stays in res and the later ones are skipped, so one check after
        // the list is enough.
        if (res == CURLE_OK)
            res = api.easy_setopt(h, option, value);
    };
    set(CURLOPT_ERRORBUFFER, static_cast<char *>(errorBuffer));
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, limits.maxRedirects);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    set(CURLOPT_FAILONERROR, 1L);
    // Rejects a declared length early; the write callback bounds the rest.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    set(CURLOPT_USERAGENT, "Ninefold version check");
    set(CURLOPT_WRITEFUNCTION, &write_body);
    set(CURLOPT_WRITEDATA, static_cast<void *>(&body));
    if (res != CURLE_OK)
        return failure(api.easy_strerror(res));

    res = api.easy_perform(h);
    if (res == CURLE_OK) {
        HttpResult result;
        result.ok = true;
        result.body = std::move(body.data);
        return result;
    }
    // Tested before curl's own text, which for a refused block would only report a write error.
    if (body.overflow || res == CURLE_FILESIZE_EXCEEDED)
        return failure(too_large_text(limits.maxBodyBytes));
    // The buffer starts zeroed, so an empty message means curl wrote no detail and the general
    // text for the code is used.
    std::string message = errorBuffer;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    if (message.empty())
        message = api.easy_strerror(res);
    return failure(std::move(message));
}

} // namespace update_check::curl
