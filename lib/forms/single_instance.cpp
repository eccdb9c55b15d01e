#include "forms/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "forms/dialogs.h"
#include "forms/window.h"

namespace forms {

namespace {

using Clock = std::chrono::steady_clock;

// The program's name in file and socket names: its title in lower case, letters and digits only.
QString program_name(const QString &title) {
    QString name;
    for (const QChar c : title.toLower())
        name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : QChar('-');
    return name.isEmpty() ? QStringLiteral("program") : name;
}

QString current_folder() {
    const QString canonical = QDir::current().canonicalPath();
    return canonical.isEmpty() ? QDir::currentPath() : canonical;
}

// The folder's socket. It lives in a folder that only the user may enter: the user's runtime folder
// ($XDG_RUNTIME_DIR/ninefold), or without a sound one a folder of the user's own in the temporary
// folder (${TMPDIR:-/tmp}/ninefold-<uid>), so another user can neither take its name nor be asked.
// Where neither can be had, it is a name in Linux's abstract namespace, which anyone may take: there
// each side's peer must prove to be the same user (both sides check that always).
// The folder's path goes in as a hash, so that any path fits.
struct Address {
    sockaddr_un addr{};
    socklen_t size = 0;
    QByteArray path;     // the socket's file; empty for an abstract name
    QByteArray inFolder; // the folder that holds the file
};

// A folder that is the user's alone: a real folder (not a link), owned by the user, closed to others.
bool users_own_folder(const QByteArray &path) {
    struct stat st {};
    return !path.isEmpty() && path.startsWith('/') && ::lstat(path.constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Makes `path` (mode 0700) when it is not there; true when it is then the user's own folder.
bool own_folder(const QByteArray &path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return users_own_folder(path);
}

QByteArray sockets_folder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (users_own_folder(runtime) && own_folder(runtime + "/ninefold"))
        return runtime + "/ninefold";
    QByteArray temp = qgetenv("TMPDIR");
    if (!temp.startsWith('/'))
        temp = "/tmp";
    const QByteArray fallback = temp + "/ninefold-" + QByteArray::number(::geteuid());
    return own_folder(fallback) ? fallback : QByteArray();
}

Address address_for(const QString &program, const QString &folder) {
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    Address a;
    a.addr.sun_family = AF_UNIX;
    const QByteArray in = sockets_folder();
    const QByteArray path = in + '/' + program.toUtf8() + '-' + hash;
    if (!in.isEmpty() && std::size_t(path.size()) < sizeof a.addr.sun_path) {
        a.path = path;
        a.inFolder = in;
        std::memcpy(a.addr.sun_path, path.constData(), std::size_t(path.size()));
        a.size = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()) + 1);
        return a;
    }
    const QByteArray name =
        "ninefold/" + QByteArray::number(::getuid()) + '/' + program.toUtf8() + '/' + hash;
    const std::size_t n = std::min<std::size_t>(std::size_t(name.size()), sizeof a.addr.sun_path - 1);
    std::memcpy(a.addr.sun_path + 1, name.constData(), n); // sun_path[0] stays 0: the abstract namespace
    a.size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return a;
}

int new_socket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// The process at the other end of `fd` runs as this user.
bool peer_is_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// A connection to the copy that listens at `a`, when one of this user's own does; -1 otherwise.
int connect_to_own(const Address &a) {
    const int fd = new_socket();
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&a.addr), a.size) == 0 && peer_is_user(fd))
        return fd;
    ::close(fd);
    return -1;
}

// Listens at `a`. A socket file there that nobody of this user's own listens on (left by a copy that
// was killed, or put there by someone else) is replaced; the folder is locked meanwhile, so that two
// copies starting at once do not both replace it. `heldByOwn` is set when a copy of the user's own
// listens there already.
int listen_at(const Address &a, bool &heldByOwn, int &error) {
    heldByOwn = false;
    int folderFd = -1;
    if (!a.path.isEmpty()) {
        folderFd = ::open(a.inFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0)
            while (::flock(folderFd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    int fd = -1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        fd = new_socket();
        if (fd < 0) {
            error = errno;
            break;
        }
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&a.addr), a.size) == 0 && ::listen(fd, 16) == 0)
            break;
        error = errno;
        ::close(fd);
        fd = -1;
        if (error != EADDRINUSE)
            break;
        if (const int own = connect_to_own(a); own >= 0) {
            ::close(own);
            heldByOwn = true;
            break;
        }
        struct stat st {};
        if (a.path.isEmpty() || attempt > 0 || ::lstat(a.path.constData(), &st) != 0 ||
            !S_ISSOCK(st.st_mode) || ::unlink(a.path.constData()) != 0)
            break;
    }
    if (folderFd >= 0)
        ::close(folderFd); // and its lock
    return fd;
}

enum class Lock { Ours, Taken, Unavailable };

// Takes the lock file's flock. The descriptor is not inherited by programs this one starts (a browser
// for a download), so the lock ends with this process. The file is opened, never written.
Lock take_lock(const QString &name, int &fd, int &error) {
    const QByteArray path = QFile::encodeName(name);
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        error = errno;
        fd = ::open(path.constData(), O_RDONLY | flags); // one that is there locks as well read-only
        if (fd < 0 && errno != ENOENT)
            error = errno;
    } else if (fd < 0) {
        error = errno;
    }
    if (fd < 0)
        return Lock::Unavailable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = EINVAL;
        ::close(fd);
        fd = -1;
        return Lock::Unavailable;
    }
    int r;
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r == 0)
        return Lock::Ours;
    error = errno;
    ::close(fd);
    fd = -1;
    return error == EWOULDBLOCK ? Lock::Taken : Lock::Unavailable;
}

// The main window comes to the front (out of the task bar when minimized), and a box that is open over
// it comes first: the desktop may still refuse to hand over the focus.
void bring_forward(QWidget *window) {
    if (window && window->isVisible())
        show_in_front(window);
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void note(const QString &text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

struct SingleInstance::Impl {
    QString title, folder;
    Address address;
    int lockFd = -1, listenFd = -1;
    bool taken = false;
    std::unique_ptr<QSocketNotifier> notifier;
    QPointer<QWidget> window;

    // Answers every start waiting on the socket.
    void serve() {
        for (;;) {
            const int c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (c < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    notifier->setEnabled(false); // out of descriptors, say: no busy loop over it
                return;
            }
            if (peer_is_user(c)) { // another user's program is not answered
                bring_forward(window);
                static const char kAnswer[] = "forward\n";
                // The asking copy may be gone already: no SIGPIPE for that.
                (void)::send(c, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            ::close(c);
        }
    }
};

SingleInstance::SingleInstance(const QString &title) : d_(std::make_unique<Impl>()) {
    d_->title = title;
    d_->folder = current_folder();
    int lockError = 0;
    const Lock lock = take_lock(lock_file_name(title), d_->lockFd, lockError);
    if (lock == Lock::Taken) {
        d_->taken = true;
        return;
    }
    // The socket's name is free: the lock's holder, had there been one, would have it.
    d_->address = address_for(program_name(title), d_->folder);
    bool heldByOwn = false;
    int listenError = 0;
    d_->listenFd = listen_at(d_->address, heldByOwn, listenError);
    if (lock == Lock::Unavailable && heldByOwn) {
        d_->taken = true; // no lock here, but a copy of this user's own holds the folder's socket
        return;
    }
    if (lock == Lock::Unavailable)
        note(QStringLiteral(
                 "%1: the lock file %2 in %3 cannot be used (%4); only a second copy on this computer "
                 "is noticed.")
                 .arg(title, lock_file_name(title), d_->folder,
                      QString::fromLocal8Bit(std::strerror(lockError))));
    if (d_->listenFd < 0 && !heldByOwn)
        note(QStringLiteral(
                 "%1: the socket %2 cannot be used (%3); a second start in this folder cannot ask this "
                 "copy to come forward.")
                 .arg(title, socket_name(title, d_->folder),
                      QString::fromLocal8Bit(std::strerror(listenError))));
    if (d_->listenFd < 0)
        return;
    d_->notifier = std::make_unique<QSocketNotifier>(d_->listenFd, QSocketNotifier::Read);
    QObject::connect(d_->notifier.get(), &QSocketNotifier::activated, [d = d_.get()] { d->serve(); });
}

SingleInstance::~SingleInstance() {
    d_->notifier.reset();
    if (d_->listenFd >= 0) {
        // The file goes first: once the socket is closed, a new copy may already have put its own there.
        if (!d_->address.path.isEmpty())
            ::unlink(d_->address.path.constData());
        ::close(d_->listenFd);
    }
    if (d_->lockFd >= 0)
        ::close(d_->lockFd); // the file stays: removing it would let two copies lock two different files
}

bool SingleInstance::taken() const {
    return d_->taken;
}

void SingleInstance::set_window(QWidget *window) {
    d_->window = window;
}

QString SingleInstance::socket_name(const QString &title, const QString &folder) {
    const Address a = address_for(program_name(title), folder);
    if (!a.path.isEmpty())
        return QFile::decodeName(a.path);
    return QLatin1Char('@') +
           QString::fromUtf8(a.addr.sun_path + 1, int(a.size - offsetof(sockaddr_un, sun_path) - 1));
}

QString SingleInstance::lock_file_name(const QString &title) {
    return QLatin1Char('.') + program_name(title) + QStringLiteral(".lock");
}

bool SingleInstance::ask_to_come_forward(const QString &title, const QString &folder,
                                         std::chrono::milliseconds wait) {
    const Address a = address_for(program_name(title), folder);
    const auto deadline = Clock::now() + wait;
    // The running copy takes its lock a moment before it listens: a refused connection is tried again.
    // Only a copy of this user's own is asked: a socket held by anyone else counts as no answer.
    int fd = -1;
    while ((fd = connect_to_own(a)) < 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Waited for in the event loop, so that a copy in this same process can answer.
    bool answered = false;
    QEventLoop loop;
    QSocketNotifier readable(fd, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char buf[16];
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0)
            answered = true;
        if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            loop.quit();
    });
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    QTimer::singleShot(std::max(left, std::chrono::milliseconds(0)), &loop, &QEventLoop::quit);
    loop.exec();
    ::close(fd);
    return answered;
}

int SingleInstance::hand_over(std::chrono::milliseconds wait) {
    const bool answered = ask_to_come_forward(d_->title, d_->folder, wait);
    const QString text = QStringLiteral("%1 is already running in this folder.").arg(d_->title);
    note(QStringLiteral("%1 is already running in this folder (%2). %3")
             .arg(d_->title, d_->folder,
                  answered ? QStringLiteral("The running copy was asked to bring its window to the front.")
                           : QStringLiteral("The running copy did not answer.")));
    show_message(text);
    return kAlreadyRunningStatus;
}

} // namespace forms
