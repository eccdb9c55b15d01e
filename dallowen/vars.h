#pragma once
// Dallowen's globals: title, version, update flag and settings, held by the window's session.
#include "scoregrid/session.h"

namespace dallowen {
using Vars = scoregrid::Vars;
} // namespace dallowen
