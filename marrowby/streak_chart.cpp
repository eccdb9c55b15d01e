/*
 * Supplies the data behind the streak chart: a fixed curve, a two-point marker line, a number
 * parser and a lookup of coaching messages. Nothing here changes shared state, so the functions
 * can be called in any order; a typed streak goes through the parser first, and the number then
 * feeds both the marker and the message lookup.
 */
#include "marrowby/streak_chart.h"

#include "textfile/textfile.h"

namespace marrowby {

// Index and X agree: kCurve[10] is {10, 45}. The peak is 67, at 13 and 14, so a marker reaching 70
// overtops the curve.
const std::array<PlotPoint, 27> kCurve = {
    {{0, 0},   {1, 1},   {2, 3},   {3, 5.3}, {4, 8},   {5, 11},  {6, 15},   {7, 20},  {8, 26},
     {9, 33},  {10, 45}, {11, 57}, {12, 64}, {13, 67}, {14, 67}, {15, 64},  {16, 57}, {17, 45},
     {18, 33}, {19, 26}, {20, 20}, {21, 15}, {22, 11}, {23, 8},  {24, 5.3}, {25, 3},  {26, 1}}};

// There is no range check: -3 gives (-3, 0) and (-3, 70), outside the curve's X values.
std::array<PlotPoint, 2> marker(std::int32_t streak) {
    return {{{double(streak), 0}, {double(streak), 70}}};
}

std::int32_t parse_streak(std::string_view text) {
    return textfile::str_to_int(text);
}

namespace {

struct Coaching {
    std::int32_t streak;
    std::string_view message;
};

// Each view points at a string literal, which lives as long as the program, so a view returned by
// coaching_message stays valid.
constexpr Coaching kCoaching[] = {
    {1, "One trade is nothing, flip the coin and move to the next independent event, keep moving 25 still to "
        "go..."},
    {2, "Do not panic, 2 losers is nothing, stay in the process."},
    {5, "This is where most quit! Losers are awesome! Love your losers :-)"},
    {10, "Don't stress, double down on your process! Keep going you are amazing!"},
    {15,
     "Deep breathes..... Stays in the process no matter what! Don't you dare quit on me now! This is where "
     "the rubber meets the road....Don't worry, this is completely normal!"},
    {20,
     "This is no difference from the last 19 losers, each trade has no memory! It's not your fault it's "
     "nothing personal. Bite down on your gum shield and keep going. Welcome to the elite 1% who can take "
     "this run of losers with ease.....Smile in the face of your losers. They are all good trades win or "
     "lose providing you remain inside the process! Don't let me down now, don't let yourself down!"},
    {26, "Stop trading and regroup. Perhaps the market environment has changed, perhaps your process has "
         "slipped a little and you need some adjustments. Congratulations if you stuck with your process, if "
         "you didn't take too much risk and you remained calm and focused.  Not many people are capable of "
         "doing this - You are in the elite 1% who can! Give yourself a pat on the back. You should be very "
         "proud of yourself, you can trade any strategy and you can prove if it works or not. You are a "
         "professional trader :-)"},
    {27, "Are you still trading? Why?   :-(\r\nYou should STOP NOW!"},
};

} // namespace

std::string_view coaching_message(std::int32_t streak) {
    // Only an exact length matches: 5 finds its text, while 6 runs through the whole table and
    // leaves the loop.
    for (const auto &c : kCoaching)
        if (c.streak == streak)
            return c.message;
    return {};
}

} // namespace marrowby
