/*
 * Checks the record logic without a window, from single lines up to whole runs of start and close.
 * The first tests use plain values: lines split into symbol and state, the paired lists in States,
 * the refusal of texts the file cannot hold, colours, list sizes, and the row change between two
 * lists. The WistrelFile tests then read and write a real state.dta in a directory of their own,
 * keeping its encoding. The last group drives Session, where load_states comes first and what it
 * met decides whether save_states must make a backup before it writes.
 */
#include "testing/files.h"
#include "textfile/textfile.h"
#include "wistrel/session.h"
#include "wistrel/state_log.h"
#include "wistrel/tests/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace wistrel {
namespace {

namespace fs = std::filesystem;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

// Appends straight to both lists, so duplicates stay, which add_or_update would merge. Entry k of
// symbolList belongs to entry k of stateList, and the two must stay equally long.
States make(std::vector<std::pair<std::string, std::string>> records) {
    States s;
    for (auto &[symbol, state] : records) {
        s.symbolList.push_back(symbol);
        s.stateList.push_back(state);
    }
    return s;
}

// ---- Lines and records -----------------------------------------------------------------------

struct SplitCase {
    const char *line, *symbol, *state;
};

TEST(WistrelSplitRecord, SplitsAtTheFirstComma) {
    // Only the first comma splits: "a,b,c," gives "a" and "b,c,". Without a comma the whole line
    // becomes the state and the symbol is empty. Blanks are kept on both sides.
    const SplitCase cases[] = {
        {"EURUSD,Sideways - dead", "EURUSD", "Sideways - dead"},
        {"GBPUSD,Up trend - strong, steady", "GBPUSD", "Up trend - strong, steady"},
        {"a,b,c,", "a", "b,c,"},
        {",state", "", "state"},
        {"symbol,", "symbol", ""},
        {",", "", ""},
        {"no comma here", "", "no comma here"},
        {"", "", ""},
        {" spaced , kept ", " spaced ", " kept "},
    };
    for (const SplitCase &c : cases) {
        // Both outputs start with old text, so a part that split_record failed to set, even to
        // empty, would show.
        std::string symbol = "old", state = "old";
        split_record(c.line, symbol, state);
        EXPECT_EQ(symbol, c.symbol) << "line [" << c.line << "]";
        EXPECT_EQ(state, c.state) << "line [" << c.line << "]";
    }
}

TEST(WistrelStates, AddOrUpdateChangesOnlyTheStateAndKeepsThePlace) {
    States s = make({{"EURUSD", "Sideways - dead"}, {"GBPUSD", "Up trend - volatile"}});
    s.add_or_update("EURUSD", "Down trend - volatile");
    EXPECT_EQ(s, make({{"EURUSD", "Down trend - volatile"}, {"GBPUSD", "Up trend - volatile"}}));
    // New symbols go to the end, the empty one included; the records before them keep their
    // places.
    s.add_or_update("USDJPY", "my own words");
    s.add_or_update("", "");
    EXPECT_EQ(s, make({{"EURUSD", "Down trend - volatile"},
                       {"GBPUSD", "Up trend - volatile"},
                       {"USDJPY", "my own words"},
                       {"", ""}}));
}

TEST(WistrelStates, SymbolsCompareExactly) {
    States s = make({{"EURUSD", "a"}});
    // An absent symbol gives a result that tests false, while a match in the first place equals 0.
    // Callers must test whether there is a result, not whether the number is zero.
    EXPECT_FALSE(s.find("eurusd"));
    EXPECT_FALSE(s.find("EURUSD "));
    EXPECT_FALSE(s.find("EUR"));
    EXPECT_EQ(s.find("EURUSD"), 0u);
    EXPECT_FALSE(s.remove("eurusd"));
    EXPECT_EQ(s.size(), 1u);
}

TEST(WistrelStates, DuplicatesFromTheFileActOnTheFirstMatch) {
    // Duplicates can come in through the file, since parsing keeps each line. add_or_update makes
    // none, as it changes the first match instead.
    States s = parse_states("EUR,first\r\nUSD,x\r\nEUR,second\r\nEUR,third\r\n");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s.find("EUR"), 0u);

    s.add_or_update("EUR", "changed");
    EXPECT_EQ(s, make({{"EUR", "changed"}, {"USD", "x"}, {"EUR", "second"}, {"EUR", "third"}}));

    // Removes index 0 only. USD moves to 0 and the EUR with "second" to 1, where the next find and
    // the next remove meet it.
    EXPECT_TRUE(s.remove("EUR"));
    EXPECT_EQ(s, make({{"USD", "x"}, {"EUR", "second"}, {"EUR", "third"}}));
    EXPECT_EQ(s.find("EUR"), 1u) << "the next duplicate is now the first match";

    EXPECT_TRUE(s.remove("EUR"));
    EXPECT_EQ(s, make({{"USD", "x"}, {"EUR", "third"}}));
}

TEST(WistrelStates, DeleteMovesTheLaterRecordsUp) {
    States s = make({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}});
    EXPECT_TRUE(s.remove("B"));
    EXPECT_EQ(s, make({{"A", "1"}, {"C", "3"}, {"D", "4"}}));
    EXPECT_FALSE(s.remove("B")) << "a symbol not present removes nothing";
    EXPECT_EQ(s, make({{"A", "1"}, {"C", "3"}, {"D", "4"}}));
    // Last, first and only record in turn, the places where moving the rest up is easiest to get
    // wrong.
    EXPECT_TRUE(s.remove("D"));
    EXPECT_TRUE(s.remove("A"));
    EXPECT_TRUE(s.remove("C"));
    EXPECT_EQ(s.size(), 0u);
    // size() alone would not show that the states were removed together with their symbols.
    EXPECT_EQ(s.stateList.size(), 0u);
}

// ---- The refusal of texts the file cannot hold -------------------------------------------------

TEST(WistrelCheckRecord, AcceptsWhatTheFileKeeps) {
    // The file splits at the first comma only, so a state may hold more of them. The literal for
    // the umlaut is broken before "ber", because the b would otherwise be read as a hex digit.
    const std::pair<const char *, const char *> accepted[] = {
        {"EURUSD", "Up trend - strong, steady"}, // commas belong in states
        {"", ""},
        {"S&P 500", "any text, typed by hand"},
        {"\xC3\x9C"
         "ber",
         "\xE2\x82\xAC"},
        {" EUR ", "\t"},
    };
    for (auto [symbol, state] : accepted)
        EXPECT_NO_THROW(check_record(symbol, state)) << symbol << " / " << state;
}

TEST(WistrelCheckRecord, RefusesACommaOrALineBreakWithAMessageThatSaysWhatToChange) {
    struct Refused {
        const char *symbol, *state, *says;
    };
    // A lone CR and a lone LF are refused like the pair. Each third text is only a part of the
    // message, which is why it is searched for and not compared whole.
    const Refused refused[] = {
        {"EUR,USD", "Sideways - dead", "A symbol cannot contain a comma: \"EUR,USD\""},
        {",", "", "cannot contain a comma"},
        {"EUR\nUSD", "x", "A symbol cannot contain a line break"},
        {"EUR\r", "x", "A symbol cannot contain a line break"},
        {"EUR", "Sideways\r\n- dead", "A market state cannot contain a line break"},
        {"EUR", "\n", "A market state cannot contain a line break"},
    };
    for (const Refused &r : refused) {
        try {
            check_record(r.symbol, r.state);
            // Reached only if check_record did not throw, so an accepted text fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "accepted [" << r.symbol << "] / [" << r.state << "]";
        } catch (const textfile::Error &e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(r.says), std::string::npos) << message;
            EXPECT_NE(message.find("nothing has been changed"), std::string::npos) << message;
        }
    }
}

// ---- Colours and sizes -----------------------------------------------------------------------

TEST(WistrelStateColor, EachOfTheSixStatesHasItsColourAndOnlyTheExactText) {
    EXPECT_EQ(state_color("Up trend - strong, steady"), canvas::rgb(0, 150, 0));
    EXPECT_EQ(state_color("Up trend - volatile"), canvas::rgb(0, 240, 0));
    EXPECT_EQ(state_color("Down trend - strong, steady"), canvas::rgb(150, 0, 0));
    EXPECT_EQ(state_color("Down trend - volatile"), canvas::rgb(240, 0, 0));
    EXPECT_EQ(state_color("Sideways - volatile"), canvas::rgb(0, 0, 150));
    EXPECT_EQ(state_color("Sideways - dead"), canvas::rgb(0, 0, 240));
    // Near misses: another case, a blank before or after, a shortened name, and a CR left over
    // from a line end. None may get a colour.
    for (const char *other : {"", "up trend - volatile", "Sideways - dead ", " Sideways - dead", "Sideways",
                              "Sideways - volatile\r", "my own words"})
        EXPECT_FALSE(state_color(other)) << "[" << other << "]";
    // Ties the list of names to the colours: a state added to stateNames without a colour fails
    // here.
    for (std::string_view name : stateNames)
        EXPECT_TRUE(state_color(name)) << name;
}

TEST(WistrelListLayout, FollowsTheOuterSize) {
    struct Case {
        int w, h;
        ListLayout expected;
    };
    // The list is the outer width less 32 and the outer height less 133. The columns are a third
    // of the list, and two thirds less 5, each rounded. For 457 x 327 this gives 425 x 194, then
    // 141.67 rounded to 142, and 283.33 - 5 = 278.33 rounded to 278. Results below zero become 0.
    const Case cases[] = {
        {500, 400, {468, 267, 156, 307}},
        {457, 327, {425, 194, 142, 278}}, // the window at its designed outer size
        {33, 134, {1, 1, 0, 0}},          // 1/3 rounds to 0, 2/3 - 5 goes below 0
        {47, 200, {15, 67, 5, 5}},
        {20, 100, {0, 0, 0, 0}},           // smaller than the margins: nothing negative
        {1000, 800, {968, 667, 323, 640}}, // 322.67 and 640.33
    };
    for (const Case &c : cases)
        EXPECT_EQ(list_layout(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

// ---- The list's rows -------------------------------------------------------------------------

TEST(WistrelListChange, ReplacesOnlyTheRowsThatDiffer) {
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> shown, records;
        ListChange expected;
    };
    // The three numbers are the first row that differs, the rows removed there and the rows
    // inserted there. Equal rows at the start and at the end are left out: going from A, B, C to
    // A, C keeps A in front and C behind, which gives 1, 1, 0. With three equal records cut to
    // two, the two in front match first, so the third is the one removed.
    const Case cases[] = {
        {"first fill", {}, {{"A", "1"}, {"B", "2"}, {"C", "3"}}, {0, 0, 3}},
        {"nothing changed", {{"A", "1"}, {"B", "2"}}, {{"A", "1"}, {"B", "2"}}, {2, 0, 0}},
        {"appended", {{"A", "1"}, {"B", "2"}}, {{"A", "1"}, {"B", "2"}, {"C", "3"}}, {2, 0, 1}},
        {"state updated",
         {{"A", "1"}, {"B", "2"}, {"C", "3"}},
         {{"A", "1"}, {"B", "x"}, {"C", "3"}},
         {1, 1, 1}},
        {"middle deleted", {{"A", "1"}, {"B", "2"}, {"C", "3"}}, {{"A", "1"}, {"C", "3"}}, {1, 1, 0}},
        {"first deleted", {{"A", "1"}, {"B", "2"}, {"C", "3"}}, {{"B", "2"}, {"C", "3"}}, {0, 1, 0}},
        {"last deleted", {{"A", "1"}, {"B", "2"}}, {{"A", "1"}}, {1, 1, 0}},
        {"all deleted", {{"A", "1"}, {"B", "2"}}, {}, {0, 2, 0}},
        {"all different", {{"A", "1"}, {"B", "2"}}, {{"C", "3"}}, {0, 2, 1}},
        {"one of duplicates gone", {{"A", "1"}, {"A", "1"}, {"A", "1"}}, {{"A", "1"}, {"A", "1"}}, {2, 1, 0}},
        {"symbol and state both count", {{"A", "1"}}, {{"A", "2"}}, {0, 1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(list_change(make(c.shown), make(c.records)), c.expected) << c.name;
}

TEST(WistrelListChange, AppliedToTheRowsItGivesTheRecords) {
    // A fixed seed makes each run the same, so a failing step can be repeated. The generator
    // relies on unsigned arithmetic wrapping round, and takes its result from the upper bits, as
    // the low bits of such a generator repeat quickly.
    unsigned seed = 12345;
    auto next = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    States shown, records;
    for (int step = 0; step < 2000; ++step) {
        // Only six symbols, so that updates and removals often meet a record that exists. With
        // just four states, some updates change nothing, which tests the empty change as well.
        const std::string symbol(1, char('A' + next(6)));
        switch (next(3)) {
        case 0:
        case 1:
            records.add_or_update(symbol, std::to_string(next(4)));
            break;
        default:
            records.remove(symbol);
        }
        const ListChange c = list_change(shown, records);
        // Both bounds have to hold before the iterators below are formed; past the end, erase and
        // insert would be undefined. ASSERT stops the test here.
        ASSERT_LE(c.first + c.removed, shown.size());
        ASSERT_LE(c.first + c.inserted, records.size());
        auto at = [&](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
        // The same range leaves both lists, which keeps each symbol with its state.
        for (auto *list : {&shown.symbolList, &shown.stateList})
            list->erase(list->begin() + at(c.first), list->begin() + at(c.first + c.removed));
        // The rows before first are equal in both lists, so the new rows sit at the same index in
        // records as the place where they go in shown.
        shown.symbolList.insert(shown.symbolList.begin() + at(c.first),
                                records.symbolList.begin() + at(c.first),
                                records.symbolList.begin() + at(c.first + c.inserted));
        shown.stateList.insert(shown.stateList.begin() + at(c.first), records.stateList.begin() + at(c.first),
                               records.stateList.begin() + at(c.first + c.inserted));
        // shown has been changed only by the reported changes since the first step, so an error in
        // one of them cannot be hidden by a fresh copy.
        ASSERT_EQ(shown, records) << "step " << step;
        // An update removes one row and inserts one, which makes two; an append or a removal makes
        // one.
        ASSERT_LE(c.removed + c.inserted, 2u) << "one operation changes at most one row";
    }
}

TEST(WistrelListChange, FingerprintsGiveTheChangeTheRecordsGive) {
    unsigned seed = 777;
    auto next = [&](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    States shown, records;
    for (int step = 0; step < 2000; ++step) {
        const std::string symbol(1, char('A' + next(6)));
        if (next(3) < 2)
            records.add_or_update(symbol, next(2) ? std::to_string(next(4)) : symbol + "," + symbol);
        else
            records.remove(symbol);
        // The change worked out from fingerprints alone must be the one worked out from the full
        // texts, or a list that remembers only fingerprints would alter the wrong rows.
        ASSERT_EQ(list_change(record_fingerprints(shown), record_fingerprints(records)),
                  list_change(shown, records))
            << "step " << step;
        shown = records;
    }
    // Symbol and state are told apart, not run together.
    EXPECT_NE(record_fingerprints(make({{"AB", "C"}})), record_fingerprints(make({{"A", "BC"}})));
    EXPECT_NE(record_fingerprints(make({{"A", "B"}})), record_fingerprints(make({{"B", "A"}})));
}

// ---- The file --------------------------------------------------------------------------------

class WistrelFile : public ::testing::Test {
  protected:
    // A fresh current directory for each test, needed because they all use the same file name.
    ninefold::testing::CurrentTempDir dir;
};

TEST_F(WistrelFile, ARecordsFileComesBackByteForByte) {
    // These files are already in the form that saving writes, with a comma in each line and CR LF
    // at its end, so reading and writing must change no byte. The UTF-16 literals carry their
    // lengths because they contain zero bytes: 2 for the mark plus 2 for each of 10 characters
    // makes 22, and 2 plus 5 times 2 makes 12.
    const std::string files[] = {
        "",
        "EURUSD,Up trend - strong, steady\r\n",
        "EURUSD,Up trend - strong, steady\r\nGBPUSD,Sideways - dead\r\nUSDJPY,my own, free words\r\n",
        "EUR,a\r\nEUR,b\r\n",                // duplicates stay
        ",\r\n,\r\n",                        // empty symbols and states
        "DAX,\xE2\x82\xAC und \xC3\xA4\r\n", // UTF-8
        "M\xFCnchen,\x80 steady\r\n",        // Windows-1252, from the Windows version
        "\xEF\xBB\xBF"
        "A,1\r\nB,\xC3\xA4\r\n", // UTF-8 with a byte-order mark
        "A,trailing blanks  \r\n  B  ,x\r\n",
        std::string("\xFF\xFE"
                    "A\0,\0B\0\r\0\n\0C\0,\0D\0\r\0\n\0",
                    22), // UTF-16 as a Windows editor saves it
        std::string("\xFE\xFF"
                    "\0A\0,\x20\xAC\0\r\0\n",
                    12), // UTF-16, big-endian
    };
    for (const std::string &bytes : files) {
        write_file(stateFileName, bytes);
        const StatesFile file = read_states(stateFileName);
        // The encoding found while reading is handed back to the save. Without it the Windows-1252
        // and UTF-16 files could not return as they were.
        write_states(stateFileName, file.states, file.encoding);
        EXPECT_EQ(read_file(stateFileName), bytes);
    }
}

TEST_F(WistrelFile, SavedAsCommaSeparatedLinesEndedByCrLf) {
    write_states(stateFileName, make({{"EURUSD", "Sideways - dead"}, {"", ""}, {"X", "a,b"}}));
    EXPECT_EQ(read_file(stateFileName), "EURUSD,Sideways - dead\r\n,\r\nX,a,b\r\n");
    // Saving no records empties a file that had some; the old lines must not stay.
    write_states(stateFileName, States{});
    EXPECT_EQ(read_file(stateFileName), "");
}

TEST_F(WistrelFile, FilesOfOtherShapesAreReadAsWellAsTheyCanBe) {
    struct Case {
        const char *name;
        std::string bytes;
        States expected;
        std::string savedAgain;
    };
    // The last text differs from the input where saving brings the file to its usual form. In
    // "empty lines" the input is an empty line, "A,1" and another empty line, so three records;
    // the final line end does not start a fourth.
    const Case cases[] = {
        {"last line without CR LF", "A,1\r\nB,2", make({{"A", "1"}, {"B", "2"}}), "A,1\r\nB,2\r\n"},
        {"LF alone", "A,1\nB,2\n", make({{"A", "1"}, {"B", "2"}}), "A,1\r\nB,2\r\n"},
        {"lines without commas", "EURUSD\r\nSideways\r\n", make({{"", "EURUSD"}, {"", "Sideways"}}),
         ",EURUSD\r\n,Sideways\r\n"},
        {"empty lines", "\r\nA,1\r\n\r\n", make({{"", ""}, {"A", "1"}, {"", ""}}), ",\r\nA,1\r\n,\r\n"},
        {"Windows-1252 without CR LF", "M\xFCnchen,\x80 steady",
         make({{"M\xC3\xBCnchen", "\xE2\x82\xAC steady"}}), "M\xFCnchen,\x80 steady\r\n"},
    };
    for (const Case &c : cases) {
        write_file(stateFileName, c.bytes);
        const StatesFile file = read_states(stateFileName);
        EXPECT_EQ(file.states, c.expected) << c.name;
        write_states(stateFileName, file.states, file.encoding);
        EXPECT_EQ(read_file(stateFileName), c.savedAgain) << c.name;
    }
}

TEST_F(WistrelFile, AWindows1252FileTakesUtf8OnlyForACharacterItCannotHold) {
    // FC followed by "n" is not valid UTF-8, so the file is taken as Windows-1252 and the session
    // remembers this for its saves.
    write_file(stateFileName, "M\xFCnchen,x\r\n");
    Session session;
    session.load_states();
    // The session holds UTF-8 in memory. On saving, C3 BC becomes the single byte FC, and the
    // three bytes of the euro sign become 80.
    session.states.add_or_update("Z\xC3\xBCrich", "\xE2\x82\xAC"); // both fit Windows-1252
    EXPECT_EQ(session.save_states().error, "");
    EXPECT_EQ(read_file(stateFileName), "M\xFCnchen,x\r\nZ\xFCrich,\x80\r\n");
    // Windows-1252 has no arrow, so the whole file changes to UTF-8, the old records too: the FC
    // in the first line is now written as C3 BC.
    session.states.add_or_update("\xE2\x86\x92", "arrow"); // U+2192 does not
    EXPECT_EQ(session.save_states().error, "");
    EXPECT_EQ(read_file(stateFileName),
              "M\xC3\xBCnchen,x\r\nZ\xC3\xBCrich,\xE2\x82\xAC\r\n\xE2\x86\x92,arrow\r\n");
}

TEST_F(WistrelFile, BinaryAndLargeFilesAreReadWhole) {
    std::string binary;
    // 7919 is odd, so its multiples run through all 256 byte values in each 256 steps. The 4096
    // bytes therefore hold each value 16 times, with zeros, commas and line ends among them.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    write_file(stateFileName, binary);
    const States states = read_states(stateFileName).states;
    // Whatever the bytes are, each line gives one symbol and one state, and both are valid UTF-8
    // in memory.
    EXPECT_EQ(states.symbolList.size(), states.stateList.size());
    for (std::size_t k = 0; k < states.size(); ++k) {
        EXPECT_TRUE(textfile::is_valid_utf8(states.symbolList[k]));
        EXPECT_TRUE(textfile::is_valid_utf8(states.stateList[k]));
    }

    std::string big;
    const std::string line = "EURUSD,Up trend - strong, steady\r\n";
    // Whole lines only, so the size divides evenly: at 34 bytes a line, the loop stops after
    // 294118 records.
    while (big.size() < 10'000'000)
        big += line;
    write_file(stateFileName, big);
    const States many = read_states(stateFileName).states;
    EXPECT_EQ(many.size(), big.size() / line.size());
    write_states(stateFileName, many);
    EXPECT_EQ(read_file(stateFileName), big);
}

TEST_F(WistrelFile, FileErrorsCarryTheirTexts) {
    try {
        read_states(stateFileName);
        ADD_FAILURE() << "a missing file was read";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "The specified file was not found");
    }
    // The same name is now a folder, which can be neither read nor written; both must throw
    // instead of giving an empty list or taking the folder's place.
    fs::create_directory(stateFileName);
    EXPECT_THROW(read_states(stateFileName), textfile::FileError);
    EXPECT_THROW(write_states(stateFileName, make({{"A", "1"}})), textfile::FileError);
}

TEST_F(WistrelFile, AFailedSaveLeavesTheOldFileWhole) {
    write_file(stateFileName, "A,1\r\n");
    // Replacing a file by a rename needs write permission for its directory only, so the read-only
    // mark on the file itself has to be respected by the save.
    fs::permissions(stateFileName, fs::perms::owner_read | fs::perms::group_read);
    try {
        write_states(stateFileName, make({{"B", "2"}}));
        ADD_FAILURE() << "a read-only file was written";
    } catch (const textfile::FileError &e) {
        EXPECT_STREQ(e.what(), "File access denied");
    }
    EXPECT_EQ(read_file(stateFileName), "A,1\r\n");
    // Counts the directory's entries: state.dta must be the only one left after the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary left";
}

// ---- Start-up and closing -------------------------------------------------------------------

std::string load_error(Session &session) {
    // load_states reports by throwing even for a missing file. This gives back the message, or an
    // empty text when the read went well. Another kind of exception is not caught and fails the
    // test.
    try {
        session.load_states();
    } catch (const textfile::Error &e) {
        return e.what();
    }
    return "";
}

// The close after a start whose read failed: the old bytes are kept as state.dta.bak, and said so,
// before a new record is written.
void expect_close_keeps(Session &session, const std::string &old) {
    // The unread file gave no records, so the saved file must hold this one alone, with nothing of
    // the old contents.
    session.states.add_or_update("GBPUSD", "Sideways - dead");
    const CloseResult r = session.save_states();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(
        r.keptNote,
        "The file \"state.dta\" could not be read, so its old contents were kept as \"state.dta.bak\".");
    EXPECT_EQ(read_file("state.dta.bak"), old);
    EXPECT_EQ(read_file(stateFileName), "GBPUSD,Sideways - dead\r\n");
}

TEST_F(WistrelFile, ASessionReadsAtStartAndWritesAtClose) {
    write_file(stateFileName, "A,1\r\nB,2\r\n");
    Session session;
    EXPECT_EQ(load_error(session), "");
    EXPECT_EQ(session.states, make({{"A", "1"}, {"B", "2"}}));
    session.states.add_or_update("C", "3");
    // An ordinary close: no error, no backup to tell of, and the window may go.
    const CloseResult r = session.save_states();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.keptNote, "");
    EXPECT_FALSE(r.keepOpen);
    EXPECT_EQ(read_file(stateFileName), "A,1\r\nB,2\r\nC,3\r\n");
}

TEST_F(WistrelFile, AMissingFileIsTheFirstStartAndClosingCreatesIt) {
    Session session;
    EXPECT_EQ(load_error(session),
              "The specified file was not found: \"state.dta\". The list starts empty; closing "
              "the window creates the file.");
    // A missing file has no old bytes to lose, so it does not count as unread and the save makes
    // no backup.
    EXPECT_FALSE(session.file_unread());
    session.states.add_or_update("A", "1");
    EXPECT_EQ(session.save_states().error, "");
    EXPECT_EQ(read_file(stateFileName), "A,1\r\n");
    EXPECT_FALSE(fs::exists(std::string(stateFileName) + ".bak"));
}

TEST_F(WistrelFile, AFileThatCouldNotBeReadIsKeptAsBakBeforeTheFirstSave) {
    // Holds bytes that are not plain text, so a backup made by decoding and encoding again,
    // instead of copying, would differ.
    const std::string old = "EURUSD,Up trend - strong, steady\r\n\x01\xFF binary\r\n";
    write_file(stateFileName, old);
    Session session;
    {
        // The lock ends with the block, so the close after it can read the file and keep it.
        wistrel::testing::Unreadable locked(stateFileName);
        EXPECT_EQ(load_error(session),
                  "File access denied\n\nThe file \"state.dta\" could not be read. You may not "
                  "read it, so its old contents cannot be kept: while that lasts, it will not "
                  "be replaced, and the records will not be saved over it. Once you may read "
                  "it, its old contents are kept as \"state.dta.bak\" before the records are "
                  "saved over it.");
        EXPECT_EQ(session.states.size(), 0u);
        EXPECT_TRUE(session.file_unread());
    }
    expect_close_keeps(session, old);
}

// A UTF-16 file that cannot be read whole (cut in the middle of a character, or holding half of
// one) is not read: the list starts empty, the message says why and that the old bytes are kept,
// and the close keeps them as .bak before it writes the records.
TEST_F(WistrelFile, AUtf16FileThatCannotBeReadWholeIsKeptAsBak) {
    // Ten characters of two bytes behind the mark. The first case cuts off the last byte, which
    // leaves an odd count.
    const std::string whole = std::string("\xFF\xFE"
                                          "A\0,\0B\0\r\0\n\0C\0,\0D\0\r\0\n\0",
                                          22);
    const struct {
        std::string bytes, why;
    } cases[] = {
        {whole.substr(0, 21), "it ends in the middle of a character (an odd byte at its end)"},
        {whole + std::string("\x3D\xD8", 2), "it ends in the middle of a character"},
        {std::string("\xFF\xFE"
                     "A\0,\0\x00\xDC\r\0\n\0",
                     12),
         "it holds half a character (a lone surrogate) at byte 6"},
    };
    for (const auto &c : cases) {
        // The backup of the case before has to go, so that this one can take the name
        // state.dta.bak that the checks expect.
        fs::remove("state.dta.bak");
        write_file(stateFileName, c.bytes);
        Session session;
        EXPECT_EQ(load_error(session),
                  "The file \"state.dta\" is UTF-16 text that cannot be read whole: " + c.why +
                      "\n\nThe file \"state.dta\" could not be read. It will not be replaced: "
                      "before the records are saved over it, its old contents are kept as "
                      "\"state.dta.bak\".");
        EXPECT_EQ(session.states.size(), 0u);
        EXPECT_TRUE(session.file_unread());
        expect_close_keeps(session, c.bytes);
    }
}

// A close whose save fails after the unread file's old bytes were kept tells that they were kept,
// with its error; the next close saves and does not tell it again.
TEST_F(WistrelFile, AFailedCloseTellsOfTheBackupItMadeOnce) {
    write_file(stateFileName, "A,1\r\n\x01\xFF binary\r\n");
    Session session;
    {
        wistrel::testing::Unreadable locked(stateFileName);
        EXPECT_NE(load_error(session), "");
    }
    session.states.add_or_update("B", "2");
    // save_seam gives the one shared set of hooks, so its old value is kept and put back right
    // after the single close that should fail. Left in place, the hook would break later saves
    // too.
    const textfile::SaveSeam saved = textfile::save_seam();
    // Throws just before the new file would take the old one's place, so the backup has been made
    // by then but the save has not been done.
    textfile::save_seam().before_rename = [] { throw textfile::Error("The disk is full"); };
    CloseResult r = session.save_states();
    textfile::save_seam() = saved;
    EXPECT_EQ(r.error, "The disk is full");
    EXPECT_TRUE(r.keepOpen);
    const std::string note =
        "The file \"state.dta\" could not be read, so its old contents were kept as \"state.dta.bak\".";
    // The note comes together with the error: the backup is on disk although the records are not.
    EXPECT_EQ(r.keptNote, note);
    EXPECT_EQ(read_file("state.dta.bak"), "A,1\r\n\x01\xFF binary\r\n");

    r = session.save_states();
    EXPECT_EQ(r.error, "");
    // The old bytes were kept by the first close, so this one neither tells of it again nor makes
    // a second copy.
    EXPECT_EQ(r.keptNote, "");
    EXPECT_EQ(read_file(stateFileName), "B,2\r\n");
    EXPECT_FALSE(fs::exists("state.dta.bak2"));
}

// The start-up message for a file that is there but could not be read promises what the close will
// do: keep its old bytes as .bak where they can be copied, otherwise leave it and not save the records
// over it. Each case: the message, then the close while the file is still as it was.
TEST_F(WistrelFile, TheStartMessageForAnUnreadFilePromisesOnlyWhatTheCloseDoes) {
    // Asked for while the directory is still empty, and used for each case below.
    const std::string bak = textfile::backup_name(stateFileName);
    const std::string left = "it will not be replaced, and the records will not be saved over it.";
    const std::string kept =
        "It will not be replaced: before the records are saved over it, its old contents are "
        "kept as \"state.dta.bak\".";
    struct Case {
        const char *name;
        std::function<void()> make;
        std::string outcome; // after "The file "state.dta" could not be read. "
        bool backedUp;       // the close keeps the old bytes as .bak and saves the records
    };
    // Two outcomes are possible. Where the bytes can be copied, the close makes the backup and
    // saves. A folder, a pipe, a device or a dead link has no contents to copy, so it is left
    // alone and the close fails.
    const Case cases[] = {
        {"too large to read",
         [] {
             write_file(stateFileName, "A,1\r\n");
             // Grows the file to one byte more than kMaxFileBytes, just enough to be refused by
             // the read.
             fs::resize_file(stateFileName, textfile::kMaxFileBytes + 1);
         },
         kept, true},
        {"a link to a file too large to read",
         [] {
             write_file("elsewhere.dta", "A,1\r\n");
             fs::resize_file("elsewhere.dta", textfile::kMaxFileBytes + 1);
             // The link itself is small; it is the file behind it that is too large, so the size
             // must be looked up through the link.
             fs::create_symlink("elsewhere.dta", stateFileName);
         },
         kept, true},
        {"a folder", [] { fs::create_directory(stateFileName); }, "It is a folder, not a file: " + left,
         false},
        {"a pipe", [] { ASSERT_EQ(::mkfifo(stateFileName, 0644), 0); }, "It is not a plain file: " + left,
         false},
        {"a link to a device", [] { fs::create_symlink("/dev/null", stateFileName); },
         "It is not a plain file: " + left, false},
        {"a link to nothing", [] { fs::create_symlink("gone.dta", stateFileName); },
         "It is a link to a file that does not exist: " + left, false},
    };
    for (const Case &c : cases) {
        c.make();
        // Looks at the entry itself and does not follow a link, so that a link replaced by a plain
        // file would be noticed below.
        const fs::file_type type = fs::symlink_status(stateFileName).type();
        Session session;
        const std::string error = load_error(session);
        const std::string says = "\n\nThe file \"state.dta\" could not be read. " + c.outcome;
        // Guards the subtraction in the next line: with a shorter message it would wrap round and
        // substr would throw.
        ASSERT_GT(error.size(), says.size()) << c.name;
        EXPECT_EQ(error.substr(error.size() - says.size()), says) << c.name << ": " << error;

        session.states.add_or_update("B", "2");
        const CloseResult r = session.save_states();
        // The error is empty exactly when the old bytes could be kept.
        EXPECT_EQ(r.error.empty(), c.backedUp) << c.name << ": " << r.error;
        EXPECT_EQ(fs::exists(bak), c.backedUp) << c.name;
        if (c.backedUp) {
            // The backup has the full size, so it holds the large contents and is not just a link
            // or a cut copy.
            EXPECT_EQ(fs::file_size(bak), textfile::kMaxFileBytes + 1) << c.name;
            EXPECT_EQ(read_file(stateFileName), "B,2\r\n") << c.name;
        } else {
            EXPECT_EQ(fs::symlink_status(stateFileName).type(), type) << c.name << ": left as it is";
        }
        // Clears the way for the next case. remove_all deletes a link and not its target, so
        // /dev/null is not touched.
        for (const char *name : {stateFileName, "elsewhere.dta"})
            fs::remove_all(name);
        fs::remove(bak);
    }

    // No permission to read it: nothing can be kept while that lasts, and the close says so.
    write_file(stateFileName, "A,1\r\n");
    Session session;
    {
        wistrel::testing::Unreadable locked(stateFileName);
        EXPECT_EQ(
            load_error(session),
            "File access denied\n\nThe file \"state.dta\" could not be read. You may not read it, so its old "
            "contents cannot be kept: while that lasts, " +
                left +
                " Once you may read it, its old contents are kept as \"state.dta.bak\" before the "
                "records are saved over it.");
        session.states.add_or_update("B", "2");
        // Still within the lock: the old bytes cannot be copied, so the save has to refuse and
        // must not leave an empty or partial backup.
        const CloseResult r = session.save_states();
        EXPECT_NE(r.error.find("so it has not been replaced"), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(bak));
    }
    // Readable again: the old bytes are kept, the records saved.
    const CloseResult r = session.save_states();
    // The session still remembers that the file was unread, so this later close makes the backup
    // first and then saves.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(read_file(bak), "A,1\r\n");
    EXPECT_EQ(read_file(stateFileName), "B,2\r\n");
}

TEST_F(WistrelFile, AFileThatCannotBeKeptIsNotReplaced) {
    fs::create_directory(stateFileName);
    write_file(std::string(stateFileName) + "/inside", "x");
    Session session;
    const std::string error = load_error(session);
    // rfind with position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves its end open.
    EXPECT_EQ(
        error.rfind(
            "I/O error 21: Is a directory (\"state.dta\")\n\nThe file \"state.dta\" could not be read.", 0),
        0u)
        << error;
    session.states.add_or_update("A", "1");

    // The first failed close keeps the window open and the second lets it go. Neither touches the
    // folder or makes a backup.
    CloseResult r = session.save_states();
    EXPECT_NE(r.error.find("so it has not been replaced"), std::string::npos) << r.error;
    EXPECT_TRUE(r.keepOpen);
    r = session.save_states();
    EXPECT_NE(r.error.find("so it has not been replaced"), std::string::npos) << r.error;
    EXPECT_FALSE(r.keepOpen) << "the second close quits";
    EXPECT_EQ(read_file(std::string(stateFileName) + "/inside"), "x");
    EXPECT_FALSE(fs::exists(std::string(stateFileName) + ".bak"));
}

TEST_F(WistrelFile, AFailedSaveKeepsTheWindowOpenOnlyOnce) {
    write_file(stateFileName, "A,1\r\n");
    Session session;
    session.load_states();
    // Taken away after a good read, so the file does not count as unread and only the write fails.
    fs::permissions(stateFileName, fs::perms::owner_read);
    CloseResult r = session.save_states();
    EXPECT_EQ(r.error, "File access denied");
    EXPECT_TRUE(r.keepOpen);
    // Only the beginning is checked; this message asks the user to put things right, whereas the
    // second one below announces the loss.
    EXPECT_EQ(
        r.message.rfind("File access denied\n\nThe records have not been saved to \"state.dta\". Put that "
                        "right",
                        0),
        0u)
        << r.message;
    r = session.save_states();
    EXPECT_EQ(r.error, "File access denied");
    EXPECT_FALSE(r.keepOpen);
    // The second close quits, and says what becomes of the records.
    EXPECT_EQ(r.message, "File access denied\n\nThe records have not been saved to \"state.dta\": the window "
                         "closes without them.");
    fs::permissions(stateFileName, fs::perms::owner_read | fs::perms::owner_write);
    // The failed closes have not dropped the records: A is still held and is saved together with B
    // once writing is possible again.
    session.states.add_or_update("B", "2");
    EXPECT_EQ(session.save_states().error, "");
    EXPECT_EQ(read_file(stateFileName), "A,1\r\nB,2\r\n");
}

} // namespace
} // namespace wistrel
