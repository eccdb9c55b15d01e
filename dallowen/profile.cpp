/*
 * Builds the one constant profile that turns the shared score-grid module into Dallowen: its
 * texts, files, table and sizes.
 */
#include "dallowen/profile.h"

namespace dallowen {

const scoregrid::Profile &profile() {
    // The lambda fills the profile on the first call, and later calls return the same object, so
    // references to it stay valid until the program ends.
    static const scoregrid::Profile p = [] {
        scoregrid::Profile p;
        p.title = "Dallowen";
        p.version = "1.02";
        p.dataFile = "data.dlw";
        p.settingsFile = "settings.dlw";
        p.extension = ".dlw";
        p.checkPath = "/software/dallowen/ver.info";
        p.downloadPath = "/software/src/dallowen.exe";
        p.currencies = {"EUR", "USD", "CHF", "AUD", "NZD", "GBP", "JPY", "CAD", "CNY"};
        // labels and groups run in parallel, 14 entries each, so a row added to one needs an entry
        // in the other. Industry stands at index 1 and covers rows 1 to 3, Consumer rows 4 to 8,
        // Country rows 9 to 13.
        p.labels = {"Political stability",
                    "Business confidence",
                    "Industrial production",
                    "Manufacturing production",
                    "Unemployment rate",
                    "Claimant count",
                    "Consumer confidence",
                    "Retail sales",
                    "Consumer spending",
                    "Interest rates",
                    "QE",
                    "Inflation CPI",
                    "Inflation PPI",
                    "GDP quarterly"};
        // Each group's name stands on its first row.
        p.groups = {"Goverment", "Industry", "", "", "Consumer", "", "", "", "", "Country", "", "", "", ""};
        p.plusWords = {"bull", "Bull", "BULL", "bulls", "Bulls", "BULLS"};
        p.minusWords = {"bear", "Bear", "BEAR", "bears", "Bears", "BEARS"};
        p.headerFill = 0xA6CAF0;
        p.groupColumnFilled = true;
        p.hasTextOffset = false;
        p.reset = {.pairColWidth = 45, .rowHeight = 20, .col0Width = 85, .col1Width = 170};
        return p;
    }();
    return p;
}

} // namespace dallowen
