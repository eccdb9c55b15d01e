#include "sorvane/session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include "sorvane/state_files.h"
#include "support.h"
#include "textfile/textfile.h"

namespace sorvane {
namespace {

using namespace sorvane::testing;
namespace fs = std::filesystem;

TEST(SorvaneFiles, NamesInTheDataFolder) {
    EXPECT_EQ(active_stage_path("EUR"), "data/EUR_r.dta");
    EXPECT_EQ(notes_path("EUR", "11"), "data/EUR11.dta");
    // Letter case and spaces are kept.
    EXPECT_EQ(notes_path("my eur", "3"), "data/my eur3.dta");
}

TEST(SorvaneFiles, CurrencyTextsThatCannotNameAFile) {
    struct Case {
        std::string text;
        std::optional<CurrencyFault> fault;
    } cases[] = {
        {"EUR", std::nullopt},
        {"eur", std::nullopt},
        {"my eur ", std::nullopt},
        {"Zürich", std::nullopt},
        {".", std::nullopt},
        {"a.b", std::nullopt},
        {"", CurrencyFault::Empty},
        {"../EUR", CurrencyFault::BadCharacters},
        {"..", CurrencyFault::BadCharacters},
        {"EUR/x", CurrencyFault::BadCharacters},
        {"EUR\\x", CurrencyFault::BadCharacters},
        {std::string("EU\0R", 4), CurrencyFault::BadCharacters},
        {"EUR\n", CurrencyFault::BadCharacters},
        {"E\tUR", CurrencyFault::BadCharacters},
        {"E\x7FUR", CurrencyFault::BadCharacters},
        {"E\xC2\x85UR", CurrencyFault::BadCharacters}, // U+0085, a C1 control
        {"E\xC2\x80UR", CurrencyFault::BadCharacters}, // U+0080 and U+009F, the first and last of them
        {"E\xC2\x9FUR", CurrencyFault::BadCharacters},
        {"E\xC2\xA0UR", std::nullopt}, // U+00A0, a no-break space, is no control
        {std::string(236, 'E'), std::nullopt},
        {std::string(237, 'E'), CurrencyFault::TooLong},
        {std::string(300, 'E'), CurrencyFault::TooLong},
    };
    for (const Case &c : cases)
        EXPECT_EQ(currency_fault(c.text), c.fault) << c.text;
    EXPECT_EQ(currency_fault_message(CurrencyFault::Empty), "Choose currency...");
}

TEST(SorvaneFiles, ActiveStageTokens) {
    struct Case {
        std::string bytes;
        std::int32_t value;
    } cases[] = {
        {"11\r\n", 11}, {"", 0},        {"   \r\n\t ", 0}, {"\r\n  7 junk", 7},
        {"0", 0},       {"13\r\n", 13}, {"-5\r\n", -5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read_active_stage(c.bytes), c.value) << c.bytes;
    for (std::string bad : {"junk", "12abc", "99999999999999999999", "1.5", "\x01\x02\xFF"}) {
        try {
            read_active_stage(bad);
            ADD_FAILURE() << bad;
        } catch (const textfile::Error &e) {
            EXPECT_STREQ(e.what(), "Invalid numeric input");
        }
    }
    EXPECT_EQ(active_stage_text(11), "11\r\n");
}

TEST(SorvaneFiles, SettingsFlag) {
    struct Case {
        std::string bytes;
        bool value;
    } cases[] = {{"TRUE\r\n", true},
                 {"false\r\n", false},
                 {"0\r\n", false},
                 {"1\r\n", true},
                 {"-1", true},
                 {"True\r\nFALSE\r\n", true},
                 {"\xEF\xBB\xBFTRUE\r\n", true},
                 // a BOM before bytes that are not UTF-8: the rest is read as Windows-1252
                 {"\xEF\xBB\xBF"
                  "FALSE\r\ncaf\xE9\r\n",
                  false}};
    for (const Case &c : cases)
        EXPECT_EQ(read_check_updates(c.bytes), c.value) << c.bytes;
    try {
        read_check_updates("maybe\r\n");
        ADD_FAILURE();
    } catch (const textfile::Error &e) {
        EXPECT_STREQ(e.what(), "'maybe' is not a valid boolean value");
    }
    try {
        read_check_updates("");
        ADD_FAILURE();
    } catch (const textfile::Error &e) {
        EXPECT_STREQ(e.what(), "'' is not a valid boolean value");
    }
    EXPECT_EQ(settings_text(false), "FALSE\r\n");
}

TEST(SorvaneFiles, ShippedDefaults) {
    const fs::path dist(SORVANE_DIST_DIR);
    EXPECT_EQ(read_file((dist / "settings.sorv").string()), "TRUE\r\n");
    EXPECT_EQ(read_file((dist / "symbols.sorv").string()),
              "EUR\r\nUSD\r\nGBP\r\nJPY\r\nAUD\r\nNZD\r\nCHF\r\nCAD\r\nCNY\r\n");
    // The data folder starts empty, so git keeps it in the list of empty shipped folders, from which
    // the install rules and ./ninefold run make it.
    const std::string folders = read_file((dist.parent_path() / "package" / "folders").string());
    EXPECT_NE(("\n" + folders).find("\nsorvane/data\n"), std::string::npos) << folders;
}

class SorvaneSession : public ::testing::Test {
  protected:
    CurrentTempDir dir{"data"};
    Session s;
    void SetUp() override { s.init_titles(); }
};

TEST_F(SorvaneSession, TitlesAndCaptions) {
    EXPECT_EQ(s.caption(), "Sorvane, v. 1.02");
    EXPECT_EQ(s.notes_caption(), "Sorvane, notes:");
    EXPECT_EQ(s.settings_caption(), "Sorvane, settings:");
}

TEST_F(SorvaneSession, StartUpReadsBothFiles) {
    write_file("settings.sorv", "TRUE\r\n");
    write_file("symbols.sorv", "EUR\r\nCAD\r\n");
    StartFiles f = s.load_settings();
    EXPECT_EQ(f.error, "");
    EXPECT_TRUE(s.checkUpdates);
    EXPECT_TRUE(f.checkForUpdates);
    EXPECT_EQ(f.symbols, (std::vector<std::string>{"EUR", "CAD"}));
}

TEST_F(SorvaneSession, StartUpFailures) {
    // No settings file: its message, no symbols, no check.
    StartFiles f = s.load_settings();
    EXPECT_EQ(f.error, "Cannot open file \"settings.sorv\". The specified file was not found.");
    EXPECT_FALSE(f.symbols);
    EXPECT_FALSE(f.checkForUpdates);

    write_file("settings.sorv", "yes\r\n");
    f = Session().load_settings();
    EXPECT_EQ(f.error, "'yes' is not a valid boolean value");

    // Settings read, symbols missing: the preference stays read, no check runs.
    write_file("settings.sorv", "1\r\n");
    Session t;
    f = t.load_settings();
    EXPECT_EQ(f.error, "Cannot open file \"symbols.sorv\". The specified file was not found.");
    EXPECT_TRUE(t.checkUpdates);
    EXPECT_FALSE(f.checkForUpdates);
}

// Without settings the symbol file was never read: closing the settings window must not put the
// built-in list over it, and the list saved in the window replaces it only once its bytes are kept.
TEST_F(SorvaneSession, SymbolsNotReadAreNotOverwritten) {
    write_file("symbols.sorv", "EUR\r\nSEK\r\n");
    s.load_settings();
    s.checkUpdates = true;
    s.save_settings(builtInSymbols);
    EXPECT_EQ(read_file("settings.sorv"), "TRUE\r\n");
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nSEK\r\n");
    // After "Save" in the settings window the list is written.
    s.symbol_list_saved();
    EXPECT_EQ(s.save_settings({"EUR", "NOK"}), "The file \"symbols.sorv\" could not be read, so its old "
                                               "contents were kept as \"symbols.sorv.bak\".");
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nNOK\r\n");
    EXPECT_EQ(read_file("symbols.sorv.bak"), "EUR\r\nSEK\r\n");
}

// A symbol file that exists but cannot be read (a folder here, since the tests may run as root,
// who reads every file) is not replaced after "Save" without keeping it.
TEST_F(SorvaneSession, UnreadableSymbolsAreKeptAsBak) {
    write_file("settings.sorv", "TRUE\r\n");
    ASSERT_EQ(::mkfifo("symbols.sorv", 0644), 0);
    StartFiles f = s.load_settings();
    EXPECT_NE(f.error, "");
    s.symbol_list_saved();
    // The pipe cannot be copied aside, so the save is refused and the pipe stays.
    EXPECT_THROW(s.save_settings({"EUR"}), textfile::Error);
    EXPECT_TRUE(fs::is_fifo("symbols.sorv"));
}

// When the old bytes were kept but the save right after failed, the save that first replaces the
// file still tells of the .bak, and only once.
TEST_F(SorvaneSession, TheBakIsToldOfByTheSaveThatFirstReplacesTheFile) {
    write_file("settings.sorv", "TRUE\r\n");
    write_file("symbols.sorv", "EUR\r\n");
    fs::resize_file("symbols.sorv", textfile::kMaxFileBytes + 1); // too large to read, not to copy
    EXPECT_NE(s.load_settings().error, "");
    s.symbol_list_saved();
    fs::permissions("symbols.sorv", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(s.save_settings({"EUR"}), textfile::Error); // the copy is made, the write fails
    EXPECT_EQ(fs::file_size("symbols.sorv.bak"), textfile::kMaxFileBytes + 1);

    fs::permissions("symbols.sorv", fs::perms::owner_read | fs::perms::owner_write);
    const std::string note = s.save_settings({"EUR", "NOK"});
    EXPECT_NE(note.find("symbols.sorv.bak"), std::string::npos) << note;
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nNOK\r\n");
    EXPECT_EQ(s.save_settings({"EUR"}), ""); // told once
}

// A settings file that exists but cannot be read (too large here, which no user can read): the save at
// the close keeps its old bytes as settings.sorv.bak and says so.
TEST_F(SorvaneSession, UnreadableSettingsAreKeptAsBak) {
    write_file("settings.sorv", "TRUE\r\n");
    fs::resize_file("settings.sorv", textfile::kMaxFileBytes + 1);
    write_file("symbols.sorv", "EUR\r\n");
    EXPECT_NE(s.load_settings().error.find("too large"), std::string::npos);
    const std::string note = s.save_settings(builtInSymbols);
    EXPECT_NE(note.find("settings.sorv.bak"), std::string::npos) << note;
    EXPECT_EQ(fs::file_size("settings.sorv.bak"), textfile::kMaxFileBytes + 1);
    EXPECT_EQ(read_file("settings.sorv"), "FALSE\r\n");
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\n"); // never read, so not written
    EXPECT_EQ(s.save_settings(builtInSymbols), "");  // the file now holds what was written
}

// A UTF-16 symbol list that cannot be read whole (half a character, an odd last byte) is not read
// with characters replaced or dropped: the start says why, the list is not written over it at the
// close, and a list saved in the window replaces it only once its old bytes are kept as .bak.
TEST_F(SorvaneSession, Utf16SymbolsThatCannotBeReadWholeAreKeptAsBak) {
    const struct {
        std::string bytes, why;
    } cases[] = {
        {std::string("\xFF\xFE"
                     "E\0\x3D\xD8\r\0\n\0",
                     10),
         "it holds half a character (a lone surrogate) at byte 4"},
        {std::string("\xFF\xFE"
                     "E\0U\0\r\0\n\0E",
                     11),
         "it ends in the middle of a character (an odd byte at its end)"},
    };
    for (const auto &c : cases) {
        fs::remove("symbols.sorv.bak");
        write_file("settings.sorv", "TRUE\r\n");
        write_file("symbols.sorv", c.bytes);
        Session t;
        const StartFiles f = t.load_settings();
        EXPECT_EQ(f.error, "The file \"symbols.sorv\" is UTF-16 text that cannot be read whole: " + c.why);
        EXPECT_FALSE(f.symbols);
        t.save_settings(builtInSymbols);
        EXPECT_EQ(read_file("symbols.sorv"), c.bytes) << "not read, not written";
        t.symbol_list_saved();
        EXPECT_EQ(t.save_settings({"EUR", "NOK"}), "The file \"symbols.sorv\" could not be read, so its old "
                                                   "contents were kept as \"symbols.sorv.bak\".");
        EXPECT_EQ(read_file("symbols.sorv.bak"), c.bytes);
        EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nNOK\r\n");
    }
}

TEST_F(SorvaneSession, SymbolsRoundTripInTheirEncoding) {
    struct Case {
        std::string bytes, written;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "EUR\r\nZ\xC3\xBCR\r\n",
         "\xEF\xBB\xBF"
         "EUR\r\nZ\xC3\xBCR\r\nNOK\r\n"},
        {std::string("\xFF\xFE"
                     "E\0U\0\r\0\n\0",
                     10),
         std::string("\xFF\xFE"
                     "E\0U\0\r\0\n\0N\0O\0K\0\r\0\n\0",
                     20)},
        {"EUR\nZ\xFCR", "EUR\r\nZ\xFCR\r\nNOK\r\n"}, // Windows-1252 stays Windows-1252
    };
    for (const Case &c : cases) {
        write_file("settings.sorv", "FALSE\r\n");
        write_file("symbols.sorv", c.bytes);
        Session t;
        StartFiles f = t.load_settings();
        ASSERT_TRUE(f.symbols);
        auto list = *f.symbols;
        list.push_back("NOK");
        t.save_settings(list);
        EXPECT_EQ(read_file("symbols.sorv"), c.written);
    }
    // A symbol that Windows-1252 cannot hold: the list is written as UTF-8 rather than lose it.
    write_file("symbols.sorv", "EUR\r\nZ\xFCR\r\n");
    Session t;
    ASSERT_TRUE(t.load_settings().symbols);
    t.save_settings({"EUR", "Z\xC3\xBCR", "\xD0\xAF"});
    EXPECT_EQ(read_file("symbols.sorv"), "EUR\r\nZ\xC3\xBCR\r\n\xD0\xAF\r\n");
}

TEST_F(SorvaneSession, CurrencyLookup) {
    write_file("data/EUR_r.dta", "11\r\n");
    write_file("data/JNK_r.dta", "junk\r\n");
    EXPECT_TRUE(s.currency_changed("EUR"));
    EXPECT_EQ(s.ramcekActive, 11);
    // A currency without a file keeps the stage.
    EXPECT_FALSE(s.currency_changed("E"));
    EXPECT_EQ(s.ramcekActive, 11);
    // Texts that cannot name a file are skipped without a word.
    for (std::string t : std::vector<std::string>{"", "..", "../data/EUR", std::string(300, 'x')})
        EXPECT_FALSE(s.currency_changed(t)) << t;
    try {
        s.currency_changed("JNK");
        ADD_FAILURE();
    } catch (const textfile::Error &e) {
        EXPECT_STREQ(e.what(), "Invalid numeric input");
    }
    EXPECT_EQ(s.ramcekActive, 11);
    // No data folder at all: nothing found.
    fs::remove_all("data");
    EXPECT_FALSE(s.currency_changed("EUR"));
}

// A plain file named "data" where the folder should be: no currency has a stage file, and setting one
// is refused with the message; the file stays.
TEST_F(SorvaneSession, APlainFileWhereTheDataFolderShouldBe) {
    fs::remove_all("data");
    write_file("data", "mine");
    EXPECT_FALSE(s.currency_changed("EUR"));
    EXPECT_EQ(s.ramcekActive, 0);
    EXPECT_EQ(s.stage_click(3, {0, 0}, "EUR").path, "data/EUR3.dta");
    EXPECT_THROW(s.set_active("EUR"), textfile::Error);
    EXPECT_EQ(read_file("data"), "mine");
}

TEST_F(SorvaneSession, StageClickAndSetActive) {
    Target t = s.stage_click(11, {100, 50}, "EUR");
    EXPECT_EQ(t.refusal, "");
    EXPECT_EQ(t.path, "data/EUR11.dta");
    EXPECT_EQ(s.ramcekSelected, 11);
    EXPECT_EQ(s.f_index, "11");
    EXPECT_EQ(s.ramcekX, 100);
    EXPECT_EQ(s.ramcekY, 50);
    EXPECT_EQ(s.ramcekActive, 0);
    // Saving goes to the file the click opened, whatever the currency box holds by then.
    EXPECT_EQ(s.notes_target().path, "data/EUR11.dta");

    EXPECT_EQ(s.set_active("EUR"), "");
    EXPECT_EQ(s.ramcekActive, 11);
    EXPECT_EQ(read_file("data/EUR_r.dta"), "11\r\n");
    s.stage_click(3, {0, 0}, "EUR");
    s.set_active("EUR");
    EXPECT_EQ(read_file("data/EUR_r.dta"), "3\r\n");
}

TEST_F(SorvaneSession, RefusedCurrencyTextsTouchNoFile) {
    for (std::string bad : std::vector<std::string>{"", "../x", "a/b", "a\\b", std::string("a\0b", 3),
                                                    "tab\there", std::string(300, 'E')}) {
        Target t = s.stage_click(4, {9, 9}, bad);
        EXPECT_NE(t.refusal, "") << bad;
        EXPECT_EQ(t.path, "");
        EXPECT_EQ(s.ramcekSelected, 0);
        EXPECT_EQ(s.ramcekX, 0);
        EXPECT_NE(s.notes_target().refusal, "");
        EXPECT_NE(s.set_active(bad), "");
        EXPECT_EQ(s.ramcekActive, 0);
    }
    EXPECT_EQ(s.stage_click(4, {9, 9}, "").refusal, "Choose currency...");
    EXPECT_EQ(s.notes_target().refusal, "Click a stage first.");
    EXPECT_TRUE(fs::is_empty("data"));
    EXPECT_FALSE(fs::exists("x_r.dta"));
}

// Every currency text that is not refused as too long can have its files written: the save's
// temporary name beside each file is longer than the file's own.
TEST_F(SorvaneSession, TheLongestAcceptedCurrencyKeepsItsFiles) {
    std::string longest(1, 'E');
    while (!currency_fault(longest + 'E'))
        longest += 'E';
    s.stage_click(12, {0, 0}, longest);
    EXPECT_EQ(s.set_active(longest), "");
    EXPECT_EQ(read_file(active_stage_path(longest)), "12\r\n");
    textfile::save_bytes(s.notes_target().path, "notes\r\n");
    EXPECT_EQ(read_file("data/" + longest + "12.dta"), "notes\r\n");
}

TEST_F(SorvaneSession, WritesFailWithTheirMessages) {
    s.stage_click(2, {0, 0}, "EUR");
    fs::remove_all("data");
    try {
        s.set_active("EUR");
        ADD_FAILURE();
    } catch (const textfile::Error &e) {
        EXPECT_STREQ(e.what(), "Cannot create file \"data/EUR_r.dta\". The folder \"data\" does not exist.");
    }
    // The stage is the active one already; the board shows it at the next redraw.
    EXPECT_EQ(s.ramcekActive, 2);
    EXPECT_FALSE(fs::exists("data"));
}

TEST_F(SorvaneSession, AnchorFollowsTheActiveStage) {
    const Board b = board_layout(655, 363);
    // Start-up: around the top-left corner.
    EXPECT_EQ(s.update_anchor(b), (Point{0, 0}));
    // A click with no active stage: the clicked label's unadjusted place.
    s.stage_click(12, b.stageLabels[11], "EUR");
    EXPECT_EQ(s.update_anchor(b), (Point{278, 40}));
    s.set_active("EUR");
    EXPECT_EQ(s.update_anchor(b), (Point{258, 40}));
    // A currency whose file holds 13 keeps the last anchor.
    write_file("data/USD_r.dta", "13\r\n");
    s.currency_changed("USD");
    EXPECT_EQ(s.update_anchor(b), (Point{258, 40}));
}

} // namespace
} // namespace sorvane
