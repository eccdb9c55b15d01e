#pragma once
// Oxbrind's table, words, colours, files and defaults for the shared score-grid module.
#include "scoregrid/profile.h"

namespace oxbrind {
const scoregrid::Profile &profile();
} // namespace oxbrind
