#pragma once
// File helpers for sorvane's core tests: a fresh current folder per test, whole-file reads and writes.
#include "testing/files.h"

namespace sorvane::testing {

using ninefold::testing::read_file;
using ninefold::testing::running_as_root;
using ninefold::testing::write_file;

// A fresh folder made the current one for the life of a test (sorvane's tests give it a "data" folder).
using ninefold::testing::CurrentTempDir;

} // namespace sorvane::testing
