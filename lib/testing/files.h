#pragma once
// File helpers for the tests: whole files read and written as bytes, lines joined with CR LF, and fresh
// temporary folders (one kind made the current folder) removed with all they hold when the test ends.
// Header only, with no test framework in it, so that any test program can use it.
// Test helpers live in `<owner>::testing`: the suite's shared ones (lib/testing, tests/, the desktop tier
// in ninefold::testing::desktop) in ninefold::testing, lib/forms' in forms::testing, and a program's own
// (its tests/support.h) in <program>::testing.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ninefold::testing {

// The file's bytes, exactly; empty when it does not exist or cannot be read.
inline std::string read_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the file hold exactly these bytes. A file the test cannot write throws, so that a test never
// goes on from a set-up that did not happen.
inline void write_file(const std::filesystem::path &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("the test could not write \"" + path.string() + "\"");
}

// The lines joined with CR LF, the last one ended too.
inline std::string crlf(const std::vector<std::string> &lines) {
    std::string s;
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

// Unreadable-file tests mean nothing when run as root, who reads and writes every file.
inline bool running_as_root() {
    return ::geteuid() == 0;
}

// The user a test acts as where folder and file rights must hold: as root, who passes them all,
// the user nobody (65534); otherwise the test's own user.
inline uid_t plain_user() {
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}

// Gives the owner full rights on the folder and every folder below it, so that all it holds can be
// removed even where a test took rights away. Links are not followed: nothing outside is changed.
inline void make_removable(const std::filesystem::path &folder) {
    namespace fs = std::filesystem;
    std::error_code ec, entryEc;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (fs::is_directory(it->symlink_status(entryEc)))
            make_removable(it->path());
}

// A program's shipped files (dist/<program>/ in the source tree, with its folders, its desktop entry
// aside) copied into `folder`, as ninefold-launch seeds a program's own folder.
inline void seed_shipped_files(const std::filesystem::path &dist, const std::string &program,
                               const std::filesystem::path &folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    // The folders that start empty are listed in dist/package/folders ("<program>/<folder>" a line), as
    // git keeps no empty folder.
    std::ifstream folders(dist / "package/folders");
    const std::string prefix = program + "/";
    for (std::string line; std::getline(folders, line);)
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size())
            fs::create_directories(folder / line.substr(prefix.size()));
    const fs::path shipped = dist / program;
    if (!fs::is_directory(shipped))
        return;
    for (const auto &entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path to = folder / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
            fs::create_directories(to);
        else if (entry.path().extension() != ".desktop")
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
    }
}

// A fresh, empty folder of its own (made with mkdtemp, so never one that was there) for the life of
// the object; it is removed with all it holds, whatever rights a test left on what is inside.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ninefold-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        make_removable(path_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // The path of a file in the folder, as a string (for APIs that take one).
    std::string file(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A TempDir made the current folder for the life of the object (the programs use bare file names),
// with the folders named made in it (a program's "data" folder, say); the folder that was current
// before is current again afterwards.
class CurrentTempDir : public TempDir {
  public:
    explicit CurrentTempDir(std::initializer_list<std::string_view> folders = {})
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path());
        for (std::string_view folder : folders)
            std::filesystem::create_directories(path() / folder);
    }
    ~CurrentTempDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

  private:
    std::filesystem::path old_;
};

} // namespace ninefold::testing
