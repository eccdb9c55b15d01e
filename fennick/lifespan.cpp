#include "fennick/lifespan.h"

#include <cmath>
#include <limits>

#include "textfile/textfile.h"

namespace fennick {

namespace {
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
} // namespace

Count countSteps(const Inputs &in, Calculation &calc) {
    if (in.balance.empty() || in.risk.empty() || in.stop.empty())
        return {-1, kFillAll};
    calc.initialBalance = textfile::str_to_float(in.balance, in.decimalSeparator);
    calc.riskRatio = textfile::str_to_float(in.risk, in.decimalSeparator) * 0.01;
    calc.endBalance = textfile::str_to_float(in.stop, in.decimalSeparator);
    return count_trades(calc.initialBalance, calc.riskRatio, calc.endBalance);
}

Count count_trades(double balance, double riskRatio, double endBalance) {
    if (!(balance > endBalance))
        return {}; // no trade to count, and nothing to say
    if (riskRatio <= 0)
        return {-1, kRiskNotAboveZero};
    if (riskRatio >= 1 && endBalance < 0)
        return {-1, kEndBelowZeroAtFullRisk};
    if (riskRatio < 1 && endBalance <= 0)
        return {-1, kEndNotAboveZero};
    if (riskRatio < 1) {
        // The balance after n trades is close to balance * (1 - r)^n; a count far beyond the 32-bit
        // range is refused without running it (a risk too small to change the balance at all lands
        // here too).
        const double estimate = std::log(endBalance / balance) / std::log1p(-riskRatio);
        if (!(estimate <= double(kMaxCount) * 1.01))
            return {-1, kTooManyTrades};
    }
    // The exact loop, bounded: the result n - 1 must fit the count.
    double b = balance;
    std::int64_t n = 0;
    while (b > endBalance) {
        if (n > kMaxCount)
            return {-1, kTooManyTrades};
        b = after_trade(b, riskRatio);
        ++n;
    }
    return {std::int32_t(n - 1), {}};
}

} // namespace fennick
