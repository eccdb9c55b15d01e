/*
 * Turns a program's argument list into either a reply with an exit code or a running Qt
 * application. application_main first looks for a help or version request, then sets aside the
 * options Qt would take and refuses what remains, both while no QApplication exists. Once these
 * checks pass, it starts the font set-up, makes the application and judges the arguments a second
 * time before the body runs. The functions that judge arguments print nothing: they hand back a
 * Reply, which application_main writes out and turns into the exit code.
 */
#include "forms/command_line.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "forms/application.h"

namespace forms {

namespace {

// Shared by the help text and the refusal, so both show the same usage. It ends its own line, and
// callers add straight after it.
std::string usage_line(const About &about) {
    return "Usage: " + about.name + " [--help | --version]\n";
}

std::string help(const About &about) {
    return usage_line(about) + about.summary + "\n\n" +
           "It works on the files in the current folder. \"ninefold-launch " + about.name +
           "\" starts it in its own folder,\n"
           "${XDG_DATA_HOME:-~/.local/share}/ninefold/" +
           about.name +
           ", seeded with the shipped files.\n\n"
           "  --help     show this help and exit\n"
           "  --version  show the name and version and exit\n\n"
           "Qt's own options are taken too: -platform, -display, -style, -reverse and the others.\n";
}

// With an empty About::version the suite's version appears twice, once as the program's own and
// again in the brackets.
std::string version(const About &about) {
    const std::string own = about.version.empty() ? suite_version() : about.version;
    return about.name + " " + own + " (Ninefold " + suite_version() + ")\n";
}

// Each Reply built here leaves one of its two texts empty, and an empty text writes nothing.
void write(std::FILE *to, const std::string &text) {
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

} // namespace

std::string suite_version() {
    return NINEFOLD_VERSION;
}

// Looks at each argument ahead of "--", even one standing where a Qt option expects its value:
// "-title --help" gives the help.
std::optional<Reply> answer_before_start(const std::vector<std::string> &args, const About &about) {
    for (const std::string &arg : args) {
        if (arg == "--")
            break; // what follows is no option
        if (arg == "--help" || arg == "-h")
            return Reply{0, help(about), ""};
        if (arg == "--version")
            return Reply{0, version(about), ""};
    }
    return std::nullopt;
}

// For example "-platform offscreen -style=fusion report" leaves only "report": the first option
// takes its value with it, the second carries its own.
std::vector<std::string> without_qt_options(const std::vector<std::string> &args) {
    // QGuiApplication's, QApplication's and the X platform's options, each also written with "--":
    // those followed by a value, those alone, and those that may carry theirs after a "=".
    static constexpr std::string_view withValue[] = {"platform",
                                                     "platformpluginpath",
                                                     "platformtheme",
                                                     "plugin",
                                                     "qwindowgeometry",
                                                     "geometry",
                                                     "qwindowtitle",
                                                     "title",
                                                     "qwindowicon",
                                                     "icon",
                                                     "session",
                                                     "style",
                                                     "stylesheet",
                                                     "display",
                                                     "name",
                                                     "visual"};
    static constexpr std::string_view alone[] = {"reverse", "widgetcount", "testability",
                                                 "nograb",  "dograb",      "sync"};
    static constexpr std::string_view joined[] = {"style", "stylesheet", "qmljsdebugger", "session"};
    const auto among = [](const auto &names, std::string_view name) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    std::vector<std::string> left;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // The "--" is kept with all that follows, so that refuse_left_over still sees that those
        // arguments came after it and does not call them options.
        if (arg == "--") {
            left.insert(left.end(), args.begin() + std::ptrdiff_t(i), args.end());
            break;
        }
        std::string_view name(arg);
        // "-reverse" and "--reverse" both become "reverse". A lone "-" or an argument without a
        // dash gets an empty name, which the tests below pass over, so it is kept.
        if (name.size() > 1 && name[0] == '-')
            name.remove_prefix(name.size() > 2 && name[1] == '-' ? 2 : 1);
        else
            name = {};
        const std::size_t equals = name.find('=');
        if (!name.empty() && equals != std::string_view::npos && among(joined, name.substr(0, equals)))
            continue;
        if (!name.empty() && among(alone, name))
            continue;
        // An option that expects a value but comes last is kept, and so ends up refused as
        // unknown.
        if (!name.empty() && among(withValue, name) && i + 1 < args.size()) {
            ++i;
            continue;
        }
        left.push_back(arg);
    }
    return left;
}

std::optional<Reply> refuse_left_over(const std::vector<std::string> &args, const About &about) {
    if (args.empty() || (args.size() == 1 && args[0] == "--"))
        return std::nullopt;
    // Only the first argument is named in the refusal. args[1] exists here because a lone "--" has
    // returned above. "-x" is an unknown option, while "-" and the "-x" of "-- -x" are unexpected
    // arguments.
    const bool afterDashes = args[0] == "--";
    const std::string &first = afterDashes ? args[1] : args[0];
    const std::string what =
        !afterDashes && first.size() > 1 && first[0] == '-' ? "unknown option" : "unexpected argument";
    return Reply{2, "",
                 about.name + ": " + what + ": " + first + "\n" + usage_line(about) + "Try \"" + about.name +
                     " --help\" for more.\n"};
}

int application_main(int &argc, char **argv, const About &about, const std::function<int()> &body) {
    const auto answered = [](const Reply &reply) {
        write(stdout, reply.out);
        write(stderr, reply.err);
        return reply.exitCode;
    };
    // Reads argc and argv afresh at each call: QApplication removes the options it takes from
    // both, so the call after its construction sees only what Qt left.
    const auto args = [&] { return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc); };
    if (const auto reply = answer_before_start(args(), about))
        return answered(*reply);
    // The program's own arguments are judged before Qt needs the display; what Qt then leaves is
    // judged again below (an option of another platform than the one started).
    if (const auto reply = refuse_left_over(without_qt_options(args()), about))
        return answered(*reply);
    // Comes after the early answers, so the returns above have no font set-up to wait for.
    start_font_setup();
    QApplication app(argc, argv);
    // Waits for the font set-up however the start ends, before the application goes: taking the
    // application down while fontconfig is still being set up would race with it (fontconfig's
    // objects were seen to leak when a start was refused at once).
    const struct FontSetup {
        // Locals are destroyed in reverse order, so this must stay declared after app to run
        // before app goes, on the refusal below as well as after body.
        ~FontSetup() { finish_font_setup(); }
    } fontSetup;
    if (const auto reply = refuse_left_over(args(), about))
        return answered(*reply);
    return body();
}

} // namespace forms
