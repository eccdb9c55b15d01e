#pragma once
// The version check shared by oxbrind, dallowen, sorvane, kettridge and pellamy: one blocking HTTP GET
// of the version text published on the maker's site, compared exactly with the program's own version,
// and the opening of the download address in the user's browser. No Qt here: what the user sees goes
// through UpdateUi, and the browser is started through a replaceable opener.
#include <cstddef>
#include <functional>
#include <string>

namespace update_check {

// What one program checks: its own version and the two paths on the update site.
struct UpdateParams {
    std::string s_ver;        // the program's version, e.g. "1.02"
    std::string checkPath;    // e.g. "/software/oxbrind/ver.info"
    std::string downloadPath; // e.g. "/software/src/oxbrind.exe"
    // Put in front of a failure's message: "" for four programs, "Updates check:\r\n" for kettridge.
    // A non-empty prefix also sends the failure to UpdateUi::message (a plain box) instead of
    // UpdateUi::error (an error box), as kettridge reports it.
    std::string failurePrefix;
};

// How the check talks to the user. Each call is one modal box that has been closed when the call returns.
struct UpdateUi {
    virtual ~UpdateUi() = default;
    virtual void message(const std::string &text) = 0; // plain box with one OK button
    virtual void error(const std::string &text) = 0;   // error box
};

// Bounds on the one request, so a slow or hostile server cannot stall the start or flood memory.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    std::size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 3;
};

// The outcome of one GET: the body when ok, otherwise the failure's message for the user.
struct HttpResult {
    bool ok = false;
    std::string body;
    std::string error;
};

// One GET of url with libcurl, http and https only (redirects too), HTTP error statuses as failures.
// libcurl is loaded by the first call; when it cannot be, every call fails with a message naming it.
HttpResult http_get(const std::string &url, const HttpLimits &limits = {});

// The update site's base address without a trailing slash, "" when none is configured. The line in
// $XDG_CONFIG_HOME/ninefold/update-site (or ~/.config/ninefold/update-site) replaces the address
// built in (CMake cache variable NINEFOLD_UPDATE_SITE); a file whose line is empty turns the check off.
std::string update_site();

// A site address as it is used: surrounding blanks, the line end and trailing slashes removed.
std::string clean_site(const std::string &line);

// Checks the published version at site + checkPath and shows at most one box. Returns true when the
// published text differs from s_ver in any way (no trimming, case-sensitive); the caller sets its
// updateAvailable from that and never clears it. A failed request shows failurePrefix + the failure's
// message and returns false. With site empty nothing is requested or shown and false is returned.
bool check_updates(const UpdateParams &params, UpdateUi &ui, const std::string &site,
                   const HttpLimits &limits = {});
// The same against update_site().
bool check_updates(const UpdateParams &params, UpdateUi &ui);

// update_site() + downloadPath, or "" when no site is configured.
std::string download_address(const UpdateParams &params);

// Hands Url to the user's browser through the current opener and ignores what the browser does. Params
// would be parameters for the program that opens Url; callers always pass an empty text and it is
// ignored. An empty Url does nothing. When there is no opener to start at all, the opener's error
// (no_opener_message) passes on to the caller's handler, which shows it.
void ShellOpen(const std::string &Url, const std::string &Params);

// The opener ShellOpen uses. The default runs `xdg-open <url>` without a shell and does not wait for it;
// when xdg-open cannot be started (not installed: the package only recommends xdg-utils) it raises a
// textfile::Error with no_opener_message(url), so the user can open the address by hand. Tests replace
// the opener to record the address. set_opener returns the previous opener; an empty function
// restores the default.
using Opener = std::function<void(const std::string &url)>;
Opener set_opener(Opener opener);
void open_with_xdg_open(const std::string &url);
// "No program to open web addresses was found (xdg-open, ...)." and the address to open by hand.
std::string no_opener_message(const std::string &url);

} // namespace update_check
