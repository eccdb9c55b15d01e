#pragma once
// What a screen reader reads of the programs on a Desktop: a D-Bus session bus of the desktop's own, the
// accessibility bus that AT-SPI's launcher starts for it, and the screen-reader flag raised on it as a
// reader raises it at its start (Qt's bridge serves the accessibility tree only while it is up). The
// programs started on the desktop from then on find that session bus; the tree of each is read as a
// reader reads it, over the accessibility bus through the AT-SPI registry.
#include <QDBusConnection>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "desktop.h"

namespace ninefold::testing::desktop {

// One object of the accessibility tree (org.a11y.atspi.Accessible), by its bus name and path.
class Accessible {
  public:
    Accessible(QDBusConnection bus, QString service, QString path)
        : bus_(std::move(bus)), service_(std::move(service)), path_(std::move(path)) {}

    const QString &service() const { return service_; }
    // The role as AT-SPI names it ("frame", "text", "table", "cell", "column header", ...).
    std::string role() const;
    std::string name() const;
    std::vector<Accessible> children() const;
    // Its states (org.a11y.atspi.Accessible.GetState), by AT-SPI's numbers.
    enum State { Focusable = 11, Focused = 12, Showing = 25 };
    bool has(State state) const;
    // Its actions' names (org.a11y.atspi.Action), and running one by its name (any letter case).
    std::vector<std::string> actions() const;
    void do_action(const std::string &name) const;
    // As a table (org.a11y.atspi.Table): its size and the cell at a row and column.
    int rows() const;
    int columns() const;
    Accessible cell(int row, int column) const;
    // The header of a column (Table.GetColumnHeader), none where the table gives a null reference.
    std::optional<Accessible> column_header(int column) const;
    // The interfaces it offers ("org.a11y.atspi.Text", ...).
    std::vector<std::string> interfaces() const;
    // As a text (org.a11y.atspi.Text): its length, its characters from start up to end (-1: the
    // end); as an editable text, text inserted at a position.
    int character_count() const;
    std::string text(int start = 0, int end = -1) const;
    void insert_text(int position, const std::string &text) const;
    // "role \"name\"" of this object and, indented, of those under it (not into a table's cells),
    // for a failure to show what was there.
    std::string outline(int depth = 0) const;
    // The first object at or under this one (not into a table's cells) that passes `test`.
    template <class F> std::optional<Accessible> find(F test) const {
        if (test(*this))
            return *this;
        if (role() == "table")
            return std::nullopt;
        for (const Accessible &child : children())
            if (auto found = child.find(test))
                return found;
        return std::nullopt;
    }

  private:
    QDBusConnection bus_;
    QString service_, path_;
};

class ScreenReader {
  public:
    // No bus could be started here (its programs are missing, or it fails to start).
    struct Unavailable : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Starts the session bus with the desktop's environment, gets the accessibility bus from it and
    // raises the screen-reader flag; the desktop's programs started from now on use that bus.
    explicit ScreenReader(Desktop &desktop);
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // The application object of the program with this process id, once it has joined the registry,
    // waiting for that at most `timeout`.
    Accessible application(pid_t pid, std::chrono::milliseconds timeout = 15s) const;

  private:
    std::unique_ptr<ninefold::testing::Process> sessionBus_;
    QString sessionName_, a11yName_; // the two connections' names in Qt D-Bus
};

} // namespace ninefold::testing::desktop
