#pragma once
// What the streak chart shows: the fixed reference curve over streak lengths 0 to 26, the two
// points of the marker for a streak, and the coaching message for the lengths that have one.
// No window here: the caller plots the points and shows the message.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marrowby {

inline constexpr const char *kVersion = "1.04";

// A point in the chart's own units: streak length across, the curve's value up.
struct PlotPoint {
    double x, y;
    bool operator==(const PlotPoint &) const = default;
};

// The reference curve: X = 0 .. 26, symmetric about 13.5 apart from its first point.
extern const std::array<PlotPoint, 27> kCurve;

// The marker for streak s: a vertical line from (s, 0) to (s, 70).
std::array<PlotPoint, 2> marker(std::int32_t streak);

// The streak typed into the edit, as a whole number; throws "'%s' is not a valid integer value".
std::int32_t parse_streak(std::string_view text);

// The coaching message for a streak length, or an empty text for the lengths without one.
std::string_view coaching_message(std::int32_t streak);

} // namespace marrowby
