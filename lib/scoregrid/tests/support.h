#pragma once
// Shared by the score-grid tests: both programs' profiles as test parameters, and file helpers.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "dallowen/profile.h"
#include "oxbrind/profile.h"
#include "scoregrid/profile.h"

namespace scoregrid::testing {

inline std::vector<const Profile *> both_profiles() {
    return {&oxbrind::profile(), &dallowen::profile()};
}
inline std::string profile_name(const ::testing::TestParamInfo<const Profile *> &info) {
    return info.param->title;
}

inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lines joined with CR LF, the last one too.
inline std::string crlf(const std::vector<std::string> &lines) {
    std::string s;
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

#ifdef SCOREGRID_DIST_DIR
// The files shipped with the program: dist/<program>, the program being the title in lower case.
inline std::filesystem::path shipped_folder(const Profile &p) {
    std::string name = p.title;
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::filesystem::path(SCOREGRID_DIST_DIR) / name;
}
#endif

// A fresh folder for the life of a test.
class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("scoregrid-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        for (auto &e : std::filesystem::recursive_directory_iterator(path_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A fresh folder made the current one for the life of a test (the programs use bare file names).
class CurrentTempDir : public TempDir {
  public:
    CurrentTempDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(file("")); }
    ~CurrentTempDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

  private:
    std::filesystem::path old_;
};

} // namespace scoregrid::testing
