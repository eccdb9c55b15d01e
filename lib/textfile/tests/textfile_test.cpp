#include "textfile/textfile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace textfile;
namespace fs = std::filesystem;

namespace {

// Each file test runs in a fresh temporary directory made the current directory.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("textfile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    static void put(const std::string &name, std::string_view bytes) {
        FILE *f = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    fs::path old_, dir_;
};

std::string message_of(auto &&fn) {
    try {
        fn();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(Lines, SplitAcceptsCrLfAndLfAndJoinEndsEveryLine) {
    EXPECT_EQ(split_lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(split_lines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(split_lines("").empty());
    EXPECT_EQ(join_lines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST_F(TempDir, WriteLinesIsByteExactAndReadsBack) {
    write_lines("f.txt", {"in,,out,", ""});
    EXPECT_EQ(read_bytes("f.txt"), "in,,out,\r\n\r\n");
    EXPECT_EQ(read_lines("f.txt"), (std::vector<std::string>{"in,,out,", ""}));
}

TEST_F(TempDir, ReadLinesFallsBackToWindows1252) {
    put("w.txt", "caf\xE9 \x80\r\nok\r\n");
    EXPECT_EQ(read_lines("w.txt"), (std::vector<std::string>{"caf\xC3\xA9 \xE2\x82\xAC", "ok"}));
    put("u.txt", "\xEF\xBB\xBF" "caf\xC3\xA9\n");
    EXPECT_EQ(read_lines("u.txt"), (std::vector<std::string>{"caf\xC3\xA9"}));
}

TEST_F(TempDir, FileErrorsCarryTheirTexts) {
    EXPECT_EQ(message_of([] { read_bytes("missing.txt"); }), "The specified file was not found");
    EXPECT_EQ(message_of([] { read_bytes("nodir/x.txt"); }), "The specified file was not found");
    EXPECT_EQ(message_of([] { save_bytes("nodir/x.txt", "x"); }), "The specified file was not found");
    fs::create_directory("sub");
    EXPECT_EQ(message_of([] { save_bytes("sub", "x"); }), "I/O error " + std::to_string(EISDIR));
    EXPECT_EQ(message_of([] { read_bytes("sub"); }), "I/O error " + std::to_string(EISDIR));
    ::mkfifo("pipe", 0644);
    EXPECT_EQ(message_of([] { read_bytes("pipe"); }), "I/O error " + std::to_string(EINVAL)) << "no hang";
    EXPECT_EQ(file_error_text(EACCES), "File access denied");
    EXPECT_EQ(file_error_text(EIO), "I/O error 5");
}

TEST_F(TempDir, SavingOverAReadOnlyFileIsDeniedAndKeepsIt) {
    put("ro.txt", "old\r\n");
    ::chmod("ro.txt", 0444);
    EXPECT_EQ(message_of([] { write_lines("ro.txt", {"new"}); }), "File access denied");
    EXPECT_EQ(read_bytes("ro.txt"), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(TempDir, SaveReplacesWholeAndKeepsMode) {
    put("f.txt", "a much longer old content\r\n");
    ::chmod("f.txt", 0640);
    save_bytes("f.txt", "new");
    EXPECT_EQ(read_bytes("f.txt"), "new");
    struct stat st {};
    ::stat("f.txt", &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TempDir, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    fs::create_directory("ro");
    put("ro/f.txt", "old");
    ::chmod("ro", 0555);
    EXPECT_EQ(message_of([] { save_bytes("ro/f.txt", "new"); }), "File access denied");
    EXPECT_EQ(read_bytes("ro/f.txt"), "old");
}

TEST(WholeText, EveryEncodingRoundTrips) {
    const std::string text = "Notes: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\r\nline 2";
    struct Case {
        std::string bytes;
        Encoding encoding;
    };
    std::vector<Case> cases = {
        {text, Encoding::Utf8},
        {"\xEF\xBB\xBF" + text, Encoding::Utf8Bom},
        {encode_whole({text, Encoding::Utf16LE}), Encoding::Utf16LE},
        {encode_whole({text, Encoding::Utf16BE}), Encoding::Utf16BE},
    };
    for (const auto &c : cases) {
        WholeText w = decode_whole(c.bytes);
        EXPECT_EQ(w.encoding, c.encoding);
        EXPECT_EQ(w.text, text);
        EXPECT_EQ(encode_whole(w), c.bytes);
    }
    EXPECT_EQ(encode_whole({"A", Encoding::Utf16LE}), std::string("\xFF\xFE" "A\0", 4));
    EXPECT_EQ(encode_whole({"A", Encoding::Utf16BE}), std::string("\xFE\xFF\0A", 4));
    WholeText ansi = decode_whole("caf\xE9 \x93q\x94");
    EXPECT_EQ(ansi.encoding, Encoding::Windows1252);
    EXPECT_EQ(ansi.text, "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(encode_whole(ansi), "caf\xE9 \x93q\x94");
}

TEST(Utf8, ValidityRejectsOverlongsSurrogatesAndTruncation) {
    EXPECT_TRUE(is_valid_utf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
    for (const char *bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xFF", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

TEST(Conversions, FloatsUseTheGivenSeparator) {
    struct Case {
        const char *text;
        char sep;
        double value;
    };
    for (auto c : std::vector<Case>{{"2", '.', 2}, {"-1", '.', -1}, {"0.5", '.', 0.5}, {"0,5", ',', 0.5},
                                    {" 7 ", '.', 7}, {"1e3", '.', 1000}, {"+.5", '.', 0.5}, {"5.", '.', 5}})
        EXPECT_DOUBLE_EQ(str_to_float(c.text, c.sep), c.value) << c.text;
    for (auto [text, sep] : std::vector<std::pair<const char *, char>>{
             {"", '.'}, {"abc", '.'}, {"0,5", '.'}, {"0.5", ','}, {"1e", '.'}, {"-", '.'}, {"1 2", '.'}, {"1e999", '.'}})
        EXPECT_EQ(message_of([&] { str_to_float(text, sep); }),
                  std::string("'") + text + "' is not a valid floating point value");
}

TEST(Conversions, IntegersAndBooleans) {
    EXPECT_EQ(str_to_int("45"), 45);
    EXPECT_EQ(str_to_int("-5"), -5);
    EXPECT_EQ(str_to_int(" 3"), 3);
    for (const char *bad : {"", "x", "1.5", "3 ", "99999999999", "--1"})
        EXPECT_EQ(message_of([&] { str_to_int(bad); }), std::string("'") + bad + "' is not a valid integer value");
    for (const char *t : {"TRUE", "true", "True", "1", "-2", "0.5"})
        EXPECT_TRUE(str_to_bool(t)) << t;
    for (const char *f : {"FALSE", "false", "fAlSe", "0", "0.0"})
        EXPECT_FALSE(str_to_bool(f)) << f;
    for (const char *bad : {"", "yes", "TRUE "})
        EXPECT_EQ(message_of([&] { str_to_bool(bad); }), std::string("'") + bad + "' is not a valid boolean value");
    EXPECT_EQ(bool_to_str(true), "TRUE");
    EXPECT_EQ(bool_to_str(false), "FALSE");
}

TEST(Conversions, IntTokensSkipBlanksAndReadZeroAtTheEnd) {
    IntTokenReader r(" 3\r\n\t-2 \r\n 7");
    EXPECT_EQ(r.next(), 3);
    EXPECT_EQ(r.next(), -2);
    EXPECT_EQ(r.next(), 7);
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.next(), 0);
    IntTokenReader bad("4 x");
    EXPECT_EQ(bad.next(), 4);
    EXPECT_EQ(message_of([&] { bad.next(); }), "Invalid numeric input");
}

TEST(NumberTexts, RoundHalfEven) {
    for (auto [in, out] : std::vector<std::pair<double, double>>{
             {49.5, 50}, {50.5, 50}, {51.5, 52}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {0.5, 0}, {1.5, 2}})
        EXPECT_EQ(round_half_even(in), out) << in;
}

TEST(NumberTexts, GeneralForm) {
    struct Case {
        double value;
        char sep;
        const char *text;
    };
    for (auto c : std::vector<Case>{{0, '.', "0"},
                                    {1, '.', "1"},
                                    {-1, '.', "-1"},
                                    {148, '.', "148"},
                                    {0.1 + 0.2, '.', "0.3"},
                                    {0.3 - 0.2, '.', "0.1"},
                                    {0.5, ',', "0,5"},
                                    {-2.25, ',', "-2,25"},
                                    {1.0 / 3, '.', "0.333333333333333"},
                                    {123456789012345.0, '.', "123456789012345"},
                                    {1e15, '.', "1E15"},
                                    {1.5e20, '.', "1.5E20"},
                                    {0.00001, '.', "0.00001"},
                                    {0.000001, '.', "1E-6"},
                                    {-2.5e-7, ',', "-2,5E-7"},
                                    {999999999999999.9, '.', "1E15"},
                                    {1e100, '.', "1E100"}})
        EXPECT_EQ(format_general(c.value, c.sep), c.text) << c.text;
}

TEST(NumberTexts, TwoDecimalForm) {
    const Separators en{'.', ","}, de{',', "."}, fr{',', "\u202F"};
    struct Case {
        double value;
        Separators seps;
        const char *text;
    };
    for (auto c : std::vector<Case>{{0, en, "0.00"},
                                    {0.1, en, "0.10"},
                                    {0.125, en, "0.13"},
                                    {-0.125, en, "-0.13"},
                                    {1000, en, "1,000.00"},
                                    {1234567.891, en, "1,234,567.89"},
                                    {1234567.891, de, "1.234.567,89"},
                                    {-0.05, en, "-0.05"},
                                    {0.3 - 0.2, en, "0.10"},
                                    {1.005, en, "1.01"},
                                    {0.004, en, "0.00"},
                                    {-0.004, en, "0.00"},
                                    {0.005, en, "0.01"},
                                    {999.995, en, "1,000.00"},
                                    {99.999, de, "100,00"},
                                    {-1234.5, fr, "-1\u202F234,50"}})
        EXPECT_EQ(format_fixed2(c.value, c.seps), c.text) << c.text;
}
