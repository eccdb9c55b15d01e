#pragma once
// Local sockets held by another user, for the tests of what a program lets in: a child process binds
// each name (as the test's own user, so that it may put a file in the test's own folders) and then
// listens as the user `uid` (the tests run as root), answering every connection with "forward\n".
// A name that starts with "@" is one in the abstract namespace. Header only, with no test framework
// in it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ninefold::testing {

class ForeignSockets {
  public:
    ForeignSockets(const std::vector<std::string> &names, uid_t uid = 65534) {
        int ready[2], calls[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(calls, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        calls_ = calls[0];
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
        if (pid_ == 0) // only system calls from here: the test's threads are not in the child
            serve(names, uid, ready[1], calls[1]);
        ::close(ready[1]);
        ::close(calls[1]);
        char status = 0;
        const bool ok = ::read(ready[0], &status, 1) == 1 && status == 'y';
        ::close(ready[0]);
        if (!ok) {
            stop();
            throw std::runtime_error("the other user's sockets could not be set up");
        }
    }
    ~ForeignSockets() { stop(); }
    ForeignSockets(const ForeignSockets &) = delete;
    ForeignSockets &operator=(const ForeignSockets &) = delete;

    // How many connections the other user's sockets have had so far. A program's connection can wait in
    // a socket's queue a while before the other user's process takes it and tells of it: the count is
    // read until it has stayed the same for a moment.
    int connections() {
        const auto quiet = std::chrono::milliseconds(300);
        auto last = std::chrono::steady_clock::now();
        for (const auto until = last + std::chrono::seconds(5); std::chrono::steady_clock::now() < until;) {
            char buf[256];
            bool more = false;
            for (ssize_t n; (n = ::read(calls_, buf, sizeof buf)) > 0;)
                count_ += int(n), more = true;
            const auto now = std::chrono::steady_clock::now();
            if (more)
                last = now;
            else if (now - last >= quiet || pid_ <= 0)
                break;
            pollfd p{calls_, POLLIN, 0};
            (void)::poll(&p, 1, 20);
        }
        return count_;
    }

  private:
    [[noreturn]] static void serve(const std::vector<std::string> &names, uid_t uid, int ready, int calls) {
        std::vector<pollfd> fds;
        for (const std::string &name : names) {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const std::size_t n = std::min(name.size(), sizeof a.sun_path - 1);
            std::memcpy(a.sun_path, name.data(), n);
            if (name[0] == '@')
                a.sun_path[0] = '\0';
            const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + n + (name[0] == '@' ? 0 : 1));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&a), size) != 0)
                ::_exit(1);
            fds.push_back({fd, POLLIN, 0});
        }
        // The credentials a connecting program sees are those of listen().
        if (::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(1);
        for (const pollfd &p : fds)
            if (::listen(p.fd, 16) != 0)
                ::_exit(1);
        if (::write(ready, "y", 1) != 1)
            ::_exit(1);
        for (;;) {
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            for (const pollfd &p : fds)
                if (p.revents & POLLIN) {
                    const int c = ::accept(p.fd, nullptr, nullptr);
                    if (c >= 0) {
                        (void)!::write(calls, "c", 1);
                        (void)!::send(c, "forward\n", 8, MSG_NOSIGNAL);
                        ::close(c);
                    }
                }
        }
    }
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        if (calls_ >= 0) {
            connections();
            ::close(calls_);
            calls_ = -1;
        }
    }

    pid_t pid_ = -1;
    int calls_ = -1, count_ = 0;
};

} // namespace ninefold::testing
