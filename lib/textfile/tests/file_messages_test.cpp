#include "textfile/file_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "testing/files.h"

namespace textfile {
namespace {

namespace fs = std::filesystem;

TEST(FileMessages, NameTheFileAndTheReason) {
    const ninefold::testing::TempDir temp;
    const fs::path &dir = temp.path();
    const std::string inData = (dir / "data" / "EUR_r.dta").string();

    const textfile::FileError missing(textfile::file_error_text(ENOENT), ENOENT, inData);
    EXPECT_EQ(cannot_open_message(missing),
              "Cannot open file \"" + inData + "\". The specified file was not found.");
    // No folder: said so, rather than "file not found" for a file that is to be made.
    EXPECT_EQ(cannot_create_message(missing), "Cannot create file \"" + inData + "\". The folder \"" +
                                                  (dir / "data").string() + "\" does not exist.");

    fs::create_directory(dir / "data");
    const textfile::FileError denied(textfile::file_error_text(EACCES), EACCES, inData);
    EXPECT_EQ(cannot_create_message(denied), "Cannot create file \"" + inData + "\". File access denied.");
    EXPECT_EQ(cannot_open_message(denied), "Cannot open file \"" + inData + "\". File access denied.");
    EXPECT_EQ(cannot_create_message(missing),
              "Cannot create file \"" + inData + "\". The specified file was not found.");
    // A bare name has no folder to speak of.
    const textfile::FileError bare(textfile::file_error_text(ENOENT), ENOENT, "settings.sorv");
    EXPECT_EQ(cannot_create_message(bare),
              "Cannot create file \"settings.sorv\". The specified file was not found.");
    // An "I/O error" names the file in its own message; the box names it once, in front.
    const textfile::FileError isDir(textfile::file_error_message(EISDIR, inData), EISDIR, inData);
    const std::string open = cannot_open_message(isDir);
    EXPECT_EQ(open.rfind("Cannot open file \"" + inData + "\". I/O error " + std::to_string(EISDIR), 0), 0u)
        << open;
    EXPECT_EQ(open.find(inData, 20), std::string::npos) << open;
    EXPECT_EQ(open.back(), '.');
    const std::string create = cannot_create_message(isDir);
    EXPECT_EQ(create.rfind("Cannot create file \"" + inData + "\". I/O error", 0), 0u) << create;
    EXPECT_EQ(create.find(inData, 22), std::string::npos) << create;
    // A message that already tells the whole story is not wrapped again.
    const textfile::FileError told("The file \"x\" could not be read, so it has not been replaced.", EINVAL,
                                   "x");
    EXPECT_EQ(cannot_create_message(told), told.what());
    EXPECT_EQ(cannot_open_message(told), told.what());
}

TEST(FileMessages, FromAPathAndAReason) {
    EXPECT_EQ(cannot_open_message("data/USD.ktg", "The specified file was not found"),
              "Cannot open file \"data/USD.ktg\". The specified file was not found.");
    EXPECT_EQ(cannot_create_message("data/USD.ktg", "File access denied."),
              "Cannot create file \"data/USD.ktg\". File access denied.");
    // A reason that names the file is the whole message.
    const std::string told = "The file \"data/USD.ktg\" could not be read, so it has not been replaced.";
    EXPECT_EQ(cannot_create_message("data/USD.ktg", told), told);
}

} // namespace
} // namespace textfile
