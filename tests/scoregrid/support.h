#pragma once
// Shared by the score-grid tests, which tests/CMakeLists.txt makes (above the programs, since they
// run the module with both programs' profiles): the profiles as test parameters, and the file helpers.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "dallowen/profile.h"
#include "oxbrind/profile.h"
#include "scoregrid/profile.h"
#include "testing/files.h"

namespace scoregrid::testing {

inline std::vector<const Profile *> both_profiles() {
    return {&oxbrind::profile(), &dallowen::profile()};
}
inline std::string profile_name(const ::testing::TestParamInfo<const Profile *> &info) {
    return info.param->title;
}

using ninefold::testing::crlf;
using ninefold::testing::CurrentTempDir;
using ninefold::testing::read_file;
using ninefold::testing::TempDir;
using ninefold::testing::write_file;

#ifdef SCOREGRID_DIST_DIR
// The files shipped with the program: dist/<program>, the program being the title in lower case.
inline std::filesystem::path shipped_folder(const Profile &p) {
    std::string name = p.title;
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::filesystem::path(SCOREGRID_DIST_DIR) / name;
}
#endif

} // namespace scoregrid::testing
