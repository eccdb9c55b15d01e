/*
 * Fills one score-grid profile with this program's title, files, table headings, judgement words
 * and sizes on the first call, then hands out that same read-only object on later calls.
 */
#include "oxbrind/profile.h"

namespace oxbrind {

const scoregrid::Profile &profile() {
    // The lambda runs once, even when threads call together, and finishes before a caller gets the
    // reference, so nobody sees a half-filled profile.
    static const scoregrid::Profile p = [] {
        scoregrid::Profile p;
        p.title = "Oxbrind";
        p.version = "1.02";
        p.dataFile = "data.oxb";
        p.settingsFile = "settings.oxb";
        p.extension = ".oxb";
        p.checkPath = "/software/oxbrind/ver.info";
        p.downloadPath = "/software/src/oxbrind.exe";
        p.currencies = {"EUR", "USD", "CHF", "AUD", "NZD", "GBP", "JPY", "CAD", "CNY"};
        p.labels = {"Central banks",
                    "QE",
                    "CPI",
                    "PPI",
                    "Interest rates",
                    "GDP Quarterly",
                    "Balance of payments",
                    "Trade balance",
                    "Government budget deficits "};
        p.plusWords = {"in", "In", "IN"};
        p.minusWords = {"out", "Out", "OUT"};
        p.headerFill = 0xF1EA8D;
        p.groupColumnFilled = false;
        p.hasTextOffset = true;
        p.reset = {.pairColWidth = 45, .rowHeight = 20, .col0Width = 2, .col1Width = 180};
        return p;
    }();
    return p;
}

} // namespace oxbrind
