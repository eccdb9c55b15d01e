/*
 * Reads the accessibility tree that the desktop's programs publish over D-Bus, as a screen reader
 * does, and acts on it. The ScreenReader constructor works in a fixed order: a session bus of the
 * desktop's own, the accessibility bus reached through it, the raised screen-reader flag, and last
 * the bus address for programs started afterwards. application() then finds a program's root
 * object by its process id, and from that Accessible the children, cells and column headers are
 * reached. The Accessible methods work from a connection, a bus name and a path and keep no
 * answers, so reading again asks the program again. A failed call throws std::runtime_error; a bus
 * that cannot be started or reached throws Unavailable.
 */
#include "screen_reader.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <atomic>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace nt = ninefold::testing;

namespace ninefold::testing::desktop {

namespace {

const char *const kPackages =
    "the screen-reader tests need D-Bus and AT-SPI (Debian: dbus-daemon at-spi2-core)";
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// Sends one method call and blocks for its reply, at most 10 seconds. A reply without arguments
// counts as a failure too, which is why the callers may take arguments().at(0) unchecked. A method
// that returns nothing, such as Properties.Set, must therefore not go through here.
QDBusMessage call(const QDBusConnection &bus, const QString &service, const QString &path,
                  const QString &interface, const QString &method, const QList<QVariant> &args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    const QDBusMessage r = bus.call(m, QDBus::Block, 10000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
        throw std::runtime_error((interface + "." + method + " on " + service + path + ": " + r.errorName() +
                                  " " + r.errorMessage())
                                     .toStdString());
    return r;
}

// Properties.Get wraps its answer in a D-Bus variant, so the value is unwrapped twice: first out
// of the reply's argument, then out of the QDBusVariant. The caller converts what is left to the
// type it expects.
QVariant property(const QDBusConnection &bus, const QString &service, const QString &path,
                  const QString &interface, const QString &name) {
    const QDBusMessage r = call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("Get"), {interface, name});
    return r.arguments().at(0).value<QDBusVariant>().variant();
}

// An object reference, (so): its bus name and path.
Accessible reference(const QDBusConnection &bus, const QDBusArgument &arg) {
    // The two fields must be read in the order of the signature and between beginStructure and
    // endStructure, or the demarshalling goes wrong.
    QString service;
    QDBusObjectPath path;
    arg.beginStructure();
    arg >> service >> path;
    arg.endStructure();
    return Accessible(bus, service, path.path());
}

// Reads an array of object references, a(so), into plain pairs. The result owns its strings, so it
// outlives the reply it was read from; an empty array gives an empty list.
std::vector<std::pair<QString, QString>> references(const QVariant &value) {
    std::vector<std::pair<QString, QString>> out;
    const QDBusArgument arg = value.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString service;
        QDBusObjectPath path;
        arg.beginStructure();
        arg >> service >> path;
        arg.endStructure();
        out.emplace_back(service, path.path());
    }
    arg.endArray();
    return out;
}

// Qt keeps connections by name for the whole process, and connecting under a name in use gives the
// existing connection back. The shared counter keeps the names apart, for instance
// "desktop-session-1" and "desktop-a11y-2" for the first reader and "desktop-session-3" for the
// next, so several readers can live in one process.
QString connection_name(const char *what) {
    static std::atomic<int> count{0};
    return QStringLiteral("desktop-%1-%2").arg(what).arg(++count);
}

} // namespace

// ---- Accessible --------------------------------------------------------------------------------

std::string Accessible::role() const {
    return call(bus_, service_, path_, kAccessible, QStringLiteral("GetRoleName"))
        .arguments()
        .at(0)
        .toString()
        .toStdString();
}

std::string Accessible::name() const {
    return property(bus_, service_, path_, kAccessible, QStringLiteral("Name")).toString().toStdString();
}

std::vector<Accessible> Accessible::children() const {
    std::vector<Accessible> out;
    for (const auto &[service, path] : references(
             call(bus_, service_, path_, kAccessible, QStringLiteral("GetChildren")).arguments().at(0)))
        out.emplace_back(bus_, service, path);
    return out;
}

// The state set comes as an array of 32-bit words, the lowest states in the first word.
bool Accessible::has(State state) const {
    const QDBusMessage r = call(bus_, service_, path_, kAccessible, QStringLiteral("GetState"));
    const QDBusArgument arg = r.arguments().at(0).value<QDBusArgument>();
    std::vector<quint32> words;
    arg.beginArray();
    while (!arg.atEnd()) {
        quint32 word = 0;
        arg >> word;
        words.push_back(word);
    }
    arg.endArray();
    const auto bit = std::size_t(state);
    // State 37, for example, is bit 5 of word 1 (37 / 32 = 1, 37 % 32 = 5). The size check comes
    // first, so a state beyond the words sent reads as not set.
    return bit / 32 < words.size() && (words[bit / 32] >> (bit % 32) & 1u) != 0;
}

// Asks for the count, then for the names one by one. The order matters: a name's place in the list
// is the index that do_action() passes to DoAction.
std::vector<std::string> Accessible::actions() const {
    const QString action = QStringLiteral("org.a11y.atspi.Action");
    const int count = property(bus_, service_, path_, action, QStringLiteral("NActions")).toInt();
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(call(bus_, service_, path_, action, QStringLiteral("GetName"), {i})
                          .arguments()
                          .at(0)
                          .toString()
                          .toStdString());
    return out;
}

// Looks the name up afresh at each call, without regard to case, and does the first action that
// matches.
void Accessible::do_action(const std::string &name) const {
    const std::vector<std::string> names = actions();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (QString::fromStdString(names[i]).compare(QString::fromStdString(name), Qt::CaseInsensitive) ==
            0) {
            call(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"),
                 {int(i)});
            return;
        }
    // The parameter hides the method name(), hence this->name() for the object's own name.
    throw std::runtime_error("no action \"" + name + "\" on " + role() + " \"" + this->name() + "\"");
}

int Accessible::rows() const {
    return property(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("NRows"))
        .toInt();
}

int Accessible::columns() const {
    return property(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Table"), QStringLiteral("NColumns"))
        .toInt();
}

Accessible Accessible::cell(int row, int column) const {
    const QDBusMessage r = call(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Table"),
                                QStringLiteral("GetAccessibleAt"), {row, column});
    return reference(bus_, r.arguments().at(0).value<QDBusArgument>());
}

std::optional<Accessible> Accessible::column_header(int column) const {
    const QDBusMessage r = call(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Table"),
                                QStringLiteral("GetColumnHeader"), {column});
    Accessible header = reference(bus_, r.arguments().at(0).value<QDBusArgument>());
    // AT-SPI answers with a reference to its null object where there is none, not with an error,
    // so a column without a header has to be told by the path.
    if (header.path_.isEmpty() || header.path_ == QLatin1String("/org/a11y/atspi/null"))
        return std::nullopt;
    return header;
}

std::vector<std::string> Accessible::interfaces() const {
    std::vector<std::string> out;
    for (const QString &i : call(bus_, service_, path_, kAccessible, QStringLiteral("GetInterfaces"))
                                .arguments()
                                .at(0)
                                .toStringList())
        out.push_back(i.toStdString());
    return out;
}

int Accessible::character_count() const {
    return property(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Text"),
                    QStringLiteral("CharacterCount"))
        .toInt();
}

std::string Accessible::text(int start, int end) const {
    return call(bus_, service_, path_, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"),
                {start, end})
        .arguments()
        .at(0)
        .toString()
        .toStdString();
}

void Accessible::insert_text(int position, const std::string &text) const {
    const QString t = QString::fromStdString(text);
    // InsertText wants the text's length besides the text. It is counted on the QString, in UTF-16
    // units and not in the bytes of the std::string: "é" counts 1, though it takes 2 bytes in
    // UTF-8.
    call(bus_, service_, path_, QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("InsertText"),
         {position, t, int(t.size())});
}

// One line for the object, indented two spaces per level (depth 2 gives 4 spaces), then its
// children's outlines below it. Tables are not descended into, which leaves their cells out, and
// objects at depth 12 are printed without their children, so the recursion ends. Role and name are
// asked over the bus for each line.
std::string Accessible::outline(int depth) const {
    std::string out = std::string(std::size_t(depth) * 2, ' ') + role() + " \"" + name() + "\"\n";
    if (role() != "table" && depth < 12)
        for (const Accessible &child : children())
            out += child.outline(depth + 1);
    return out;
}

// ---- ScreenReader ------------------------------------------------------------------------------

ScreenReader::ScreenReader(Desktop &desktop) {
    // The pipe carries the bus's address back. Both ends are close-on-exec, so a child gets only
    // what is handed to it: the bus has the write end as its descriptor 3.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw Unavailable("cannot make a pipe");
    const std::filesystem::path log = desktop.home() / "session-bus.log";
    try {
        // --print-address: the bus writes the address it listens on to descriptor 3.
        sessionBus_ = std::make_unique<nt::Process>(
            nt::ProcessOptions{{"dbus-daemon", "--session", "--nofork", "--print-address=3",
                                "--address=unix:path=" + (desktop.home() / "session-bus").string()},
                               desktop.environment(),
                               desktop.home(),
                               {},
                               log,
                               {{fds[1], 3}}});
    } catch (const std::system_error &e) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw Unavailable(std::string(e.what()) + ": " + kPackages);
    }
    ::close(fds[1]);
    // This process's own write end is closed by now, so the pipe can reach end of file if the bus
    // exits without writing. The wait also tells that the bus is listening before anything
    // connects to it.
    const std::string address = read_line(fds[0], 10s);
    ::close(fds[0]);
    if (address.empty())
        throw Unavailable("the session bus gave no address: " + nt::read_file(log) + " (" + kPackages + ")");

    sessionName_ = connection_name("session");
    const QDBusConnection session =
        QDBusConnection::connectToBus(QString::fromStdString(address), sessionName_);
    if (!session.isConnected())
        throw Unavailable("cannot connect to the session bus at " + address + ": " +
                          session.lastError().message().toStdString());
    // The accessibility bus: asking for its address starts AT-SPI's launcher, which starts the bus.
    const QString a11yBus = QStringLiteral("org.a11y.Bus"), a11yPath = QStringLiteral("/org/a11y/bus");
    QString a11yAddress;
    try {
        a11yAddress = call(session, a11yBus, a11yPath, a11yBus, QStringLiteral("GetAddress"))
                          .arguments()
                          .at(0)
                          .toString();
    } catch (const std::runtime_error &e) {
        throw Unavailable(std::string("the accessibility bus did not start: ") + e.what() + " (" + kPackages +
                          ")");
    }
    a11yName_ = connection_name("a11y");
    const QDBusConnection a11y = QDBusConnection::connectToBus(a11yAddress, a11yName_);
    if (!a11y.isConnected())
        throw Unavailable("cannot connect to the accessibility bus at " + a11yAddress.toStdString() + ": " +
                          a11y.lastError().message().toStdString());
    // A screen reader says it runs: Qt's bridge then serves the programs' trees.
    QDBusMessage set = QDBusMessage::createMethodCall(
        a11yBus, a11yPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Sent directly and not through call(), because a successful Set has an empty reply, which
    // call() would take for a failure. Only the reply's type is checked here.
    set.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"),
                      QVariant::fromValue(QDBusVariant(true))});
    const QDBusMessage r = session.call(set, QDBus::Block, 10000);
    if (r.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error("the screen-reader flag could not be raised: " +
                                 r.errorMessage().toStdString());
    // Programs get the variable when they start, so a ScreenReader must be made before the
    // programs it is to read; one started earlier does not learn of this bus.
    desktop.set_environment("DBUS_SESSION_BUS_ADDRESS", address);
}

ScreenReader::~ScreenReader() {
    // Qt's registry holds the connections by name until they are dropped by name. An empty name
    // means that none was opened under it.
    if (!a11yName_.isEmpty())
        QDBusConnection::disconnectFromBus(a11yName_);
    if (!sessionName_.isEmpty())
        QDBusConnection::disconnectFromBus(sessionName_);
    // The session bus's process group holds what it started (the launcher, the accessibility bus
    // and the registry): it ends with it.
}

Accessible ScreenReader::application(pid_t pid, std::chrono::milliseconds timeout) const {
    // Gives the connection the constructor opened under this name; it opens no new one.
    const QDBusConnection a11y = QDBusConnection(a11yName_);
    const Accessible registry(a11y, QStringLiteral("org.a11y.atspi.Registry"),
                              QStringLiteral("/org/a11y/atspi/accessible/root"));
    std::optional<Accessible> found;
    std::string seen;
    // The registry is asked again until the program has joined, since that happens some time after
    // its start. The result is taken from `found`, so the return value is not needed. The timeout
    // is checked between rounds only: one round runs even with a timeout of 0, and a slow call can
    // carry the last round past the limit.
    eventually(timeout, [&] {
        // Cleared for each round, so the failure message lists what the last round saw and not
        // every round's repeats.
        seen.clear();
        try {
            for (const Accessible &app : registry.children()) {
                const QString service = app.service();
                const auto owner = a11y.interface()->servicePid(service);
                seen += service.toStdString() + " (pid " + std::to_string(owner.value()) + ") ";
                // The bus itself tells which process owns a connection, so the match does not rest
                // on application names, which two copies of a program share. The owner can be gone
                // by the time it is asked for; the reply is then invalid and the entry is passed
                // over.
                if (owner.isValid() && pid_t(owner.value()) == pid) {
                    found = app;
                    return true;
                }
            }
        } catch (const std::runtime_error &e) { // an application that ended meanwhile
            // The error ends this round only: it is noted for the message and the next round reads
            // the registry anew.
            seen += e.what();
        }
        return false;
    });
    if (!found)
        throw std::runtime_error("the program (pid " + std::to_string(pid) +
                                 ") did not join the accessibility registry; there: " + seen);
    return *found;
}

} // namespace ninefold::testing::desktop
