/*
 * Tests the version check from the request to the box the user sees, then the choice of update
 * site and the opening of the download address. Most check tests start a local server or raw
 * socket, run check_updates with a recording FakeUi and compare the return value, the boxes and
 * the paths the server saw. The fixtures redirect the config home and the opener through
 * process-wide state and put the old values back at the end. The xdg-open tests start real
 * processes, so they wait with a time bound and look in /proc for children left behind.
 */
#include "update_check/update_check.h"

#include "support.h"
#include "textfile/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

using ninefold::testing::read_file;
using update_check::testing::RawSocket;
using update_check::testing::ScopedEnv;
using update_check::testing::TempDir;
using update_check::testing::TestServer;

// Records every box the check would show.
struct FakeUi : update_check::UpdateUi {
    // The kind is kept beside the text because programs differ in which box reports a failure, not
    // just in its wording.
    struct Call {
        std::string kind;
        std::string text;
    };
    std::vector<Call> calls;
    void message(const std::string &text) override { calls.push_back({"message", text}); }
    void error(const std::string &text) override { calls.push_back({"error", text}); }
};

// The fields are the running version, the path asked for the published one, the download path and
// the text put before a failure message.
const update_check::UpdateParams oxbrind{"1.02", "/software/oxbrind/ver.info", "/software/src/oxbrind.exe",
                                         ""};
// The only one of the three with a failure prefix; its failures are expected in a plain message
// box.
const update_check::UpdateParams kettridge{"1.02", "/software/kettridge/ver.info",
                                           "/software/src/kettridge.exe", "Updates check:\r\n"};
// A four-part version, so the cases can tell an exact comparison from a numeric or a textual
// ordering.
const update_check::UpdateParams pellamy{"1.18.1.12", "/software/pellamy/ver.info",
                                         "/software/src/pellamy.exe", ""};

update_check::HttpLimits shortLimits() {
    // Only the times are changed. The body cap and the redirect limit keep their defaults, and the
    // tests below count on these being 65536 bytes and 3 redirects.
    update_check::HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 3000;
    return limits;
}

class CommonUpdateTest : public update_check::testing::SiteFixture {};

// ---- Comparing the published version ---------------------------------------------------------

struct VersionCase {
    // Also used as the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char *name;
    update_check::UpdateParams params;
    std::string body;
    bool newVersion;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const VersionCase &c, std::ostream *os) {
    *os << c.name;
}

class CommonUpdateVersions : public CommonUpdateTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(CommonUpdateVersions, ComparesExactlyAndShowsBothVersions) {
    const VersionCase &c = GetParam();
    TestServer server;
    server.serve(c.params.checkPath, c.body);
    FakeUi ui;

    const bool updateAvailable = update_check::check_updates(c.params, ui, server.site(), shortLimits());

    // Checked for equal versions as well: silence must come from an answer that was read, not from
    // a request that was never made.
    EXPECT_EQ(server.paths(), std::vector<std::string>{c.params.checkPath});
    EXPECT_EQ(updateAvailable, c.newVersion);
    if (!c.newVersion) {
        EXPECT_TRUE(ui.calls.empty());
        return;
    }
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "message");
    // The body appears exactly as it was sent. For TrailingCrLf the text ends in "1.02" followed
    // by the line end, which is the very difference that made it count as new.
    EXPECT_EQ(ui.calls[0].text, "New version is available.\r\n\r\nYour version: " + c.params.s_ver +
                                    "\r\nActual version: " + c.body);
}

INSTANTIATE_TEST_SUITE_P(Bodies, CommonUpdateVersions,
                         ::testing::Values(VersionCase{"Equal", oxbrind, "1.02", false},
                                           VersionCase{"EqualLongVersion", pellamy, "1.18.1.12", false},
                                           VersionCase{"TrailingCrLf", oxbrind, "1.02\r\n", true},
                                           VersionCase{"TrailingSpace", kettridge, "1.02 ", true},
                                           VersionCase{"Lower", oxbrind, "1.01", true},
                                           VersionCase{"LaterPartSmaller", pellamy, "1.18.1.9", true},
                                           VersionCase{"OtherCase", oxbrind, "V1.02", true},
                                           VersionCase{"Empty", oxbrind, "", true},
                                           VersionCase{"ErrorPageWithSuccessStatus", oxbrind,
                                                       "<html>Not here</html>", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CommonUpdateTest, EmptyBodyMessageEndsWithTheLabel) {
    TestServer server;
    server.serve(oxbrind.checkPath, "");
    FakeUi ui;
    EXPECT_TRUE(update_check::check_updates(oxbrind, ui, server.site(), shortLimits()));
    ASSERT_EQ(ui.calls.size(), 1u);
    // With nothing after the label, the text must end at the blank that follows the colon.
    EXPECT_THAT(ui.calls[0].text, ::testing::EndsWith("\r\nActual version: "));
}

TEST_F(CommonUpdateTest, FollowsARedirectWithinTheSite) {
    TestServer server;
    // The target is a path without a host, so the client has to resolve it against the site it
    // asked.
    server.server().Get(oxbrind.checkPath, [](const httplib::Request &, httplib::Response &res) {
        res.set_redirect("/moved/ver.info");
    });
    server.serve("/moved/ver.info", "1.03");
    FakeUi ui;
    EXPECT_TRUE(update_check::check_updates(oxbrind, ui, server.site(), shortLimits()));
    // The order matters: the original path first, then the redirect's target, each requested once.
    EXPECT_EQ(server.paths(), (std::vector<std::string>{oxbrind.checkPath, "/moved/ver.info"}));
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_THAT(ui.calls[0].text, ::testing::EndsWith("Actual version: 1.03"));
}

// ---- Failures ---------------------------------------------------------------------------------

// Runs the check for both failure reports and returns the one box it showed.
struct FailureReport {
    bool updateAvailable;
    std::vector<FakeUi::Call> calls;
};

FailureReport run_check(const update_check::UpdateParams &params, const std::string &site,
                        const update_check::HttpLimits &limits) {
    FakeUi ui;
    const bool updateAvailable = update_check::check_updates(params, ui, site, limits);
    // The calls are copied out, since ui ends with this function.
    return {updateAvailable, ui.calls};
}

// The four programs report the failure's message alone in an error box; kettridge puts its prefix in
// front and uses a plain box.
void expect_failure_reported(const FailureReport &four, const FailureReport &kett) {
    EXPECT_FALSE(four.updateAvailable);
    // The ASSERT leaves this helper at once when the count is wrong, so the index below is not
    // reached without a box. It needs a void function for that.
    ASSERT_EQ(four.calls.size(), 1u);
    EXPECT_EQ(four.calls[0].kind, "error");
    EXPECT_FALSE(four.calls[0].text.empty());
    // A failure must not be worded as a new version.
    EXPECT_THAT(four.calls[0].text, Not(HasSubstr("New version")));

    EXPECT_FALSE(kett.updateAvailable);
    ASSERT_EQ(kett.calls.size(), 1u);
    EXPECT_EQ(kett.calls[0].kind, "message");
    // curl's messages can carry elapsed milliseconds, so the two runs' texts are not compared.
    EXPECT_THAT(kett.calls[0].text, ::testing::StartsWith("Updates check:\r\n"));
    // Something has to follow the prefix: a box with the prefix alone would pass the check above
    // but tell the user nothing.
    EXPECT_GT(kett.calls[0].text.size(), std::string("Updates check:\r\n").size());
}

TEST_F(CommonUpdateTest, NotFoundIsAFailure) {
    TestServer server; // no handler: every path answers 404
    const auto four = run_check(oxbrind, server.site(), shortLimits());
    const auto kett = run_check(kettridge, server.site(), shortLimits());
    expect_failure_reported(four, kett);
    // curl treats a status of 400 or more as an error here (CURLOPT_FAILONERROR), and its text
    // carries the code into the box.
    EXPECT_THAT(four.calls[0].text, HasSubstr("404"));
}

TEST_F(CommonUpdateTest, ServerErrorIsAFailureEvenWithAVersionBody) {
    TestServer server;
    // The two programs ask different paths, so both need the failing handler; a path without one
    // would answer 404 instead.
    for (const auto *path : {"/software/oxbrind/ver.info", "/software/kettridge/ver.info"})
        server.server().Get(path, [](const httplib::Request &, httplib::Response &res) {
            res.status = 500;
            // If the status were ignored, this body would be reported as a new version, since both
            // programs are at 1.02.
            res.set_content("1.03", "text/plain");
        });
    const auto four = run_check(oxbrind, server.site(), shortLimits());
    const auto kett = run_check(kettridge, server.site(), shortLimits());
    expect_failure_reported(four, kett);
    EXPECT_THAT(four.calls[0].text, HasSubstr("500"));
}

TEST_F(CommonUpdateTest, RefusedConnectionIsAFailure) {
    RawSocket notListening(false); // bound, so the port stays ours, but every connection is refused
    const auto four = run_check(oxbrind, notListening.site(), shortLimits());
    const auto kett = run_check(kettridge, notListening.site(), shortLimits());
    expect_failure_reported(four, kett);
}

TEST_F(CommonUpdateTest, UnresolvableHostIsAFailure) {
    // The top-level name "invalid" is reserved and has no hosts, so the lookup fails without
    // depending on a real domain.
    const auto four = run_check(oxbrind, "http://no-such-host.invalid", shortLimits());
    const auto kett = run_check(kettridge, "http://no-such-host.invalid", shortLimits());
    expect_failure_reported(four, kett);
}

TEST_F(CommonUpdateTest, ServerThatNeverAnswersEndsAtTheTimeOut) {
    // The kernel completes the connection from the listen backlog although nothing calls accept.
    // The connect limit is therefore met, and it is the total limit of 300 ms that ends each run.
    RawSocket silent(true); // accepts connections into its backlog and never answers
    update_check::HttpLimits limits;
    limits.connectTimeoutMs = 200;
    limits.totalTimeoutMs = 300;
    const auto four = run_check(oxbrind, silent.site(), limits);
    const auto kett = run_check(kettridge, silent.site(), limits);
    expect_failure_reported(four, kett);
    EXPECT_THAT(four.calls[0].text, HasSubstr("timed out"));
}

TEST_F(CommonUpdateTest, HugeBodyIsCapped) {
    TestServer server;
    // That is 160 times the cap of 65536 bytes, so the request cannot succeed by a small margin.
    const std::string tenMegabytes(10 * 1024 * 1024, '1');
    server.serve("/declared", tenMegabytes);
    // Chunked: no length is declared, so only the write callback can stop it.
    server.server().Get("/chunked", [](const httplib::Request &, httplib::Response &res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink &sink) {
            const std::string chunk(64 * 1024, '1');
            // The provider ends by itself after 160 blocks of 64 KiB, so a client that failed to
            // stop would still finish and the test would report it.
            if (offset >= 10u * 1024 * 1024) {
                sink.done();
                return true;
            }
            // A failed write, as when the client has closed the connection, is passed on and ends
            // the response.
            return sink.write(chunk.data(), chunk.size());
        });
    });
    for (const char *path : {"/declared", "/chunked"}) {
        SCOPED_TRACE(path);
        const update_check::UpdateParams params{"1.02", path, "/dl", ""};
        const auto four = run_check(params, server.site(), shortLimits());
        ASSERT_EQ(four.calls.size(), 1u);
        EXPECT_FALSE(four.updateAvailable);
        EXPECT_EQ(four.calls[0].kind, "error");
        // Two routes lead to the same text: the declared length is refused by
        // CURLOPT_MAXFILESIZE_LARGE, the chunked body by write_body's overflow flag.
        EXPECT_EQ(four.calls[0].text, "The answer from the update site is larger than 65536 bytes.");
    }
}

TEST_F(CommonUpdateTest, BodyAtTheCapIsAccepted) {
    TestServer server;
    // Exactly 65536 bytes. write_body refuses a block only when it is larger than the room left,
    // so the last one fills the cap and is kept; together with the test above this fixes the limit
    // as inclusive.
    const std::string body(64 * 1024, '1');
    server.serve(oxbrind.checkPath, body);
    FakeUi ui;
    EXPECT_TRUE(update_check::check_updates(oxbrind, ui, server.site(), shortLimits()));
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_THAT(ui.calls[0].text, ::testing::EndsWith("Actual version: " + body));
}

TEST_F(CommonUpdateTest, RedirectToALocalFileIsRefused) {
    TestServer server;
    for (const auto *path : {"/software/oxbrind/ver.info", "/software/kettridge/ver.info"})
        server.server().Get(path, [](const httplib::Request &, httplib::Response &res) {
            // The first request is plain HTTP and allowed; it is the list of redirect protocols
            // that has to stop the second step.
            res.set_redirect("file:///etc/passwd");
        });
    const auto four = run_check(oxbrind, server.site(), shortLimits());
    const auto kett = run_check(kettridge, server.site(), shortLimits());
    expect_failure_reported(four, kett);
    // Text of the local file in the box would mean that the redirect had been followed.
    EXPECT_THAT(four.calls[0].text, Not(HasSubstr("root:")));
}

TEST_F(CommonUpdateTest, EndlessRedirectsAreAFailure) {
    TestServer server;
    server.server().Get("/loop",
                        [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop"); });
    const update_check::UpdateParams params{"1.02", "/loop", "/dl", ""};
    const auto four = run_check(params, server.site(), shortLimits());
    ASSERT_EQ(four.calls.size(), 1u);
    EXPECT_EQ(four.calls[0].kind, "error");
    EXPECT_FALSE(four.updateAvailable);
    // With the default limit of 3, the fourth answer is again a redirect and is not followed,
    // which leaves 1 + 3 = 4 requests.
    EXPECT_EQ(server.paths().size(), 4u); // the first request and three redirects
}

TEST_F(CommonUpdateTest, SiteOtherThanHttpIsRefused) {
    FakeUi ui;
    // Unlike an empty site, which is silent, a site with another scheme is reported to the user.
    EXPECT_FALSE(update_check::check_updates(oxbrind, ui, "file:///etc", shortLimits()));
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "error");
}

// ---- Where the site comes from -----------------------------------------------------------------

TEST_F(CommonUpdateTest, NoSiteMeansNoRequestAndNoBox) {
    TestServer server;
    // A newer version is on offer, so a request made by mistake would show up both as a box and in
    // the server's paths.
    server.serve(oxbrind.checkPath, "1.03");
    FakeUi ui;
    EXPECT_FALSE(update_check::check_updates(oxbrind, ui, "", shortLimits()));
    // A site file with an empty line turns the check off, whatever was built in.
    write_site_file("\r\n");
    // Without a site argument the check looks the site up itself, so this call goes through the
    // file just written.
    EXPECT_FALSE(update_check::check_updates(oxbrind, ui));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_TRUE(server.paths().empty());
    // No site gives no download address either; an empty address is one that ShellOpen does not
    // pass on to the opener.
    EXPECT_EQ(update_check::download_address(oxbrind), "");
}

TEST_F(CommonUpdateTest, SiteFileReplacesTheBuiltInSite) {
    TestServer server;
    server.serve(kettridge.checkPath, "1.03");
    // The slash and the line end have to go before a path is appended, or the request would be for
    // "//software/kettridge/ver.info".
    write_site_file(server.site() + "/\r\n");
    EXPECT_EQ(update_check::update_site(), server.site());

    FakeUi ui;
    EXPECT_TRUE(update_check::check_updates(kettridge, ui));
    EXPECT_EQ(server.paths(), std::vector<std::string>{kettridge.checkPath});
    ASSERT_EQ(ui.calls.size(), 1u);
    EXPECT_EQ(ui.calls[0].kind, "message");
    // The download address comes from the same site as the check, so replacing the site moves
    // both.
    EXPECT_EQ(update_check::download_address(kettridge), server.site() + "/software/src/kettridge.exe");
}

TEST_F(CommonUpdateTest, WithoutASiteFileTheBuiltInSiteIsUsed) {
    // The fixture's config home holds no site file here. Comparing with the cleaned build value
    // keeps the test valid whatever site was built in.
    EXPECT_EQ(update_check::update_site(), update_check::clean_site(NINEFOLD_UPDATE_SITE));
}

TEST_F(CommonUpdateTest, SiteFileIsFoundUnderHomeWhenXdgConfigHomeIsUnsetOrRelative) {
    TempDir home;
    fs::create_directories(home.path() / ".config" / "ninefold");
    std::ofstream(home.path() / ".config" / "ninefold" / "update-site") << "http://home.example\n";
    // HOME is replaced as well, because the cases below fall back to it and would otherwise read
    // the user's own file.
    ScopedEnv homeEnv("HOME", home.path().string());
    {
        // Each block restores the fixture's XDG_CONFIG_HOME at its end, so the two cases do not
        // affect each other.
        ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(update_check::update_site(), "http://home.example");
    }
    {
        // The XDG base directory rules have a relative path ignored, so this must act like an
        // unset variable and not look under the working directory.
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(update_check::update_site(), "http://home.example");
    }
}

TEST_F(CommonUpdateTest, OnlyTheFirstLineOfTheSiteFileCounts) {
    write_site_file("http://first.example/\nhttp://second.example\n");
    EXPECT_EQ(update_check::update_site(), "http://first.example");
}

// A pipe (or a device) under the site file's name gives the built-in site instead of a start-up that
// waits for a writer; so does a file too large to be a site file.
TEST_F(CommonUpdateTest, ASiteFileThatIsNoPlainFileDoesNotHangTheStart) {
    const fs::path site = config.path() / "ninefold" / "update-site";
    fs::create_directories(site.parent_path());
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does so here.
    ASSERT_EQ(::mkfifo(site.c_str(), 0600), 0);
    // Run on another thread so the wait can be bounded. The future's destructor joins that thread,
    // so a reader still stuck on the pipe would hang the test as well.
    auto result = std::async(std::launch::async, [] { return update_check::update_site(); });
    const bool answered = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // O_NONBLOCK keeps this open from waiting in its turn when no reader is there; closing the
    // descriptor gives the reader its end of file.
    if (!answered) // let the blocked read end, so the test can fail instead of hanging
        ::close(::open(site.c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_TRUE(answered) << "update_site() waited on the pipe";
    EXPECT_EQ(result.get(), update_check::clean_site(NINEFOLD_UPDATE_SITE));

    fs::remove(site);
    write_site_file("http://big.example\n");
    // The file grows with zero bytes behind a first line that is valid, so only its size can be
    // the reason for the built-in site.
    fs::resize_file(site, 65 * 1024 * 1024);
    EXPECT_EQ(update_check::update_site(), update_check::clean_site(NINEFOLD_UPDATE_SITE));
}

TEST(CommonCleanSite, RemovesLineEndBlanksAndTrailingSlashes) {
    // The fifth case needs an order: blanks and line end go first, which exposes the slash behind
    // "base", and then the slash goes. The slash inside the address stays. Lines of blanks alone
    // become empty, which means no site.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://a.example", "http://a.example"},
        {"http://a.example/", "http://a.example"},
        {"http://a.example//\r\n", "http://a.example"},
        {"http://a.example\n", "http://a.example"},
        {"  http://a.example/base/ \t\r\n", "http://a.example/base"},
        {"", ""},
        {"\r\n", ""},
        {"   ", ""},
    };
    for (const auto &[line, site] : cases)
        EXPECT_EQ(update_check::clean_site(line), site) << "line: " << line;
}

// ---- Opening the download address --------------------------------------------------------------

// Puts a recording opener in place and the previous one back at the end.
class CommonShellOpen : public ::testing::Test {
  protected:
    // Declared before previous, because the opener installed there writes into this vector. The
    // destructor's body puts the old opener back before the vector is destroyed.
    std::vector<std::string> opened;
    update_check::Opener previous =
        update_check::set_opener([this](const std::string &url) { opened.push_back(url); });
    ~CommonShellOpen() override { update_check::set_opener(previous); }
};

TEST_F(CommonShellOpen, HandsTheAddressToTheOpenerAndIgnoresParams) {
    update_check::ShellOpen("http://site.example/software/src/oxbrind.exe", "");
    update_check::ShellOpen("http://site.example/software/src/pellamy.exe", "--ignored");
    // An empty address must not reach the opener: three calls leave two entries.
    update_check::ShellOpen("", "");
    EXPECT_EQ(opened, (std::vector<std::string>{"http://site.example/software/src/oxbrind.exe",
                                                "http://site.example/software/src/pellamy.exe"}));
}

TEST_F(CommonShellOpen, DownloadAddressIsSitePlusDownloadPath) {
    TempDir config;
    // This fixture sets no config home, so the test needs its own to keep the user's site file
    // out.
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path().string());
    fs::create_directories(config.path() / "ninefold");
    std::ofstream(config.path() / "ninefold" / "update-site") << "http://site.example/\r\n";
    update_check::ShellOpen(update_check::download_address(pellamy), "");
    EXPECT_EQ(opened, std::vector<std::string>{"http://site.example/software/src/pellamy.exe"});
}

// Waits (bounded) for a condition that another process brings about.
template <typename Pred> bool eventually(Pred pred) {
    // Up to 2000 waits of 10 ms, about 20 seconds; a condition that is met early returns at once.
    for (int i = 0; i < 2000; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look, for a condition met during the last wait.
    return pred();
}

TEST(CommonXdgOpen, RunsXdgOpenWithTheAddressAsItsOneArgumentAndReapsIt) {
    TempDir bin;
    const fs::path log = bin.path() / "args.txt";
    const fs::path marker = bin.path() / "shell-ran";
    {
        // The block closes the stream before the script is started: its text must have reached the
        // file, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(bin.path() / "xdg-open");
        // The script logs its process id, its argument count and then each argument on a line. It
        // writes to a temporary name and renames it, so once the log exists it is complete and can
        // be read without a further wait.
        script << "#!/bin/sh\n"
               << "{ echo $$; echo $#; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << log.string()
               << ".tmp' && mv '" << log.string() << ".tmp' '" << log.string() << "'\n";
    }
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
    const char *oldPath = std::getenv("PATH");
    // The test's folder comes first so that its xdg-open is the one found; the old path stays
    // behind it because the script needs mv.
    ScopedEnv path("PATH", bin.path().string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));

    // Characters a shell would act on must reach xdg-open untouched.
    const std::string url = "http://site.example/a b;touch '" + marker.string() + "'$(id)\"`x`";
    update_check::open_with_xdg_open(url);

    ASSERT_TRUE(eventually([&] { return fs::exists(log); })) << "xdg-open was not started";
    std::istringstream lines(read_file(log));
    std::string pid, count, arg;
    // "$$" is the script's own process id, which names the /proc entry watched at the end.
    std::getline(lines, pid);
    std::getline(lines, count);
    std::getline(lines, arg);
    // One argument shows that the blank in the address did not split it.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    // The marker would exist if a shell had run the touch command inside the address.
    EXPECT_FALSE(fs::exists(marker));

    // Once it has ended, nothing of it stays behind (a zombie keeps its /proc entry).
    const fs::path proc = fs::path("/proc") / pid;
    EXPECT_TRUE(eventually([&] { return !fs::exists(proc); })) << "xdg-open was left as a zombie";
}

// This process's children, ended ones not yet reaped (zombies) included.
std::set<pid_t> children() {
    std::set<pid_t> out;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string stat;
        // A process may end while the folder is being read; its line then stays empty and it is
        // skipped below.
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        // For "12 (a) b) S 7" the last bracket is the one behind "b", which leaves " S 7": state S
        // and parent 7. Searching for the first bracket would read "b)" as the state.
        const auto end = stat.rfind(')'); // after the program's name, which may hold anything
        if (end == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(end + 1));
        char state = 0;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == ::getpid())
            out.insert(pid_t(std::stol(name)));
    }
    return out;
}

// No xdg-open on the PATH, or one that may not be run: nothing runs, no process is left behind, and
// the error raised says so and names the address to open by hand.
TEST(CommonXdgOpen, MissingXdgOpenNamesTheAddress) {
    // The two ways to fail: no such file in the folder, and a file that is there but lacks the
    // execute right.
    TempDir empty, notRunnable;
    const fs::path marker = notRunnable.path() / "ran";
    std::ofstream(notRunnable.path() / "xdg-open") << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    fs::permissions(notRunnable.path() / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
    const std::string url = "http://site.example/software/src/sorvane.exe";
    for (const TempDir *bin : {&empty, &notRunnable}) {
        // Only this folder is on the PATH, so an xdg-open installed on the machine cannot be found
        // instead.
        ScopedEnv path("PATH", bin->path().string());
        const std::set<pid_t> before = children();
        try {
            update_check::open_with_xdg_open(url);
            ADD_FAILURE() << "a missing xdg-open raised nothing";
        } catch (const textfile::Error &e) {
            // The caller can show the exception's text as it is, since it equals the full message
            // for the user.
            EXPECT_EQ(e.what(), update_check::no_opener_message(url));
        }
        EXPECT_NE(update_check::no_opener_message(url).find("xdg-open"), std::string::npos);
        // The address starts on a line of its own, so it can be copied from the box.
        EXPECT_NE(update_check::no_opener_message(url).find("\r\n" + url), std::string::npos);
        const std::set<pid_t> after = children();
        // Asks that each child present now was there before, instead of equal sets, so an older
        // child ending meanwhile does no harm. std::includes needs sorted ranges, which std::set
        // provides.
        EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()))
            << after.size() << " children, " << before.size() << " before";
    }
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
