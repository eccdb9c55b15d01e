#pragma once
// Oxbrind's main window: the shared score-grid window over Oxbrind's profile.
#include "scoregrid/main_window.h"

namespace oxbrind {
using TForm1 = scoregrid::TForm1;
} // namespace oxbrind
