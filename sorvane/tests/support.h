#pragma once
// File helpers for sorvane's core tests: a fresh current folder per test, whole-file reads and writes.
#include <filesystem>

#include "testing/files.h"

namespace sorvane::testing {

using ninefold::testing::read_file;
using ninefold::testing::running_as_root;
using ninefold::testing::write_file;

// A fresh folder made the current one for the life of a test (with a "data" folder unless told not to).
class CurrentTempDir : public ninefold::testing::CurrentTempDir {
  public:
    explicit CurrentTempDir(bool withData = true) {
        if (withData)
            std::filesystem::create_directory(path() / "data");
    }
};

} // namespace sorvane::testing
