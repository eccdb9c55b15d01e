/*
 * Starts a private X server and window manager, runs programs on them and looks at their windows
 * from outside, as a user would. The Desktop constructor brings up Xvfb, connects to it, then
 * starts openbox and waits until that manages windows. Desktop::start fills a folder for a program
 * and launches it, and Program::main_window polls the window manager's list until that process has
 * a framed window. The resulting Window reads position, title and pixels over the Desktop's one
 * connection, while mouse and move actions go through xdotool. Failures are thrown as
 * std::runtime_error, often with the log of the process concerned.
 */
#include "desktop.h"

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "programs.h"

namespace fs = std::filesystem;
namespace nt = ninefold::testing;

namespace ninefold::testing::desktop {

namespace {

// xcb hands out replies allocated with malloc, which the caller must release with free, not
// delete. A null reply needs no care here, since unique_ptr calls no deleter for it.
struct FreeReply {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// Being noreturn, it can stand as the last statement of a function with a result, as in
// Desktop::start.
[[noreturn]] void fail(const std::string &what) {
    throw std::runtime_error(what);
}

const char *const kPackages =
    "the desktop tests need Xvfb, openbox and xdotool (Debian: xvfb openbox xdotool)";

// A property of 32-bit items (CARDINAL, WINDOW, ATOM); empty when the window has none.
std::vector<std::uint32_t> property32(const Desktop &d, xcb_window_t window, const char *name,
                                      xcb_atom_t type) {
    // The length 1024 counts 32-bit units, so at most 4096 bytes, or 1024 items, are read; the
    // rest of a longer property is dropped.
    xcb_connection_t *c = d.connection();
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, d.atom(name), type, 0, 1024), nullptr));
    // A window that has been destroyed gives a null reply, and a property that is not set gives
    // format 0. Both end as an empty list, so callers that poll can simply try again.
    if (!r || r->format != 32 || r->type != type)
        return {};
    const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
    // The value length is in bytes: 8 bytes make 2 items.
    return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

// The counterpart of property32 for 8-bit data. The value has no terminating zero, so its end
// comes from the length alone.
std::string property_text(const Desktop &d, xcb_window_t window, const char *name, xcb_atom_t type) {
    xcb_connection_t *c = d.connection();
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, d.atom(name), type, 0, 1024), nullptr));
    if (!r || r->format != 8 || r->type != type)
        return {};
    const auto *v = static_cast<const char *>(xcb_get_property_value(r.get()));
    return {v, v + xcb_get_property_value_length(r.get())};
}

// Viewable means that the window and its ancestors are mapped, so a mapped client inside a frame
// that is still unmapped does not count.
bool viewable(const Desktop &d, xcb_window_t window) {
    xcb_connection_t *c = d.connection();
    Reply<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The shipped files of a program, copied into its new folder (as ninefold-launch seeds it).
void seed(const std::string &program, const fs::path &folder) {
    // A folder that exists is left as it is, so a program started a second time in it finds the
    // files its earlier run left.
    if (fs::exists(folder))
        return;
    nt::seed_shipped_files(ninefold::testing::dist_folder(), program, folder);
}

} // namespace

// Relies on the default rounding mode, which takes halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
int round_even(double value) {
    return int(std::nearbyint(value));
}

// Reads one byte at a time, so nothing after the newline is taken from the descriptor. The timeout
// covers the whole line. Timeout, end of file and error all give an empty string, and a partly
// read line is discarded.
std::string read_line(int fd, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::string line;
    pollfd p{fd, POLLIN, 0};
    for (char ch = 0; ch != '\n';) {
        // Worked out anew for each byte, so a slow writer cannot stretch the wait. The cast drops
        // fractions, so less than 1 ms left counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0 || ::read(fd, &ch, 1) != 1)
            return {};
        if (ch != '\n')
            line += ch;
    }
    return line;
}

// ---- Desktop -----------------------------------------------------------------------------------

Desktop::Desktop(QSize screen) {
    // Close-on-exec keeps these two descriptors from leaking into started programs; a stray copy
    // of the write end would hide the end of file from read_line.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        fail("cannot make a pipe");
    try {
        // -displayfd: the server takes the first free display and writes its number to descriptor 3.
        server_ = std::make_unique<nt::Process>(nt::ProcessOptions{
            {"Xvfb", "-displayfd", "3", "-screen", "0",
             std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24", "-nolisten",
             "tcp", "-noreset"},
            nt::environment({}),
            {},
            {},
            home_.path() / "xvfb.log",
            {{fds[1], 3}}});
    } catch (const std::system_error &e) {
        ::close(fds[0]);
        ::close(fds[1]);
        fail(std::string(e.what()) + ": " + kPackages);
    }
    ::close(fds[1]);
    // The write end must be closed on this side by now: if Xvfb dies early, the read then meets
    // the end of file at once instead of waiting out the 10 seconds.
    const std::string number = read_line(fds[0], 10s);
    ::close(fds[0]);
    if (number.empty())
        fail("Xvfb gave no display: " + nt::read_file(home_.path() / "xvfb.log"));
    display_ = ":" + number;

    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, so success is asked of
    // xcb_connection_has_error and not of the pointer.
    connection_.reset(xcb_connect(display_.c_str(), &screenNumber));
    if (xcb_connection_has_error(connection_.get()))
        fail("cannot connect to Xvfb on " + display_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;

    try {
        // environment() passes on display_, so openbox can only be started once the server's
        // number has been read.
        windowManager_ = std::make_unique<nt::Process>(nt::ProcessOptions{
            {"openbox", "--sm-disable"}, environment(), home_.path(), {}, home_.path() / "openbox.log", {}});
    } catch (const std::system_error &e) {
        fail(std::string(e.what()) + ": " + kPackages);
    }
    // Openbox names its check window on the root before it handles the requests of other programs (a
    // window mapped meanwhile may never be managed): a window of the test's own, mapped until openbox
    // manages it, shows that it does.
    xcb_connection_t *c = connection_.get();
    const xcb_window_t mine = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, mine, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The map request is repeated for up to 20 s, each time followed by up to 250 ms of looking
    // for the window in the client list.
    const bool managed = eventually(20s, [&] {
        xcb_map_window(c, mine);
        xcb_flush(c);
        return eventually(250ms, [&] {
            const auto list = property32(*this, root_, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
            return std::find(list.begin(), list.end(), mine) != list.end();
        });
    });
    // Removed before the result is looked at, so the probe window goes in either case and does not
    // stay among the programs' windows.
    xcb_destroy_window(c, mine);
    xcb_flush(c);
    if (!managed)
        fail("openbox did not take the screen: " + nt::read_file(home_.path() / "openbox.log"));
}

Desktop::~Desktop() = default;

// The connection is closed before its server ends. Afterwards connection_ is null, so methods that
// ask the server, such as atom or stacking, must not be called any more.
void Desktop::stop_server() {
    connection_.reset();
    server_->stop();
}

// The 0 means that a name not yet known to the server is created, so a valid atom comes back even
// if no program has used it. Each call is a round trip to the server; a failed one gives
// XCB_ATOM_NONE.
xcb_atom_t Desktop::atom(const char *name) const {
    xcb_connection_t *c = connection_.get();
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The environment shared by openbox, xdotool and the programs. The runtime folder is made here
// with access for its owner only, as XDG_RUNTIME_DIR requires.
std::vector<std::string> Desktop::environment() const {
    const fs::path runtime = home_.path() / "runtime";
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    // The user folders all lie beneath home_, so settings of the person running the tests do not
    // alter the outcome.
    std::map<std::string, std::optional<std::string>> changes{
        {"DISPLAY", display_},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"QT_QPA_PLATFORM", std::nullopt},
        {"QT_SCALE_FACTOR", std::nullopt},
        {"NINEFOLD_QUIT_AFTER_FIRST_PAINT", std::nullopt},
        {"HOME", home_.path().string()},
        {"XDG_CONFIG_HOME", (home_.path() / "config").string()},
        {"XDG_DATA_HOME", (home_.path() / "data").string()},
        {"XDG_CACHE_HOME", (home_.path() / "cache").string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
        {"AT_SPI_BUS_ADDRESS", std::nullopt},
        {"QT_ACCESSIBILITY", std::nullopt},
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", std::nullopt},
        {"LC_ALL", "C.UTF-8"}};
    // Applied last, so an entry of extraEnvironment_ replaces a value set above.
    for (const auto &[name, value] : extraEnvironment_)
        changes[name] = value;
    return nt::environment(changes);
}

// The window manager lists the windows from bottom to top, so the last one is the topmost.
std::vector<xcb_window_t> Desktop::stacking() const {
    const auto list = property32(*this, root_, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    return {list.begin(), list.end()};
}

// The qualified name picks the free function; a plain viewable would find this method itself.
bool Desktop::viewable(xcb_window_t window) const {
    return desktop::viewable(*this, window);
}

// Gives 0 both when the property is absent and when the window manager has set it to no window.
xcb_window_t Desktop::active_window() const {
    const auto active = property32(*this, root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.size() == 1 ? active[0] : 0;
}

// Returns once xdotool has exited, so the commands in one call, with their sleeps, are over by
// then. A non-zero exit code becomes an exception.
void Desktop::xdotool(const std::vector<std::string> &args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    nt::RunResult r;
    try {
        r = nt::run(argv, environment());
    } catch (const std::system_error &e) {
        fail(std::string(e.what()) + ": " + kPackages);
    }
    if (r.exitCode != 0)
        fail("xdotool failed: " + r.err);
}

// The folder's creation reports through ec instead of throwing, so a caller that is building its
// own failure message, as settled does, still gets to throw it. A picture of the same name is
// overwritten.
std::string Desktop::keep(const QImage &image, const std::string &name) const {
    const fs::path folder = NINEFOLD_DESKTOP_SHOTS;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / (name + ".png");
    image.save(QString::fromStdString(file.string()));
    return file.string();
}

// ---- Program -----------------------------------------------------------------------------------

fs::path Desktop::folder(const std::string &program, const std::string &name) const {
    // Without a name the folder is called after the program; different names give one program
    // several separate folders.
    const fs::path where = home() / (name.empty() ? program : name);
    seed(program, where);
    return where;
}

Program Desktop::start(const std::string &program, const std::string &folderName) {
    for (const auto &p : ninefold::testing::programs())
        if (p.name == program)
            return Program(*this, program, p.path, folder(program, folderName));
    fail(program + " is not built");
}

Program::Program(Desktop &desktop, const std::string &name, const std::string &path, const fs::path &folder)
    : desktop_(desktop), name_(name), folder_(folder),
      log_(desktop.home() / (name + "-" + std::to_string(++desktop.started_))) {
    fs::create_directories(folder_);
    process_ = std::make_unique<nt::Process>(nt::ProcessOptions{
        {path}, desktop.environment(), folder_, log_.string() + ".out", log_.string() + ".err", {}});
}

std::string Program::output() const {
    return nt::read_file(log_.string() + ".out");
}

std::string Program::errors() const {
    return nt::read_file(log_.string() + ".err");
}

// Takes the first match in the client list, which is kept in the order of first mapping, so a box
// opened at start can be the window returned.
Window Program::main_window(std::chrono::milliseconds timeout) {
    xcb_window_t found = 0;
    const bool shown = eventually(timeout, [&] {
        // A wait of 0 ms only asks whether the process has ended. The exception leaves the polling
        // at once, so a crash is reported with the program's errors and not as a timeout.
        if (process_->wait(0ms))
            fail(name_ + " ended before it showed a window: " + errors());
        for (std::uint32_t w : property32(desktop_, desktop_.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            const auto pid = property32(desktop_, w, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            // The process id tells this program's windows from others on the same desktop. The
            // four frame extents show that the window manager has framed the window, which frame()
            // and drag_corner_by depend on.
            if (pid.size() == 1 && pid[0] == std::uint32_t(process_->pid()) && viewable(desktop_, w) &&
                property32(desktop_, w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4) {
                found = w;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        // What there is instead: the top-level windows and the window manager's list.
        std::string seen;
        xcb_connection_t *c = desktop_.connection();
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, desktop_.root()), nullptr));
        const auto managed = property32(desktop_, desktop_.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        seen += std::to_string(managed.size()) + " managed;";
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            // Looks two levels deep, because the window manager places a managed client inside its
            // own frame window, while an unmanaged window stays directly under the root.
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                Reply<xcb_query_tree_reply_t> sub(
                    xcb_query_tree_reply(c, xcb_query_tree(c, children[i]), nullptr));
                std::vector<xcb_window_t> ws{children[i]};
                if (sub)
                    ws.insert(ws.end(), xcb_query_tree_children(sub.get()),
                              xcb_query_tree_children(sub.get()) + xcb_query_tree_children_length(sub.get()));
                for (xcb_window_t w : ws) {
                    const auto pid = property32(desktop_, w, "_NET_WM_PID", XCB_ATOM_CARDINAL);
                    // Windows that name no process are left out. A part of the message may read
                    // "window pid 4711 unmapped extents 0;".
                    if (pid.size() == 1)
                        seen += " window pid " + std::to_string(pid[0]) +
                                (viewable(desktop_, w) ? " viewable" : " unmapped") + " extents " +
                                std::to_string(
                                    property32(desktop_, w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size()) +
                                ";";
                }
            }
        }
        fail(name_ + " (pid " + std::to_string(process_->pid()) + ") showed no framed window: " + seen + " " +
             errors());
    }
    return Window(desktop_, found);
}

// ---- Window ------------------------------------------------------------------------------------

QRect Window::client() const {
    // The geometry's own x and y are relative to the parent, which is the frame once the window is
    // managed. So only its size is used, and the place comes from translating the window's corner
    // (0, 0) to the root. The frame is not included.
    xcb_connection_t *c = desktop_->connection();
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, id_), nullptr));
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id_, desktop_->root(), 0, 0), nullptr));
    if (!g || !t)
        fail("the window is gone");
    return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

// QMargins takes left, top, right, bottom, hence the swapped indices: a property of 1, 1, 20, 5
// becomes left 1, top 20, right 1, bottom 5.
QMargins Window::frame() const {
    const auto v = property32(*desktop_, id_, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        fail("the window has no frame extents");
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // the property is left, right, top, bottom
}

// The UTF-8 name is preferred; the older WM_NAME is read only when that is absent or empty. With
// neither, the title is empty.
std::string Window::title() const {
    const std::string net = property_text(*desktop_, id_, "_NET_WM_NAME", desktop_->atom("UTF8_STRING"));
    return net.empty() ? property_text(*desktop_, id_, "WM_NAME", XCB_ATOM_STRING) : net;
}

// The property may list several types in order of preference; the dialog type at any place in it
// is enough, and a window without the property is no dialog.
bool Window::dialog() const {
    const auto types = property32(*desktop_, id_, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
    return std::find(types.begin(), types.end(), desktop_->atom("_NET_WM_WINDOW_TYPE_DIALOG")) != types.end();
}

// Takes the client area without the frame. The server refuses the request unless the window is
// viewable and its whole rectangle lies on the screen, so a window partly moved off it ends in the
// failure below.
QImage Window::grab() const {
    const QRect r = client();
    xcb_connection_t *c = desktop_->connection();
    Reply<xcb_get_image_reply_t> img(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id_, 0, 0, std::uint16_t(r.width()),
                                          std::uint16_t(r.height()), ~0u),
                            nullptr));
    if (!img)
        fail("the window's pixels could not be read");
    // Xvfb's 24-bit screen keeps 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
    if (img->depth != 24 || xcb_get_image_data_length(img.get()) != r.width() * r.height() * 4)
        fail("the window's pixels are not 24-bit colour");
    QImage out(r.width(), r.height(), QImage::Format_RGB32);
    const auto *data = xcb_get_image_data(img.get());
    // Copied row by row, because QImage owns its buffer and its rows are addressed through
    // scanLine.
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(out.scanLine(y), data + std::size_t(y) * std::size_t(r.width()) * 4,
                    std::size_t(r.width()) * 4);
    return out;
}

// Waits until three comparisons in a row are calm, each with the picture taken 100 ms before, so
// it takes at least 300 ms. On timeout the last picture is kept for the failure message.
QImage Window::settled(std::chrono::milliseconds timeout) const {
    QImage last = grab();
    int calm = 0;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (calm < 3) {
        if (std::chrono::steady_clock::now() >= until)
            fail("the window kept changing; its last picture: " + desktop_->keep(last, "unsettled"));
        std::this_thread::sleep_for(100ms);
        const QImage now = grab();
        // A changed size counts as far more than 64 changed pixels. That also skips the loop
        // below, which would otherwise read past the rows of the smaller picture.
        int changed = now.size() == last.size() ? 0 : 1 << 30;
        for (int y = 0; changed <= 64 && y < now.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(now.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(last.constScanLine(y));
            // The mask leaves out the top byte, which holds no colour in RGB32 and could differ
            // between equal pixels.
            for (int x = 0; x < now.width(); ++x)
                changed += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
        }
        // Up to 64 changed pixels still pass: a caret of 2 by 16 is 32 pixels and stays calm,
        // while 65 changes start the count again.
        calm = changed <= 64 ? calm + 1 : 0; // a caret blinks in the focused field
        last = now;
    }
    return last;
}

// Needs a decorated window, since frame() fails without extents. With the client at (100, 50), 400
// by 300 in size, and a bottom edge of 5, the pointer is pressed at (495, 353).
void Window::drag_corner_by(int dx, int dy) const {
    const QRect c = client();
    const QMargins f = frame();
    // Inside the grip at the right end of the frame's bottom edge.
    const int x = c.x() + c.width() - 5, y = c.y() + c.height() + f.bottom() - 2;
    auto s = [](int v) { return std::to_string(v); };
    // Both moves are measured from the starting point, so the total is dx and not a tenth more:
    // for dx = 200 the pointer is first at x + 20, then at x + 200. The sleeps give the window
    // manager time to take up the press and the motion before the button is released.
    desktop_->xdotool({"mousemove", s(x),      s(y),        "sleep",     "0.1",          "mousedown",
                       "1",         "sleep",   "0.1",       "mousemove", s(x + dx / 10), s(y + dy / 10),
                       "sleep",     "0.1",     "mousemove", s(x + dx),   s(y + dy),      "sleep",
                       "0.2",       "mouseup", "1"});
}

// xdotool is not told to wait for the move to take effect, so a caller that needs the new place
// has to poll client() for it.
void Window::move_to(QPoint place) const {
    desktop_->xdotool(
        {"windowmove", std::to_string(id_), std::to_string(place.x()), std::to_string(place.y())});
}

void Window::undecorate() const {
    // The Motif hints: flags (decorations given), functions, decorations (none), input mode, status.
    const xcb_atom_t hints = desktop_->atom("_MOTIF_WM_HINTS");
    const std::uint32_t none[5] = {2, 0, 0, 0, 0};
    // The hints atom serves both as the property's name and as its type. The flush only sends the
    // change; the window manager removes the frame some time later, so a caller must wait before
    // relying on it.
    xcb_change_property(desktop_->connection(), XCB_PROP_MODE_REPLACE, id_, hints, hints, 32, 5, none);
    xcb_flush(desktop_->connection());
}

} // namespace ninefold::testing::desktop
