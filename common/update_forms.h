#pragma once
// The version check with its boxes shown through the forms layer (and so through its test seam).
#include "common/update_check.h"

namespace common {

// common::check_updates against the configured update site: plain boxes through forms::show_message,
// error boxes through forms::show_error. Returns true when a different version is published.
bool check_updates_forms(const UpdateParams &params);

} // namespace common
