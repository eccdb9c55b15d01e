#pragma once
// The version check with its boxes shown through the forms layer (and so through its test seam).
#include "update_check/update_check.h"

namespace update_check {

// update_check::check_updates against the configured update site: plain boxes through forms::show_message,
// error boxes through forms::show_error. Returns true when a different version is published.
bool check_updates_forms(const UpdateParams &params);

} // namespace update_check
