#pragma once
// Dallowen's main window: the shared score-grid window over Dallowen's profile.
#include "scoregrid/main_window.h"

namespace dallowen {
using TForm1 = scoregrid::TForm1;
} // namespace dallowen
