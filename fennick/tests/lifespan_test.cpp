/*
 * Checks the counting of survivable trades, from typed texts through countSteps and from plain
 * numbers through count_trades. The cases cover ordinary counts, end values hit exactly, the
 * stored Calculation, each refusal with its message, and the limit of kMaxTrades. Calculations
 * filled with 1, 2 and 3 show which fields a failed read has overwritten. Where rounding matters,
 * the expected balances come from after_trade itself, so they take the same rounding path as the
 * counting loop.
 */
#include "fennick/lifespan.h"

#include <cmath>
#include <gtest/gtest.h>

#include "textfile/textfile.h"

using namespace fennick;

namespace {

// For tests that look at the count alone: the Calculation filled on the way is thrown away.
Count count(const std::string &balance, const std::string &risk, const std::string &stop, char sep = '.') {
    Calculation calc;
    return countSteps({balance, risk, stop, sep}, calc);
}

} // namespace

TEST(CountSteps, CountsTheTradesThatStayAboveTheEndValue) {
    struct Case {
        std::string balance, risk, stop;
        std::int32_t steps;
    };
    // In the first row six trades lead to 531.441 and a seventh would give 478.2969, so the count
    // is 6. The rows ending at 250 and 249.99 show the strict comparison: the second trade lands
    // on 250, which does not count against 250 but does against 249.99.
    for (const auto &c : std::vector<Case>{{"1000", "10", "500", 6},
                                           {"1000", "10", "900", 0},
                                           {"10000", "2", "5000", 34},
                                           {"1000", "100", "0", 0},
                                           {"1000", "150", "0", 0},
                                           {"1000", "100", "10", 0},
                                           {"1000", "50", "250", 1},
                                           {"1000", "50", "249.99", 2},
                                           {" 1000 ", "10", "500", 6},
                                           {"1e308", "1e308", "0", 0}, // the first trade overflows below 0
                                           {"1e308", "10", "1e307", 21}}) {
        Count r = count(c.balance, c.risk, c.stop);
        EXPECT_EQ(r.steps, c.steps) << c.balance << " / " << c.risk << " / " << c.stop;
        EXPECT_EQ(r.message, "") << c.balance << " / " << c.risk << " / " << c.stop;
    }
}

TEST(CountSteps, ATradeThatLandsExactlyOnTheEndValueEndsTheCount) {
    // 100 less 71 % is 29 once the loss is rounded before it is taken off; a multiply-subtract in
    // one rounding would leave 29.000000000000004, above the end value.
    struct Case {
        std::string balance, risk, stop;
        std::int32_t steps;
    };
    for (const auto &c :
         std::vector<Case>{{"100", "71", "29", 0}, {"100", "72", "28", 0}, {"100", "79", "21", 0}}) {
        Calculation calc;
        EXPECT_EQ(countSteps({c.balance, c.risk, c.stop}, calc).steps, c.steps)
            << c.balance << " / " << c.risk << " / " << c.stop;
        // Exact equality is intended: it proves that the trade lands on the end value itself, so
        // the count of 0 does not come from falling a little below it.
        EXPECT_EQ(after_trade(calc.initialBalance, calc.riskRatio), calc.endBalance);
    }
}

TEST(CountSteps, StoresTheCalculationState) {
    Calculation calc;
    countSteps({"1000", "10", "500"}, calc);
    EXPECT_EQ(calc.initialBalance, 1000);
    // The expected ratio is computed with the same multiplication as in countSteps, so both sides
    // round alike and can be compared exactly.
    EXPECT_EQ(calc.riskRatio, 10 * 0.01);
    EXPECT_EQ(calc.endBalance, 500);
}

TEST(CountSteps, TheCountEndsJustBeforeTheTradeThatReachesTheEndValue) {
    // Huge and odd values: the counted trades stay above the end value, one more does not.
    struct Case {
        double balance, risk, stop;
    };
    for (const auto &c :
         std::vector<Case>{{1e300, 10, 1}, {1e15, 0.001, 1e14}, {7.77, 33.3, 0.01}, {1, 99.9999, 1e-300}}) {
        // count_trades takes a ratio, not a percentage, so the factor 0.01 that countSteps applies
        // has to be supplied here.
        Count r = count_trades(c.balance, c.risk * 0.01, c.stop);
        ASSERT_GE(r.steps, 0) << c.balance << " " << c.risk << " " << c.stop;
        double b = c.balance;
        for (std::int32_t i = 0; i < r.steps; ++i)
            b = after_trade(b, c.risk * 0.01);
        EXPECT_GT(b, c.stop);
        EXPECT_LE(after_trade(b, c.risk * 0.01), c.stop) << "one more trade reaches the end value";
    }
}

TEST(CountSteps, ABalanceAtOrBelowTheEndValueGivesNoResultAndNoMessage) {
    // The balance is compared with the end value before the risk is looked at. That is why even a
    // risk of 0 or -5, refused elsewhere with a message, stays silent here.
    for (auto stop : {"1000", "1200"})
        for (auto risk : {"10", "0", "-5", "100"}) {
            Count r = count("1000", risk, stop);
            EXPECT_EQ(r.steps, -1) << risk << " / " << stop;
            EXPECT_EQ(r.message, "") << risk << " / " << stop;
        }
}

TEST(CountSteps, EveryEmptyFieldAsksForAllInputsAndStoresNothing) {
    for (int empty = 0; empty < 3; ++empty) {
        Inputs in{"1000", "10", "500"};
        (empty == 0 ? in.balance : empty == 1 ? in.risk : in.stop).clear();
        // The marks 1, 2 and 3 must survive: emptiness of all three texts is tested before the
        // first conversion, so an empty last field also leaves the first two unstored.
        Calculation calc{1, 2, 3};
        Count r = countSteps(in, calc);
        EXPECT_EQ(r.steps, -1);
        EXPECT_EQ(r.message, "Please fill all inputs -> balance, risk and stop.");
        EXPECT_EQ(calc.initialBalance, 1);
        EXPECT_EQ(calc.riskRatio, 2);
        EXPECT_EQ(calc.endBalance, 3);
    }
}

TEST(CountSteps, ATextThatIsNotANumberStopsAfterTheFieldsBeforeIt) {
    struct Case {
        Inputs in;
        std::string message;
        Calculation after;
    };
    // The last column is the state after the throw. In the second row 800 is already stored when
    // 'ten' fails, while the risk and end value keep their marks 2 and 3.
    for (const auto &c : std::vector<Case>{
             {{"abc", "10", "500"}, "'abc' is not a valid floating point value", {1, 2, 3}},
             {{"800", "ten", "500"}, "'ten' is not a valid floating point value", {800, 2, 3}},
             {{"800", "5", "5OO"}, "'5OO' is not a valid floating point value", {800, 0.05, 3}},
             {{"800", "5", "1e999"}, "'1e999' is not a valid floating point value", {800, 0.05, 3}},
             // A point is no decimal separator under a comma locale.
             {{"1.000", "5", "500", ','}, "'1.000' is not a valid floating point value", {1, 2, 3}}}) {
        Calculation calc{1, 2, 3};
        try {
            countSteps(c.in, calc);
            // Reached only if no exception came, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const textfile::Error &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(calc.initialBalance, c.after.initialBalance) << c.message;
        EXPECT_EQ(calc.riskRatio, c.after.riskRatio) << c.message;
        EXPECT_EQ(calc.endBalance, c.after.endBalance) << c.message;
    }
}

TEST(CountSteps, ReadsTheUsersDecimalComma) {
    Calculation calc;
    Count r = countSteps({"1000,5", "2,5", "500,25", ','}, calc);
    EXPECT_EQ(calc.initialBalance, 1000.5);
    EXPECT_EQ(calc.riskRatio, 2.5 * 0.01);
    EXPECT_EQ(calc.endBalance, 500.25);
    // The end value is half the balance: 27 trades leave about 50.5 % of it, a 28th about 49.2 %.
    EXPECT_EQ(r.steps, 27);
}

TEST(CountSteps, RefusesInputsThatWouldNeverEndTheCount) {
    struct Case {
        std::string balance, risk, stop, message;
    };
    // The rows follow the order of the checks. A balance of -100 passes the first one, being above
    // -1000, but at 10 % it moves towards 0 and away from the end value. The rows with
    // kTooManyTrades have a ratio above 0, however small, so they are refused inside the loop.
    for (const auto &c :
         std::vector<Case>{{"1000", "0", "500", kRiskNotAboveZero},
                           {"1000", "-5", "500", kRiskNotAboveZero},
                           {"1000", "100", "-1", kEndBelowZeroAtFullRisk},
                           {"1000", "250", "-10", kEndBelowZeroAtFullRisk},
                           {"1000", "10", "0", kEndNotAboveZero},
                           {"1000", "99.9", "-0.5", kEndNotAboveZero},
                           {"-100", "10", "-1000", kEndNotAboveZero},
                           {"1000", "0.000000001", "1", kTooManyTrades},
                           {"1000", "1e-20", "999", kTooManyTrades},
                           {"1000", "1e-320", "999", kTooManyTrades},
                           {"1000", "1e-323", "999", kRiskNotAboveZero}, // 0 once in hundredths
                           // Too small a risk to move a balance of 1 at all.
                           {"1", "1e-15", "0.99999999", kTooManyTrades}}) {
        Count r = count(c.balance, c.risk, c.stop);
        EXPECT_EQ(r.steps, -1) << c.balance << " / " << c.risk << " / " << c.stop;
        EXPECT_EQ(r.message, c.message) << c.balance << " / " << c.risk << " / " << c.stop;
    }
}

TEST(CountSteps, ALargeCountWithinRangeIsCountedExactly) {
    // About 69 million trades: within the 32-bit range, counted by the loop.
    Count r = count_trades(1000, 1e-7, 1);
    ASSERT_EQ(r.message, "");
    EXPECT_NEAR(double(r.steps), std::log(1000.0) / 1e-7, 1e3);
}

TEST(CountSteps, ACountAtTheMostTradesIsGivenAndOneMoreIsRefused) {
    // The end values that one trade after the limit, and one more, reach.
    const double balance = 1000, risk = 2e-7;
    double b = balance;
    // Runs kMaxTrades + 1 times, because the trade that reaches the end value is not counted. The
    // balance it leaves, used as end value, therefore gives a count of exactly kMaxTrades.
    for (std::int32_t i = 0; i <= kMaxTrades; ++i)
        b = after_trade(b, risk);
    const double endAtLimit = b;
    const double endBeyond = after_trade(b, risk);

    Count atLimit = count_trades(balance, risk, endAtLimit);
    EXPECT_EQ(atLimit.steps, kMaxTrades);
    EXPECT_EQ(atLimit.message, "");
    Count beyond = count_trades(balance, risk, endBeyond);
    EXPECT_EQ(beyond.steps, -1);
    EXPECT_EQ(beyond.message, kTooManyTrades);
    // The limit is written out as digits inside the message text, so a change of kMaxTrades alone
    // would leave the message wrong; this catches it.
    EXPECT_NE(std::string(kTooManyTrades).find(std::to_string(kMaxTrades)), std::string::npos)
        << "the message names the limit";
}
