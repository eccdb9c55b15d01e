#pragma once
// Oxbrind's settings window: the shared score-grid settings window.
#include "scoregrid/settings_window.h"

namespace oxbrind {
using TForm2 = scoregrid::TForm2;
} // namespace oxbrind
