#pragma once
// How a cell is painted over the grid's plain painting, as operations on a canvas (canvas/canvas.h):
// fill colour, font colour and style, fill a rectangle, draw a text inset in a rectangle. The
// window replays them on its grid's cell; tests read them directly.
#include <string_view>

#include "canvas/canvas.h"
#include "scoregrid/profile.h"

namespace scoregrid {

// The painting of cell (col, row) with text t in rect, for a grid of rowCount rows. textOffset
// counts only where the profile has one.
canvas::Ops draw_cell_ops(const Profile &profile, int textOffset, int rowCount, int col, int row,
                          const canvas::Rect &rect, std::string_view t);

} // namespace scoregrid
