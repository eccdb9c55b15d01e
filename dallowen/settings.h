#pragma once
// Dallowen's settings window: the shared score-grid settings window.
#include "scoregrid/settings_window.h"

namespace dallowen {
using TForm2 = scoregrid::TForm2;
} // namespace dallowen
