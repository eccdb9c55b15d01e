#pragma once
// Shared by kettridge's core tests: the currencies by their index in the currency table, all nine at
// one state, and a data file that puts them on the states from 0 to 6.
#include <string>

#include "kettridge/rates.h"
#include "testing/files.h"

namespace kettridge::testing {

enum : int { USD, EUR, GBP, CHF, AUD, NZD, JPY, CNY, CAD };

inline States all_at(int state) {
    States s;
    s.fill(state);
    return s;
}

inline const std::string kNineStates =
    ninefold::testing::crlf({"x", "TRUE", "0", "1", "2", "3", "4", "5", "6", "0", "6"});

} // namespace kettridge::testing
