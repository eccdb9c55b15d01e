/*
 * Checks the toss engine without a window. Where a test needs an engine, it builds one on a
 * scripted source of draws, feeds it the texts a user would type, and compares counts, sum and
 * history with values worked out by hand. The tests go from the probability conversion through
 * single tosses and their failures to fixed runs and the limit on their length. The randomness
 * test alone uses the real seeded source, so its limits are statistical.
 */
#include "quillet/toss_engine.h"

#include <deque>
#include <gtest/gtest.h>

#include "textfile/textfile.h"

using namespace quillet;

namespace {
// Hands out the given draws in order, then repeats the last one.
RandomSource sequence(std::deque<int> draws) {
    // The lambda owns its copy of the list, so two engines given the same draws both start from
    // the first one. The list needs at least one entry, as front() of an empty deque is undefined.
    return [draws]() mutable {
        int r = draws.front();
        if (draws.size() > 1)
            draws.pop_front();
        return r;
    };
}
} // namespace

TEST(Probability, RoundsHalfToEvenAndClamps) {
    struct Case {
        const char *text;
        char sep;
        int percent;
    };
    // 49.5 and 50.5 both become 50 while 51.5 becomes 52: a half goes to the even neighbour.
    // Results outside 0 to 100 are held at the nearer end, so -7 gives 0 and 250 gives 100.
    for (auto c : std::vector<Case>{{"50", '.', 50},
                                    {"49.5", '.', 50},
                                    {"50.5", '.', 50},
                                    {"51.5", '.', 52},
                                    {"51,5", ',', 52},
                                    {"0", '.', 0},
                                    {"-7", '.', 0},
                                    {"100", '.', 100},
                                    {"250", '.', 100},
                                    {"0.4", '.', 0}})
        EXPECT_EQ(probability_percent(c.text, c.sep), c.percent) << c.text;
}

TEST(Probability, HeadWhenTheDrawIsBelowThePercent) {
    struct Case {
        const char *probability;
        int draw;
        const char *outcome;
    };
    // A draw of 0 is still a Tail at 0 %, and 99 is a Head at 100 %, so both ends are certain. The
    // draw meets the rounded percent: 51 is below 52, but 50 is not below 50.
    for (auto c : std::vector<Case>{{"50", 49, "Head"},
                                    {"50", 50, "Tail"},
                                    {"0", 0, "Tail"},
                                    {"-3", 0, "Tail"},
                                    {"100", 99, "Head"},
                                    {"150", 99, "Head"},
                                    {"51.5", 51, "Head"},
                                    {"50.5", 50, "Tail"}}) {
        TossEngine e(sequence({c.draw}));
        EXPECT_EQ(e.tossCoin(c.probability, '.'), c.outcome) << c.probability << " draw " << c.draw;
    }
}

TEST(Toss, CountsSumsAndHistory) {
    // At 50 % these draws give Head, Tail, Head, so the sum goes 2, 1, 3. The history is indexed
    // by toss number, with the first toss in entry 1.
    TossEngine e(sequence({10, 90, 10}));
    TossInput in{"2", "-1", "50", '.'};
    ASSERT_EQ(e.doToss(in), TossStatus::Done);
    ASSERT_EQ(e.doToss(in), TossStatus::Done);
    EXPECT_EQ(e.headsCount, 1);
    EXPECT_EQ(e.tailsCount, 1);
    EXPECT_EQ(e.sumTotal, 1);
    e.doToss(in);
    EXPECT_EQ(e.tossCount, 3);
    EXPECT_EQ(e.sumHistory[1], 2);
    EXPECT_EQ(e.sumHistory[2], 1);
    EXPECT_EQ(e.sumHistory[3], 3);
}

TEST(Toss, FailuresChangeNothing) {
    TossEngine e(sequence({10}));
    struct Case {
        TossInput in;
        TossStatus status;
        const char *error;
    };
    // The rows fix the order of the checks: an empty head wins over an unreadable tail, but an
    // unreadable head is reported before an empty tail. In rows with an error text the call
    // throws, so their Done is not compared.
    std::vector<Case> cases = {
        {{"", "", "50"}, TossStatus::EmptyHead, nullptr},
        {{"2", "", "50"}, TossStatus::EmptyTail, nullptr},
        {{"", "x", "50"}, TossStatus::EmptyHead, nullptr},
        {{"x", "", "50"}, TossStatus::Done, "'x' is not a valid floating point value"},
        {{"2", "-1", ""}, TossStatus::Done, "'' is not a valid floating point value"},
        {{"2", "1,5", "50"}, TossStatus::Done, "'1,5' is not a valid floating point value"},
    };
    for (const auto &c : cases) {
        if (c.error) {
            try {
                e.doToss(c.in);
                ADD_FAILURE() << "no error for " << c.in.head << "/" << c.in.tail;
            } catch (const textfile::Error &err) {
                EXPECT_EQ(std::string(err.what()), c.error);
            }
        } else {
            EXPECT_EQ(e.doToss(c.in), c.status);
        }
        EXPECT_EQ(e.tossCount, 0);
        EXPECT_EQ(e.headsCount + e.tailsCount, 0);
        EXPECT_EQ(e.sumTotal, 0);
    }
}

TEST(Toss, DecimalCommaAmounts) {
    TossEngine e(sequence({0}));
    e.doToss({"0,5", "-1", "50", ','});
    e.doToss({"0,25", "-1", "50", ','});
    EXPECT_DOUBLE_EQ(e.sumTotal, 0.75);
}

TEST(Toss, ResetStartsTheHistoryOverFromEntryOne) {
    TossEngine e(sequence({0}));
    TossInput in{"3", "-1", "100", '.'};
    for (int i = 0; i < 4; ++i)
        e.doToss(in);
    // The history holds 3, 6, 9, 12 after its entry 0 here, and reset() leaves it in place. Code
    // that reads it must go by tossCount, not by its size.
    e.reset();
    EXPECT_EQ(e.tossCount, 0);
    EXPECT_EQ(e.sumTotal, 0);
    e.doToss({"5", "-1", "100", '.'});
    EXPECT_EQ(e.tossCount, 1);
    EXPECT_EQ(e.sumHistory[1], 5);
    EXPECT_EQ(e.sumHistory[2], 6) << "stale entries stay until overwritten";
}

TEST(Randomness, TheSeededSourceIsUniformAndItsDrawsIndependent) {
    // A source reseeded from a clock per draw gives long streaks; one seeded generator does not.
    RandomSource s = entropy_seeded_source();
    const int n = 100000;
    int heads = 0, runs = 1, longest = 1, current = 1;
    bool last = s() < 50;
    heads += last;
    for (int i = 1; i < n; ++i) {
        int r = s();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 99);
        bool h = r < 50;
        heads += h;
        if (h == last) {
            longest = std::max(longest, ++current);
        } else {
            ++runs;
            current = 1;
        }
        last = h;
    }
    // Expectation 50,000 heads and 50,000 runs, each with a standard deviation of about 160.
    EXPECT_NEAR(heads, n / 2, 1500);
    EXPECT_NEAR(runs, n / 2, 1500);
    // About 50,000 runs begin here and each reaches 35 with a chance of 1 in 2^34, so a good
    // source fails this about three times in a million.
    EXPECT_LT(longest, 35);
}

TEST(FixedRun, MakesTheSameTossesAsOneByOneAndStopsWhenAsked) {
    const std::deque<int> draws{10, 90, 49, 50, 3, 77, 12};
    TossEngine single(sequence(draws)), run(sequence(draws));
    const TossInput in{"2.5", "-1", "50", '.'};
    for (int i = 0; i < 7; ++i)
        single.doToss(in);
    std::vector<std::int64_t> asked;
    EXPECT_EQ(run.doTosses(
                  in, 7,
                  [&](std::int64_t done) {
                      asked.push_back(done);
                      return true;
                  },
                  3),
              TossStatus::Done);
    // With a step of 3 the callback is asked after tosses 3 and 6; nothing is asked after the
    // seventh, which ends the run.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{3, 6}));
    EXPECT_EQ(run.headsCount, single.headsCount);
    EXPECT_EQ(run.tailsCount, single.tailsCount);
    EXPECT_EQ(run.sumTotal, single.sumTotal);
    EXPECT_EQ(std::vector<double>(run.sumHistory.begin(), run.sumHistory.begin() + 8),
              std::vector<double>(single.sumHistory.begin(), single.sumHistory.begin() + 8));

    TossEngine stopped(sequence(draws));
    // Asked at 2 it goes on, asked at 4 it stops, and a run stopped this way still counts as Done.
    EXPECT_EQ(stopped.doTosses(
                  in, 100, [](std::int64_t done) { return done < 4; }, 2),
              TossStatus::Done);
    EXPECT_EQ(stopped.tossCount, 4);
}

TEST(FixedRun, AFailingFirstTossChangesNothing) {
    struct Case {
        TossInput in;
        TossStatus status;
    };
    for (const Case &c : std::vector<Case>{{{"", "1", "50", '.'}, TossStatus::EmptyHead},
                                           {{"1", "", "50", '.'}, TossStatus::EmptyTail}}) {
        TossEngine e(sequence({0}));
        EXPECT_EQ(e.doTosses(c.in, 10, [](std::int64_t) { return true; }), c.status);
        EXPECT_EQ(e.tossCount, 0);
    }
    TossEngine e(sequence({0}));
    EXPECT_THROW(e.doTosses({"1", "1", "half", '.'}, 10, [](std::int64_t) { return true; }), textfile::Error);
    EXPECT_EQ(e.tossCount, 0);
    EXPECT_TRUE(e.sumHistory.empty());
}

TEST(FixedRun, LongestRunFollowsMemoryTheCapAndTheTossesMade) {
    struct Case {
        std::int64_t tossCount;
        bool plotted;
        std::uint64_t bytes;
        std::int64_t most;
    };
    const std::uint64_t GiB = std::uint64_t(1) << 30;
    // An unplotted toss needs 16 bytes and a plotted one 64, and earlier tosses count against the
    // total: 64,000 bytes hold 1,000 plotted tosses, so after 400 there is room for 600. After
    // 2,000 the answer is 0, not a negative number.
    for (const Case &c : std::vector<Case>{{0, false, 16 * 1000, 1000},
                                           {0, true, 64 * 1000, 1000},
                                           {400, true, 64 * 1000, 600},
                                           {2000, true, 64 * 1000, 0},
                                           {0, true, 1000 * GiB, kMaxTosses},
                                           {10, false, 1000 * GiB, kMaxTosses - 10},
                                           {0, false, 0, 0}})
        EXPECT_EQ(max_run_length(c.tossCount, c.plotted, c.bytes), c.most)
            << c.tossCount << " " << c.plotted << " " << c.bytes;
    EXPECT_GT(available_memory(), 0u);
}
