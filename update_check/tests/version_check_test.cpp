// The version check as the programs call it (each with its own flag and parameters), and the
// "Internet settings:" panel of the settings windows.
#include "update_check/version_check.h"

#include "forms/guard.h"
#include "forms/testing.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so updateAvailable starts out false every
// time.
class VersionCheck : public update_check::testing::SiteFixture {
  protected:
    forms::testing::Recorder &boxes = forms::testing::recorder();
    const update_check::UpdateParams sorvane{"1.02", "/software/sorvane/ver.info",
                                             "/software/src/sorvane.exe", ""};
    bool updateAvailable = false; // the program's own flag
};

TEST_F(VersionCheck, ADifferentVersionSetsTheFlagAndItStaysSet) {
    update_check::testing::TestServer server;
    // The comparison is exact: "1.02\r\n" differs from "1.02" by its line end alone and so counts
    // as a new version, and the box shows that line end too.
    server.serve("/software/sorvane/ver.info", "1.02\r\n");
    write_site_file(server.site());
    update_check::startup_check(sorvane, updateAvailable);
    EXPECT_TRUE(updateAvailable);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              QString("New version is available.\r\n\r\nYour version: 1.02\r\nActual version: 1.02\r\n"));

    server.serve("/software/sorvane/ver.info",
                 "1.02"); // a later check finding the same version clears nothing
    // startup_check writes the flag only when the check returns true, so the false returned here
    // leaves it set.
    update_check::startup_check(sorvane, updateAvailable);
    EXPECT_TRUE(updateAvailable);
}

TEST_F(VersionCheck, AFailureIsShownAndEndsOnlyTheCheck) {
    update_check::testing::TestServer server; // 404 everywhere
    write_site_file(server.site());
    update_check::startup_check(sorvane, updateAvailable); // returns: the start-up goes on
    EXPECT_FALSE(updateAvailable);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].kind, forms::MessageKind::Error);
}

TEST_F(VersionCheck, ALongBodyShowsAScreenfulOnly) {
    update_check::testing::TestServer server;
    std::string page;
    for (int i = 0; i < 2000; ++i)
        page += "<p>Service unavailable, please come back later, this is a long error page line.</p>\n";
    // 60000 bytes stay below the default maxBodyBytes of 65536, so the request succeeds and the
    // page is taken for a differing version. At 84 bytes a line, that is more than 700 lines.
    server.serve("/software/sorvane/ver.info", page.substr(0, 60000));
    write_site_file(server.site());
    update_check::startup_check(sorvane, updateAvailable);
    ASSERT_EQ(boxes.messages.size(), 1u);
    // Splitting gives one piece more than there are line ends, so 41 pieces mean at most 40 line
    // ends. Neither check_updates nor FormsUi shortens the text.
    EXPECT_LE(boxes.messages[0].text.split('\n').size(), 41);
    EXPECT_TRUE(boxes.messages[0].text.endsWith(QChar(0x2026)));
}

TEST_F(VersionCheck, DownloadOpensTheSitesAddressAndNothingWithoutASite) {
    std::vector<std::string> opened;
    // The opener is shared by the whole process and this one refers to the local vector, so the
    // old one must be put back before the test ends.
    update_check::Opener old =
        update_check::set_opener([&](const std::string &url) { opened.push_back(url); });
    write_site_file("http://example.invalid/\n");
    update_check::download_new_version(sorvane);
    write_site_file("");
    // Without a site the address is empty and ShellOpen returns before it reaches the opener, so
    // the vector keeps its single entry.
    update_check::download_new_version(sorvane);
    update_check::set_opener(old);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.invalid/software/src/sorvane.exe"}));
}

// With no xdg-open installed, the download command's handler shows an error box naming the address.
TEST_F(VersionCheck, DownloadWithoutXdgOpenNamesTheAddressInABox) {
    update_check::testing::TempDir bin;
    // posix_spawnp looks for xdg-open along PATH, so pointing PATH at this directory makes the
    // start fail even where xdg-open is installed.
    update_check::testing::ScopedEnv path("PATH", bin.path().string());
    write_site_file("http://example.invalid/\n");
    // The textfile::Error from open_with_xdg_open passes through ShellOpen and
    // download_new_version; guard turns it into the box and returns false.
    EXPECT_FALSE(forms::guard([&] { update_check::download_new_version(sorvane); }));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(boxes.messages[0].text.toStdString(),
              update_check::no_opener_message("http://example.invalid/software/src/sorvane.exe"));
}

TEST(InternetSettingsPanel, ControlsAtTheirPlacesTheButtonDisabled) {
    QWidget window;
    // No position is passed, so the expected 8, 8 checks the default arguments.
    const update_check::InternetSettings s = update_check::internet_settings_panel(&window);
    EXPECT_EQ(s.Panel1->geometry(), QRect(8, 8, 185, 73));
    EXPECT_EQ(s.Label1->text(), "Internet settings:");
    EXPECT_EQ(s.Label1->pos(), QPoint(40, 2));
    EXPECT_TRUE(s.Label1->font().bold());
    EXPECT_TRUE(s.Label1->font().underline());
    EXPECT_EQ(s.cb_checkUpdates->text(), "Check for updates on startup");
    // Qt gives a child's geometry relative to its parent, here Panel1 and not the window.
    EXPECT_EQ(s.cb_checkUpdates->geometry(), QRect(10, 22, 165, 17));
    EXPECT_EQ(s.btn_downloadNewVersion->text(), "Download new version");
    EXPECT_EQ(s.btn_downloadNewVersion->geometry(), QRect(10, 45, 159, 20));
    EXPECT_FALSE(s.btn_downloadNewVersion->isEnabled());
    EXPECT_EQ(s.cb_checkUpdates->parentWidget(), s.Panel1);
}

} // namespace
