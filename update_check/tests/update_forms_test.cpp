/*
 * Runs the version check from the site file, through a test server, to the boxes the recorder
 * catches, so that address lookup, request, comparison and choice of box are covered together. The
 * server must be up before its address is written as the site, and both must be in place before
 * check_updates_forms is called.
 */
#include "update_check/update_forms.h"

#include "forms/testing.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

using forms::MessageKind;

const update_check::UpdateParams sorvane{"1.02", "/software/sorvane/ver.info", "/software/src/sorvane.exe",
                                         ""};
const update_check::UpdateParams kettridge{"1.02", "/software/kettridge/ver.info",
                                           "/software/src/kettridge.exe", "Updates check:\r\n"};

class CommonUpdateForms : public update_check::testing::SiteFixture {
  protected:
    forms::testing::Recorder &boxes = forms::testing::recorder();
};

TEST_F(CommonUpdateForms, NewVersionIsAPlainBox) {
    update_check::testing::TestServer server;
    server.serve(sorvane.checkPath, "1.03");
    // The line end must not reach the request address, where it would stand between the site and
    // checkPath.
    write_site_file(server.site() + "\n");

    EXPECT_TRUE(update_check::check_updates_forms(sorvane));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(boxes.messages[0].text,
              QString("New version is available.\r\n\r\nYour version: 1.02\r\nActual version: 1.03"));
}

TEST_F(CommonUpdateForms, SameVersionShowsNothing) {
    update_check::testing::TestServer server;
    server.serve(sorvane.checkPath, "1.02");
    write_site_file(server.site());

    EXPECT_FALSE(update_check::check_updates_forms(sorvane));
    EXPECT_TRUE(boxes.messages.empty());
    // One request arrived, so the silence comes from the equal version and not from a check that
    // never ran.
    EXPECT_EQ(server.paths().size(), 1u);
}

TEST_F(CommonUpdateForms, FailureIsAnErrorBoxExceptForKettridge) {
    update_check::testing::TestServer server; // every path answers 404
    write_site_file(server.site());

    EXPECT_FALSE(update_check::check_updates_forms(sorvane));
    // The same 404 becomes a plain box here because failurePrefix is not empty.
    EXPECT_FALSE(update_check::check_updates_forms(kettridge));
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes.messages[0].text, QString("The requested URL returned error: 404"));
    EXPECT_EQ(boxes.messages[1].kind, MessageKind::Plain);
    EXPECT_EQ(boxes.messages[1].text, QString("Updates check:\r\nThe requested URL returned error: 404"));
}

TEST_F(CommonUpdateForms, NoSiteShowsNothing) {
    // An empty site ends the check before any request, so not even kettridge's prefixed failure
    // appears.
    write_site_file("");
    EXPECT_FALSE(update_check::check_updates_forms(kettridge));
    EXPECT_TRUE(boxes.messages.empty());
}

} // namespace
