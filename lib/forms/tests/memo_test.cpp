// Memos: their lines (one per line, an empty last line not counted), and whole-text files loaded and saved in
// the encoding they came in, with the rule for files that exist but could not be read.
#include <QFontMetricsF>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "forms/application.h"
#include "forms/memo.h"
#include "forms/testing.h"

namespace fs = std::filesystem;
using ninefold::testing::CurrentTempDir;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

namespace {

TEST(Memo, MakerPlacesItWithItsOptionsAndTabStops) {
    QWidget w;
    QPlainTextEdit *m =
        forms::memo(&w, 10, 41, 113, 107, {.wordWrap = false, .scrollBars = forms::ScrollBars::Vertical});
    EXPECT_EQ(m->geometry(), QRect(10, 41, 113, 107));
    EXPECT_EQ(m->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(m->tabChangesFocus());
    EXPECT_GT(m->tabStopDistance(), 20);
}

TEST(Memo, LinesAreOnePerLineWithoutAnEmptyLastOne) {
    QPlainTextEdit m;
    forms::set_memo_lines(&m, {"EUR", "", "USD"});
    EXPECT_EQ(m.toPlainText(), "EUR\n\nUSD");
    EXPECT_EQ(forms::memo_lines(&m), (std::vector<std::string>{"EUR", "", "USD"}));
    m.setPlainText("a\nb\n"); // an empty last line is not a line
    EXPECT_EQ(forms::memo_lines(&m), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(forms::memo_file_text(&m), "a\r\nb\r\n");
    m.clear();
    EXPECT_EQ(forms::memo_file_text(&m), "");
}

// Tab stops every 32 dialog units: eight average letters of the memo's font, whichever font it has.
TEST(Memo, TabStopsAreEightAverageLettersOfItsFont) {
    QWidget w;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const QFont &f : {forms::font("Tahoma", 11), forms::font("Courier New", 24, forms::Bold)}) {
        const QPlainTextEdit *m = forms::memo(&w, 0, 0, 200, 100, {}, f);
        const qreal average = QFontMetricsF(f).horizontalAdvance(letters) / letters.size();
        EXPECT_NEAR(m->tabStopDistance(), 8 * average, 0.01) << f.family().toStdString();
    }
}

// A run of more than 4096 characters without a blank is broken anywhere; up to 4096 (a long word, a
// link) the rows break at blanks first.
TEST(Memo, OnlyARunLongerThan4096CharactersIsBrokenAnywhere) {
    const struct {
        std::vector<std::string> lines;
        QTextOption::WrapMode mode;
    } cases[] = {
        {{std::string(4096, 'x')}, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {{std::string(4097, 'x')}, QTextOption::WrapAnywhere},
        {{std::string(4096, 'x') + " " + std::string(4096, 'x')}, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {{std::string(4096, 'x'), std::string(4096, 'x')}, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {{"short", std::string(2048, 'x') + std::string(2049, 'y')}, QTextOption::WrapAnywhere},
    };
    QPlainTextEdit m;
    for (const auto &c : cases) {
        forms::set_memo_lines(&m, c.lines);
        EXPECT_EQ(m.wordWrapMode(), c.mode) << c.lines.back().size();
    }
}

// Each encoding comes back byte for byte, its byte-order mark included.
TEST(MemoFile, SavesInTheEncodingTheFileCameIn) {
    CurrentTempDir dir;
    const struct {
        const char *name;
        std::string bytes;
        textfile::Encoding encoding;
        QString shown;
    } cases[] = {
        {"utf8", "caf\xC3\xA9\r\nline 2\r\n", textfile::Encoding::Utf8, QString::fromUtf8("café\nline 2")},
        {"bom",
         "\xEF\xBB\xBF"
         "EUR\r\n",
         textfile::Encoding::Utf8Bom, "EUR"},
        {"utf16le",
         std::string("\xFF\xFE"
                     "E\0U\0\r\0\n\0",
                     10),
         textfile::Encoding::Utf16LE, "EU"},
        {"utf16be", std::string("\xFE\xFF\0E\0U\0\r\0\n", 10), textfile::Encoding::Utf16BE, "EU"},
        {"ansi", "\x80uro caf\xE9\r\n", textfile::Encoding::Windows1252, QString::fromUtf8("€uro café")},
    };
    QPlainTextEdit m;
    forms::MemoFile file;
    for (const auto &c : cases) {
        write_file(c.name, c.bytes);
        file.load(&m, c.name);
        EXPECT_EQ(file.encoding(), c.encoding) << c.name;
        EXPECT_EQ(m.toPlainText(), c.shown) << c.name;
        const auto saved = file.save(&m, c.name);
        EXPECT_TRUE(saved.written) << c.name;
        EXPECT_EQ(saved.note, "") << c.name;
        EXPECT_EQ(read_file(c.name), c.bytes) << c.name;
    }
}

// A memo's lines set and read back are the same lines, empty last ones included (a symbol list).
TEST(Memo, LinesComeBackAsTheyWereGiven) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {""}, {"", ""}, {"EUR", ""}, {"EUR", "", ""}, {"", "EUR"}, {"EUR", "", "USD"},
    };
    QPlainTextEdit m;
    for (const auto &lines : cases) {
        forms::set_memo_lines(&m, lines);
        EXPECT_EQ(forms::memo_lines(&m), lines) << lines.size() << " lines";
    }
}

// A file opened and saved unchanged keeps its bytes, empty last lines included, in every encoding.
// Saved, every line ends with CR LF: a last line without one gets it, LF lines are written with CR LF.
TEST(MemoFile, OpenedAndSavedUnchangedKeepsItsLines) {
    CurrentTempDir dir;
    const struct {
        const char *name;
        std::string text; // UTF-8, as the file holds it before its encoding
        std::string saved;
        std::vector<std::string> lines; // as the memo holds them
    } cases[] = {
        {"empty last lines",
         "first\r\n\r\nlast\r\n\r\n\r\n",
         "first\r\n\r\nlast\r\n\r\n\r\n",
         {"first", "", "last", "", ""}},
        {"one empty last line", "caf\xC3\xA9\r\n\r\n", "caf\xC3\xA9\r\n\r\n", {"caf\xC3\xA9", ""}},
        {"ended", "caf\xC3\xA9\r\nlast\r\n", "caf\xC3\xA9\r\nlast\r\n", {"caf\xC3\xA9", "last"}},
        {"no final line end",
         "caf\xC3\xA9\r\n\r\nlast",
         "caf\xC3\xA9\r\n\r\nlast\r\n",
         {"caf\xC3\xA9", "", "last"}},
        {"empty lines only", "\r\n\r\n\r\n", "\r\n\r\n\r\n", {"", "", ""}},
        {"one empty line", "\r\n", "\r\n", {""}},
        {"empty", "", "", {}},
        {"LF lines",
         "caf\xC3\xA9\n\nlast\n\n",
         "caf\xC3\xA9\r\n\r\nlast\r\n\r\n",
         {"caf\xC3\xA9", "", "last", ""}},
    };
    const textfile::Encoding encodings[] = {textfile::Encoding::Utf8, textfile::Encoding::Utf8Bom,
                                            textfile::Encoding::Utf16LE, textfile::Encoding::Utf16BE,
                                            textfile::Encoding::Windows1252};
    QPlainTextEdit m;
    forms::MemoFile file;
    for (const auto &c : cases) {
        for (const textfile::Encoding e : encodings) {
            const std::string what = std::string(c.name) + ", encoding " + std::to_string(int(e));
            write_file("notes.dta", textfile::encode_whole({c.text, e}));
            file.load(&m, "notes.dta");
            EXPECT_EQ(forms::memo_lines(&m), c.lines) << what;
            EXPECT_TRUE(file.save(&m, "notes.dta").written) << what;
            EXPECT_EQ(read_file("notes.dta"), textfile::encode_whole({c.saved, e})) << what;
            // And again: each save keeps what the one before wrote.
            file.load(&m, "notes.dta");
            file.save(&m, "notes.dta");
            EXPECT_EQ(read_file("notes.dta"), textfile::encode_whole({c.saved, e})) << what;
        }
    }
}

TEST(MemoFile, ACharacterTheCodePageCannotHoldIsNotLost) {
    CurrentTempDir dir;
    write_file("EUR11.dta", "caf\xE9\r\n");
    QPlainTextEdit m;
    forms::MemoFile file;
    file.load(&m, "EUR11.dta");
    m.setPlainText(QString::fromUtf8("café 日本"));
    file.save(&m, "EUR11.dta");
    EXPECT_EQ(read_file("EUR11.dta"), "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n");
}

TEST(MemoFile, AMissingFileLeavesTheMemoEmptyAndIsCreatedByTheSave) {
    CurrentTempDir dir;
    write_file("USD.ktg", "\xEF\xBB\xBFold\r\n");
    QPlainTextEdit m;
    forms::MemoFile file;
    file.load(&m, "USD.ktg");
    EXPECT_THROW(file.load(&m, "EUR.ktg"), textfile::FileError);
    EXPECT_EQ(m.toPlainText(), "");
    EXPECT_EQ(file.encoding(), textfile::Encoding::Utf8);
    QTest::keyClicks(&m, "typed");
    ASSERT_TRUE(m.document()->isModified());
    EXPECT_TRUE(file.save(&m, "EUR.ktg").written);
    EXPECT_FALSE(m.document()->isModified()) << "saved: no longer edited";
    EXPECT_EQ(read_file("EUR.ktg"), "typed\r\n");
    EXPECT_EQ(read_file("USD.ktg"), "\xEF\xBB\xBFold\r\n");
}

TEST(MemoFile, AFileThatCouldNotBeReadIsNotReplacedUnlessTheMemoWasEdited) {
    CurrentTempDir dir;
    fs::create_directory("data");
    fs::create_directory("data/EUR11.dta"); // something that exists but cannot be read as a file
    QPlainTextEdit m;
    forms::MemoFile file;
    EXPECT_THROW(file.load(&m, "data/EUR11.dta"), textfile::FileError);
    const auto kept = file.save(&m, "data/EUR11.dta");
    EXPECT_FALSE(kept.written);
    EXPECT_NE(kept.note.find("could not be read"), std::string::npos);
    EXPECT_TRUE(fs::is_directory("data/EUR11.dta"));

    // Edited: the user means it, but a folder cannot be kept as a backup, so the save is refused.
    QTest::keyClicks(&m, "new notes");
    EXPECT_THROW(file.save(&m, "data/EUR11.dta"), textfile::FileError);
    EXPECT_TRUE(fs::is_directory("data/EUR11.dta"));
}

// Two files that exist but could not be read: one too large to read, which no user can read, and one
// the user may not read (not when the tests run with the right to read every file).
TEST(MemoFile, AnUnreadableFileIsKeptAsBakWhenTheEditedMemoReplacesIt) {
    CurrentTempDir dir;
    write_file("large.dta", "private");
    fs::resize_file("large.dta", textfile::kMaxFileBytes + 1);
    write_file("locked.dta", "private");
    ::chmod("locked.dta", 0200);
    std::vector<std::string> names = {"large.dta"};
    if (::access("locked.dta", R_OK) != 0)
        names.push_back("locked.dta");
    for (const std::string &name : names) {
        const auto size = fs::file_size(name);
        QPlainTextEdit m;
        forms::MemoFile file;
        EXPECT_THROW(file.load(&m, name), textfile::FileError) << name;
        EXPECT_FALSE(file.save(&m, name).written) << name;
        ::chmod(name.c_str(), 0600); // readable for the copy, as a file the program could not decode would be
        QTest::keyClicks(&m, "mine");
        const auto saved = file.save(&m, name);
        EXPECT_TRUE(saved.written) << name;
        EXPECT_NE(saved.note.find(name + ".bak"), std::string::npos) << saved.note;
        EXPECT_EQ(fs::file_size(name + ".bak"), size) << name;
        std::string head(7, '\0');
        std::ifstream(name + ".bak", std::ios::binary).read(head.data(), 7);
        EXPECT_EQ(head, "private") << name;
        EXPECT_EQ(read_file(name), "mine\r\n") << name;
    }
}

// A file that could not be read and then was (it got smaller meanwhile) is saved over as any file
// read: nothing kept, nothing to tell.
TEST(MemoFile, AFileReadAfterAFailedLoadIsSavedAsAnyOther) {
    CurrentTempDir dir;
    write_file("notes.dta", "");
    fs::resize_file("notes.dta", textfile::kMaxFileBytes + 1);
    QPlainTextEdit m;
    forms::MemoFile file;
    EXPECT_THROW(file.load(&m, "notes.dta"), textfile::FileError);
    write_file("notes.dta", "read\r\n");
    file.load(&m, "notes.dta");
    const auto saved = file.save(&m, "notes.dta");
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(saved.note, "");
    EXPECT_EQ(read_file("notes.dta"), "read\r\n");
    EXPECT_FALSE(fs::exists("notes.dta.bak"));
}

TEST(MemoFile, TheBakIsToldOfByTheSaveThatFirstReplacesTheFile) {
    CurrentTempDir dir;
    write_file("notes.dta", "old");
    fs::resize_file("notes.dta", textfile::kMaxFileBytes + 1); // too large to read, not to copy
    QPlainTextEdit m;
    forms::MemoFile file;
    EXPECT_THROW(file.load(&m, "notes.dta"), textfile::FileError);
    QTest::keyClicks(&m, "mine");
    fs::permissions("notes.dta", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(file.save(&m, "notes.dta"), textfile::FileError); // the copy is made, the write fails
    EXPECT_TRUE(m.document()->isModified()) << "not saved: still edited";
    EXPECT_EQ(fs::file_size("notes.dta.bak"), textfile::kMaxFileBytes + 1);
    EXPECT_EQ(fs::file_size("notes.dta"), textfile::kMaxFileBytes + 1);

    fs::permissions("notes.dta", fs::perms::owner_read | fs::perms::owner_write);
    const auto saved = file.save(&m, "notes.dta");
    EXPECT_TRUE(saved.written);
    EXPECT_NE(saved.note.find("notes.dta.bak"), std::string::npos) << saved.note;
    EXPECT_EQ(read_file("notes.dta"), "mine\r\n");
    QTest::keyClicks(&m, " too");
    EXPECT_EQ(file.save(&m, "notes.dta").note, ""); // told once
}

} // namespace
