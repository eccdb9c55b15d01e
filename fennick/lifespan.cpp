#include "fennick/lifespan.h"

#include "textfile/textfile.h"

namespace fennick {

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
    // The exact loop, bounded: the result n - 1 must not pass kMaxTrades. A risk too small to change
    // the balance at all ends here too.
    double b = balance;
    std::int64_t n = 0;
    while (b > endBalance) {
        if (n > kMaxTrades)
            return {-1, kTooManyTrades};
        b = after_trade(b, riskRatio);
        ++n;
    }
    return {std::int32_t(n - 1), {}};
}

} // namespace fennick
