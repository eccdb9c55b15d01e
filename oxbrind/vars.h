#pragma once
// Oxbrind's globals: title, version, update flag and settings, held by the window's session.
#include "scoregrid/session.h"

namespace oxbrind {
using Vars = scoregrid::Vars;
} // namespace oxbrind
