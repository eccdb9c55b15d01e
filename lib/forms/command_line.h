#pragma once
// A program's command line, as Linux programs have it: "--help" and "--version" are answered on
// standard output before the application is made (so without a display), and any argument that Qt's
// own start does not take (-platform, -display, -style, ...) is refused with the usage on standard
// error and exit code 2. Every program starts through application_main:
//
//   int main(int argc, char **argv) {
//       return forms::application_main(argc, argv, {"sorvane", sorvane::kVersion, "..."}, [] {
//           return forms::run("Sorvane", ...);
//       });
//   }
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

struct About {
    std::string name;    // the program's command, "sorvane"
    std::string version; // the program's own version, or empty for the suite's
    std::string summary; // one line: what the program is
};

// The suite's version, that of its package.
std::string suite_version();

// What the command line gets instead of a start: the texts for standard output and standard error
// and the exit code.
struct Reply {
    int exitCode = 0;
    std::string out, err;
};

// The answer to "--help" or "--version" among the arguments (argv without the program's path), the
// first of them counting; nothing when the program is to start.
std::optional<Reply> answer_before_start(const std::vector<std::string> &args, const About &about);
// The refusal of the arguments that Qt left; nothing when it left none. A lone "--" is taken.
std::optional<Reply> refuse_left_over(const std::vector<std::string> &args, const About &about);
// The arguments without the options (and their values) that Qt's start takes on any platform or on X
// ("-platform offscreen", "-style=fusion", "--reverse", "-display :1"): what refuse_left_over judges
// before the application, and so the display, is made.
std::vector<std::string> without_qt_options(const std::vector<std::string> &args);

// Answers the command line, makes the QApplication (which takes Qt's own arguments), refuses what is
// left, then runs the program: body's exit code, or 0 or 2 where the command line was answered.
int application_main(int &argc, char **argv, const About &about, const std::function<int()> &body);

} // namespace forms
