#include "update_check/curl_library.h"

#include "support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using update_check::testing::TestServer;

struct FakeUi : update_check::UpdateUi {
    std::vector<std::string> texts;
    void message(const std::string &text) override { texts.push_back(text); }
    void error(const std::string &text) override { texts.push_back(text); }
};

bool curl_is_loaded() {
    return ::dlopen(update_check::curl::kLibraryName, RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

// The process's exit code tells how far it got: 0 when libcurl was loaded by the first request and
// not before.
[[noreturn]] void start_then_request() {
    if (curl_is_loaded())
        std::_Exit(1);
    // No site: nothing is requested, so nothing is loaded.
    const update_check::UpdateParams params{"1.02", "/software/oxbrind/ver.info", "/software/src/oxbrind.exe",
                                            ""};
    FakeUi ui;
    if (update_check::check_updates(params, ui, "") || !ui.texts.empty() || curl_is_loaded())
        std::_Exit(2);
    TestServer server;
    server.serve("/v", "1.03");
    const update_check::HttpResult got = update_check::http_get(server.site() + "/v");
    if (!got.ok || got.body != "1.03")
        std::_Exit(3);
    std::_Exit(curl_is_loaded() ? 0 : 4);
}

// Run in a process of its own (the test binary started again for this test alone), so no request
// made by another test has loaded the library before.
TEST(CommonCurlLibraryDeathTest, IsLoadedByTheFirstRequestNotAtStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(start_then_request(), ::testing::ExitedWithCode(0), "");
}

TEST(CommonCurlLibrary, ALibraryThatCannotBeLoadedIsNamedWithTheLoadersReason) {
    const update_check::curl::Library missing = update_check::curl::load("libninefold-absent.so.4");
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, StartsWith("The HTTP library libninefold-absent.so.4 could not be loaded: "));
    EXPECT_THAT(missing.error, HasSubstr("cannot open shared object file"));

    // A library without libcurl's functions is refused the same way, naming the first one missing.
    const update_check::curl::Library other = update_check::curl::load("libm.so.6");
    EXPECT_FALSE(other.ok);
    EXPECT_THAT(other.error, StartsWith("The HTTP library libm.so.6 could not be loaded: "));
    EXPECT_THAT(other.error, HasSubstr("curl_global_init"));
}

TEST(CommonCurlLibrary, EveryRequestThroughAMissingLibraryFailsWithItsMessage) {
    const update_check::curl::Library missing = update_check::curl::load("libninefold-absent.so.4");
    TestServer server;
    server.serve("/v", "1.03");
    for (int i = 0; i < 2; ++i) {
        const update_check::HttpResult got = update_check::curl::http_get(missing, server.site() + "/v", {});
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.body, "");
        EXPECT_EQ(got.error, missing.error);
    }
    EXPECT_TRUE(server.paths().empty());
}

TEST(CommonCurlLibrary, TheInstalledLibraryLoads) {
    const update_check::curl::Library &library = update_check::curl::library();
    EXPECT_TRUE(library.ok) << library.error;
    EXPECT_EQ(&library, &update_check::curl::library());
}

} // namespace
