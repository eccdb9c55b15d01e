/*
 * Checks the curve, marker, parser and messages against values written out again here, so a slip
 * in one of the tables shows up as a mismatch. The tests share no state and need no window. Where
 * many inputs follow one rule, a loop walks them, and the failure text names the value that broke
 * it.
 */
#include "marrowby/streak_chart.h"

#include <gtest/gtest.h>
#include <map>

#include "textfile/textfile.h"

using namespace marrowby;

TEST(Curve, HoldsTheTwentySevenFixedPoints) {
    // Only the Y values are listed, because X must equal the index k.
    const double y[] = {0,  1,  3,  5.3, 8,  11, 15, 20, 26, 33, 45,  57, 64, 67,
                        67, 64, 57, 45,  33, 26, 20, 15, 11, 8,  5.3, 3,  1};
    ASSERT_EQ(kCurve.size(), 27u);
    for (std::size_t k = 0; k < kCurve.size(); ++k) {
        EXPECT_EQ(kCurve[k].x, double(k));
        EXPECT_EQ(kCurve[k].y, y[k]) << "X = " << k;
    }
    // Starts at 1, since k = 0 would read kCurve[27], one past the end. k = 1 pairs with 26 (both
    // 1) and k = 13 with 14 (both 67).
    for (std::size_t k = 1; k < kCurve.size(); ++k)
        EXPECT_EQ(kCurve[k].y, kCurve[27 - k].y) << "symmetric about 13.5 at X = " << k;
}

TEST(Marker, StandsFromZeroToSeventyAtTheStreak) {
    // 27, 28 and -3 lie outside the curve's X values, and marker must pass them through unclamped.
    for (std::int32_t s : {0, 7, 27, 28, -3}) {
        auto m = marker(s);
        EXPECT_EQ(m[0], (PlotPoint{double(s), 0})) << s;
        EXPECT_EQ(m[1], (PlotPoint{double(s), 70})) << s;
    }
}

TEST(Streak, ReadsWholeNumbers) {
    struct Case {
        std::string text;
        std::int32_t streak;
    };
    // A leading blank and a plus sign are accepted; a trailing blank is refused, as the next test
    // shows.
    for (const auto &c :
         std::vector<Case>{{"5", 5}, {" 5", 5}, {"-3", -3}, {"0", 0}, {"27", 27}, {"+12", 12}})
        EXPECT_EQ(parse_streak(c.text), c.streak) << "'" << c.text << "'";
}

TEST(Streak, RefusesTextsThatAreNotWholeNumbers) {
    // 99999999999 is all digits but exceeds the 32-bit maximum of 2147483647, so it must be
    // refused rather than wrap around.
    for (std::string text : {"", "abc", "99999999999", "5 ", "2.5", "1e3", "- 5"}) {
        try {
            parse_streak(text);
            // Reached only when nothing was thrown; without it an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "'" << text << "' was accepted";
        } catch (const textfile::Error &e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

// Each message compared whole, its double spaces and its line break (CR LF) included.
TEST(Coaching, EightLengthsHaveAMessageAndNoOtherHasOne) {
    const std::map<std::int32_t, std::string> expected = {
        {1,
         "One trade is nothing, flip the coin and move to the next independent event, keep moving 25 still "
         "to go..."},
        {2, "Do not panic, 2 losers is nothing, stay in the process."},
        {5, "This is where most quit! Losers are awesome! Love your losers :-)"},
        {10, "Don't stress, double down on your process! Keep going you are amazing!"},
        {15, "Deep breathes..... Stays in the process no matter what! Don't you dare quit on me now! This is "
             "where the rubber meets the road....Don't worry, this is completely normal!"},
        {20,
         "This is no difference from the last 19 losers, each trade has no memory! It's not your fault "
         "it's nothing personal. Bite down on your gum shield and keep going. Welcome to the elite 1% who "
         "can take this run of losers with ease.....Smile in the face of your losers. They are all good "
         "trades win or lose providing you remain inside the process! Don't let me down now, don't let "
         "yourself down!"},
        {26,
         "Stop trading and regroup. Perhaps the market environment has changed, perhaps your process has "
         "slipped a little and you need some adjustments. Congratulations if you stuck with your process, "
         "if you didn't take too much risk and you remained calm and focused.  Not many people are capable "
         "of doing this - You are in the elite 1% who can! Give yourself a pat on the back. You should be "
         "very proud of yourself, you can trade any strategy and you can prove if it works or not. You are "
         "a professional trader :-)"},
        {27, "Are you still trading? Why?   :-(\r\nYou should STOP NOW!"},
    };
    // Walks 91 lengths; 8 of them have a message, and the other 83 must give an empty text.
    for (std::int32_t s = -30; s <= 60; ++s) {
        auto it = expected.find(s);
        EXPECT_EQ(std::string(coaching_message(s)), it == expected.end() ? "" : it->second) << "streak " << s;
    }
    // The two ends of the type lie outside the loop and must match no entry either.
    EXPECT_EQ(coaching_message(INT32_MAX), "");
    EXPECT_EQ(coaching_message(INT32_MIN), "");
}
