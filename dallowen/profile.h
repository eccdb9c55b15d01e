#pragma once
// Dallowen's table, words, colours, files and defaults for the shared score-grid module.
#include "scoregrid/profile.h"

namespace dallowen {
const scoregrid::Profile &profile();
} // namespace dallowen
