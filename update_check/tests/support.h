#pragma once
// What the version-check tests share: a local HTTP server, raw sockets for refused and silent peers,
// scoped environment variables, temporary folders, a window test's own config home with the update
// site it asks, and a fixture with its own config home.
#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/files.h"

namespace update_check::testing {

namespace fs = std::filesystem;

// A cpp-httplib server on 127.0.0.1 and an ephemeral port, counting requests and their paths.
class TestServer {
  public:
    TestServer() {
        server_.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
            std::lock_guard lock(mutex_);
            paths_.push_back(req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Connections made before the accept loop starts wait in the listen backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing until the loop runs, so wait for it before a test can end.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        server_.stop();
        thread_.join();
    }
    httplib::Server &server() { return server_; }
    std::string site() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    // Serves body with status 200 at path.
    void serve(const std::string &path, const std::string &body) {
        server_.Get(path, [body](const httplib::Request &, httplib::Response &res) {
            res.set_content(body, "text/plain");
        });
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> paths_;
};

// A TCP socket on 127.0.0.1 bound to an ephemeral port; listening or not.
class RawSocket {
  public:
    explicit RawSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (listening)
            ::listen(fd_, 4);
    }
    ~RawSocket() { ::close(fd_); }
    std::string site() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char *name, std::optional<std::string> value) : name_(name) {
        if (const char *old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char *name_;
    std::optional<std::string> old_;
};

using ninefold::testing::TempDir;

// For a window test: its own config home (never the user's) for the life of the object, no proxy for
// 127.0.0.1, and the update site the version check asks, written by set_site ("" makes no request).
class ConfigHome {
  public:
    explicit ConfigHome(const fs::path &home)
        : home_(home), xdg_("XDG_CONFIG_HOME", home.string()), noProxy_("no_proxy", "127.0.0.1") {}
    void set_site(const std::string &site) const {
        fs::create_directories(home_ / "ninefold");
        ninefold::testing::write_file(home_ / "ninefold" / "update-site", site + "\n");
    }

  private:
    fs::path home_;
    ScopedEnv xdg_, noProxy_;
};

// Every test runs with its own config home (never the user's) and without a proxy for 127.0.0.1.
class SiteFixture : public ::testing::Test {
  protected:
    TempDir config;
    ScopedEnv xdg{"XDG_CONFIG_HOME", config.path().string()};
    ScopedEnv noProxy{"no_proxy", "127.0.0.1"};
    ScopedEnv noProxyUpper{"NO_PROXY", "127.0.0.1"};

    void write_site_file(const std::string &content) {
        fs::create_directories(config.path() / "ninefold");
        ninefold::testing::write_file(config.path() / "ninefold" / "update-site", content);
    }
};

} // namespace update_check::testing
