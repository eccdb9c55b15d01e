#pragma once
// How many losing trades an account survives: every trade loses a fixed share of the current
// balance, and the count ends before the trade that brings the balance to the end value or below.
// Inputs that would never end the count are refused with a message before counting, and a count of
// more than kMaxTrades while counting. No window here: the caller reads the fields and shows the message.
#include <cstdint>
#include <string>

namespace fennick {

inline constexpr const char *kFillAll = "Please fill all inputs -> balance, risk and stop.";
inline constexpr const char *kRiskNotAboveZero =
    "Please enter a risk of more than 0 %: without a loss per trade the balance never reaches the end value.";
inline constexpr const char *kEndBelowZeroAtFullRisk =
    "With a risk of 100 % or more, please enter an end value of 0 or more: the balance falls to 0 or "
    "below at the first trade and never reaches a negative end value.";
inline constexpr const char *kEndNotAboveZero =
    "With a risk below 100 %, please enter an end value of more than 0: the balance comes ever closer to 0 "
    "but never reaches it.";
// The most trades a count gives; a count beyond it is refused. The count runs trade by trade (a few
// nanoseconds each), so this keeps its longest run to a fraction of a second and the window never
// freezes on it.
inline constexpr std::int32_t kMaxTrades = 100000000;
inline constexpr const char *kTooManyTrades =
    "The account survives more than 100000000 trades: please enter a higher risk or a higher end value.";

// The three field texts as typed, and the user's decimal separator.
struct Inputs {
    std::string balance, risk, stop;
    char decimalSeparator = '.';
};

// The shared calculation state: written by every calculation, read by each step of the replay.
struct Calculation {
    double initialBalance = 0; // the balance as read
    double riskRatio = 0;      // the risk in percent times 0.01
    double endBalance = 0;     // the end value as read
};

// The number of trades, or -1 for no result. A refusal carries its message; a balance at or
// below the end value gives -1 without one.
struct Count {
    std::int32_t steps = -1;
    std::string message;
};

// One losing trade: the balance less its share, each operation rounded to double precision.
inline double after_trade(double balance, double riskRatio) {
    return balance - balance * riskRatio;
}

// Reads the fields in the order balance, risk, end value and stores each in `calc` as soon as it is
// converted; a text that is not a number throws "'%s' is not a valid floating point value" (the
// fields before it keep their new values). Then counts the trades.
Count countSteps(const Inputs &in, Calculation &calc);

// The count for values already read.
Count count_trades(double balance, double riskRatio, double endBalance);

} // namespace fennick
