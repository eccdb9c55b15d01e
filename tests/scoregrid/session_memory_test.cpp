// A data file that does not fit in memory: the read fails with std::bad_alloc, which must leave the
// file alone at closing as any other failed read does. Allocations are made to fail on demand by
// replacing the global operator new in this test program only.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "scoregrid/session.h"
#include "support.h"
#include "textfile/textfile.h"

namespace {
std::size_t g_failFrom = 0; // 0: no allocation fails
}

// The pair below is malloc/free throughout, which the compiler cannot see across new and delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
    if (g_failFrom != 0 && size >= g_failFrom)
        throw std::bad_alloc();
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

namespace scoregrid {
namespace {

using namespace scoregrid::testing;

class OutOfMemory : public ::testing::TestWithParam<const Profile *> {};

TEST_P(OutOfMemory, ADataFileTooLargeForMemoryIsLeftAlone) {
    const Profile &p = *GetParam();
    CurrentTempDir dir;
    write_file(p.settingsFile,
               crlf(p.hasTextOffset
                        ? std::vector<std::string>{"TRUE", "TRUE", "45", "20", "2", "180", "0", "FALSE"}
                        : std::vector<std::string>{"TRUE", "TRUE", "45", "20", "2", "180", "FALSE"}));
    const std::string data(1 << 20, ',');
    write_file(p.dataFile, data);
    Session session(p);
    session.init_titles();
    session.load_settings();
    session.setup_table();
    std::string message;
    g_failFrom = 512 * 1024; // the file's bytes do not fit
    try {
        session.load_startup_data();
    } catch (const std::exception &e) {
        message = e.what();
    }
    g_failFrom = 0;
    EXPECT_EQ(message, "Not enough memory to read \"" + p.dataFile + "\"; the file is left as it is");
    EXPECT_TRUE(session.data_file_kept());
    session.table.set_cell(3, 1, p.plusWords[0]);
    EXPECT_TRUE(session.close().dataFileKept);
    EXPECT_TRUE(read_file(p.dataFile) == data) << "the data file was rewritten";
}

INSTANTIATE_TEST_SUITE_P(Both, OutOfMemory, ::testing::ValuesIn(both_profiles()), profile_name);

} // namespace
} // namespace scoregrid
