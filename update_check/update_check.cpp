/*
 * Finds the site address, fetches the version text below it, compares that with the program's own
 * version and starts the browser for a download. The site is looked up again on each call that
 * needs it, so an edited site file counts from the next one. A failed request is reported through
 * UpdateUi, while an opener that cannot be started throws textfile::Error to the caller. The
 * current opener is kept for the whole process.
 */
#include "update_check/update_check.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "textfile/textfile.h"
#include "update_check/curl_library.h"

#ifndef NINEFOLD_UPDATE_SITE
#define NINEFOLD_UPDATE_SITE ""
#endif

// POSIX leaves it to the program to declare environ.
extern char **environ;

namespace update_check {

namespace {

// Returns an empty path when neither variable is usable; update_site then skips the file and takes
// the built-in site.
std::filesystem::path config_home() {
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are invalid for XDG and ignored.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    const char *home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".config";
    return {};
}

// Returned by reference so that set_opener can replace it in place. The static is built on first
// use, so it is ready however early it is called.
Opener &current_opener() {
    static Opener opener = open_with_xdg_open;
    return opener;
}

} // namespace

HttpResult http_get(const std::string &url, const HttpLimits &limits) {
    return curl::http_get(curl::library(), url, limits);
}

std::string clean_site(const std::string &line) {
    const char *blanks = " \t\r\n";
    const auto first = line.find_first_not_of(blanks);
    // Must come before substr, which throws std::out_of_range when its start is npos.
    if (first == std::string::npos)
        return {};
    std::string site = line.substr(first, line.find_last_not_of(blanks) - first + 1);
    while (!site.empty() && site.back() == '/')
        site.pop_back();
    return site;
}

std::string update_site() {
    const std::filesystem::path home = config_home();
    if (!home.empty()) {
        // Read as the data files are: a pipe or device there, or a huge file, is an error, not a wait.
        try {
            const std::vector<std::string> lines =
                textfile::read_lines((home / "ninefold" / "update-site").string());
            // A readable file without lines gives an empty site here and does not fall back to the
            // built-in one; only a textfile::Error does that.
            return clean_site(lines.empty() ? std::string() : lines.front());
        } catch (const textfile::Error &) {
            // No usable site file: the built-in site.
        }
    }
    return clean_site(NINEFOLD_UPDATE_SITE);
}

bool check_updates(const UpdateParams &params, UpdateUi &ui, const std::string &site,
                   const HttpLimits &limits) {
    if (site.empty())
        return false;
    // Plain joining: site must come without a trailing slash, as clean_site leaves it, and
    // checkPath brings the leading one.
    const std::string url = site + params.checkPath;
    const HttpResult result = http_get(url, limits);
    if (!result.ok) {
        const std::string text = params.failurePrefix + result.error;
        if (params.failurePrefix.empty())
            ui.error(text);
        else
            ui.message(text);
        return false;
    }
    const std::string &act_ver = result.body;
    // Only equality is tested, not order: with s_ver "1.02", a published "1.01" is announced as
    // new just like "1.03".
    if (act_ver == params.s_ver)
        return false;
    ui.message("New version is available.\r\n\r\nYour version: " + params.s_ver + "\r\n" +
               "Actual version: " + act_ver);
    return true;
}

bool check_updates(const UpdateParams &params, UpdateUi &ui) {
    return check_updates(params, ui, update_site());
}

std::string download_address(const UpdateParams &params) {
    const std::string site = update_site();
    // The path must not be returned without a site, since ShellOpen does nothing only for an empty
    // address.
    return site.empty() ? std::string() : site + params.downloadPath;
}

void ShellOpen(const std::string &Url, const std::string & /*Params*/) {
    if (Url.empty())
        return;
    current_opener()(Url);
}

Opener set_opener(Opener opener) {
    // Calling an empty std::function throws std::bad_function_call, so the stored opener is kept
    // callable.
    if (!opener)
        opener = open_with_xdg_open;
    return std::exchange(current_opener(), std::move(opener));
}

std::string no_opener_message(const std::string &url) {
    return "No program to open web addresses was found (xdg-open, from the package xdg-utils).\r\n"
           "Open this address in your web browser:\r\n" +
           url;
}

void open_with_xdg_open(const std::string &url) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return;
    // The browser should not inherit our blocked signals or an ignored SIGPIPE, nor our session.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    // The order matters: the set is still empty when it becomes the child's signal mask, and
    // SIGPIPE joins it only for the reset to default handling. Added earlier, SIGPIPE would be
    // blocked in the child.
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attr, flags);

    // argv takes pointers to writable characters, hence the local copies, which must live until
    // posix_spawnp returns.
    std::string program = "xdg-open";
    std::string address = url;
    char *argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The failure comes back as the return value, not through errno.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv, environ);
    // Released before the throw, so both outcomes free it.
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw textfile::Error(no_opener_message(url));
    // xdg-open may stay until the browser closes, so it is reaped aside instead of waited for here.
    try {
        // pid is captured by value because the detached thread outlives this call.
        std::thread([pid] {
            // A signal can interrupt the wait, which is then repeated; without the reaping, the
            // ended child would stay a zombie while the program runs.
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error &) {
    }
}

} // namespace update_check
