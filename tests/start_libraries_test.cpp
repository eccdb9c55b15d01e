// What each program loads to show its window, the program started as a process (offscreen, in a folder
// seeded with its shipped files, ended by the first-paint probe) with the loader telling every library
// it starts (LD_DEBUG=libs): no image-format plugin (a menu bar's extension button gets its picture
// only when drawn), and the chart library only in the programs with a chart.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "programs.h"
#include "testing/files.h"
#include "testing/process.h"

namespace nt = ninefold::testing;

namespace ninefold::testing {
void PrintTo(const Program &p, std::ostream *os) {
    *os << p.name;
}
} // namespace ninefold::testing

namespace {

class StartLibraries : public ::testing::TestWithParam<ninefold::testing::Program> {};

// The libraries the loader started, by path.
std::vector<std::string> started(const std::string &loaderLog) {
    std::vector<std::string> paths;
    std::istringstream in(loaderLog);
    const std::string mark = "calling init: ";
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find(mark); at != std::string::npos)
            paths.push_back(line.substr(at + mark.size()));
    return paths;
}

TEST_P(StartLibraries, NoImagePluginAndTheChartLibraryOnlyWithAChart) {
    const std::string name = GetParam().name;
    nt::TempDir home, folder;
    nt::seed_shipped_files(ninefold::testing::dist_folder(), name, folder.path());
    const nt::RunResult r = nt::run({GetParam().path},
                                    nt::environment({{"QT_QPA_PLATFORM", "offscreen"},
                                                     {"NINEFOLD_QUIT_AFTER_FIRST_PAINT", "1"},
                                                     {"LD_DEBUG", "libs"},
                                                     {"HOME", home.path().string()},
                                                     {"XDG_CONFIG_HOME", home.file("config")},
                                                     {"XDG_DATA_HOME", home.file("data")}}),
                                    folder.path());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.out.rfind("painted ", 0), 0u) << r.out;
    ASSERT_EQ(r.out.find("QMessageBox"), std::string::npos) << "its own window first: " << r.out;

    const std::vector<std::string> libraries = started(r.err);
    ASSERT_GT(libraries.size(), 10u) << "the loader's log: " << r.err.substr(0, 2000);
    static const std::set<std::string> withChart = {"quillet", "marrowby", "fennick"};
    for (const std::string &lib : libraries) {
        EXPECT_EQ(lib.find("/imageformats/"), std::string::npos) << name << " loads " << lib;
        if (!withChart.contains(name)) {
            EXPECT_EQ(lib.find("QCustomPlot"), std::string::npos)
                << name << " has no chart but loads " << lib;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StartLibraries, ::testing::ValuesIn(ninefold::testing::programs()),
                         [](const auto &info) { return info.param.name; });

} // namespace
