// The programs as a screen reader reads them on a desktop: over the accessibility bus (AT-SPI), from
// the programs started as a user starts them while a reader runs. Each test reads one window's tree
// as a reader walks it: the window by its role and caption, a field by the caption beside it, the
// score grid as a table of cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "desktop.h"
#include "screen_reader.h"
#include "testing/files.h"

namespace desktop = ninefold::testing::desktop;

namespace {

using namespace std::chrono_literals;
using desktop::Accessible;

class ScreenReading : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            reader.emplace(desk);
        } catch (const desktop::ScreenReader::Unavailable &e) {
            GTEST_SKIP() << "no accessibility bus here: " << e.what();
        }
    }

    // The program's window on the screen, as the reader finds it under the program's application
    // object: a frame by the caption the window shows, once its tree passes `ready`.
    Accessible frame(desktop::Program &program, const std::function<bool(const Accessible &)> &ready) {
        const desktop::Window shown = program.main_window();
        const std::string caption = shown.title();
        const Accessible app = reader->application(program.pid());
        std::optional<Accessible> found;
        std::string error;
        desktop::eventually(15s, [&] {
            try {
                for (const Accessible &child : app.children())
                    if (child.role() == "frame" && child.name() == caption && ready(child)) {
                        found = child;
                        return true;
                    }
            } catch (const std::runtime_error &e) { // an object that went while the window was made
                error = e.what();
            }
            return false;
        });
        if (!found)
            throw std::runtime_error("no frame \"" + caption + "\" that is ready (" + error +
                                     "); the reader reads:\n" + app.outline());
        return *found;
    }

    desktop::Desktop desk;
    std::optional<desktop::ScreenReader> reader;
};

// Quillet's main window reads as a frame named by its caption, and its fields by the captions
// beside them.
TEST_F(ScreenReading, QuilletReadsAsAFrameWithItsFieldsNamedByTheirCaptions) {
    desktop::Program quillet = desk.start("quillet");
    const auto field = [](const std::string &name) {
        return
            [name](const Accessible &a) { return a.role() == "text" && (name.empty() || a.name() == name); };
    };
    const Accessible window =
        frame(quillet, [&](const Accessible &w) { return w.find(field("")).has_value(); });
    for (const char *name : {"Head:", "Tail:", "Probability", "Run cycles"})
        EXPECT_TRUE(window.find(field(name))) << "no field \"" << name << "\" in:\n" << window.outline();
}

// Oxbrind's score grid reads as a table: the currencies head its columns, the indicators its rows,
// and each cell reads as its text.
TEST_F(ScreenReading, OxbrindGridReadsAsATableOfCellsWithTheirText) {
    const auto folder = desk.folder("oxbrind");
    // "in" in the first indicator's row under EUR.
    const std::string data = ninefold::testing::read_file(folder / "data.oxb");
    std::ofstream(folder / "data.oxb", std::ios::binary) << "in" << data;
    desktop::Program oxbrind = desk.start("oxbrind");
    const auto table = [](const Accessible &a) { return a.role() == "table"; };
    const Accessible window = frame(oxbrind, [&](const Accessible &w) { return w.find(table).has_value(); });
    const Accessible grid = *window.find(table);
    EXPECT_EQ(grid.columns(), 11);
    EXPECT_EQ(grid.rows(), 12);
    struct Cell {
        int row, column;
        std::string role, name;
    };
    for (const Cell &c :
         {Cell{0, 2, "column header", "EUR"}, Cell{0, 10, "column header", "CNY"},
          Cell{1, 1, "row header", "Central banks"}, Cell{1, 2, "cell", "in"}, Cell{1, 3, "cell", ""}}) {
        const Accessible cell = grid.cell(c.row, c.column);
        EXPECT_EQ(cell.role(), c.role) << c.row << ", " << c.column;
        EXPECT_EQ(cell.name(), c.name) << c.row << ", " << c.column;
    }
}

// The score grid as a reader works it: the table by its name, a column's header, a cell's text read
// by characters and typed into, the score counting what was typed.
TEST_F(ScreenReading, OxbrindGridIsNamedHasColumnHeadersAndCellsToReadAndType) {
    const auto folder = desk.folder("oxbrind");
    const std::string data = ninefold::testing::read_file(folder / "data.oxb");
    std::ofstream(folder / "data.oxb", std::ios::binary) << "out" << data; // under EUR, the first indicator
    desktop::Program oxbrind = desk.start("oxbrind");
    const auto table = [](const Accessible &a) { return a.role() == "table"; };
    const Accessible window = frame(oxbrind, [&](const Accessible &w) { return w.find(table).has_value(); });
    const Accessible grid = *window.find(table);
    EXPECT_EQ(grid.name(), "In/out judgements");
    for (const auto &[column, code] : {std::pair{2, "EUR"}, std::pair{3, "USD"}, std::pair{10, "CNY"}}) {
        const std::optional<Accessible> header = grid.column_header(column);
        EXPECT_TRUE(header) << "no header for column " << column;
        if (header) {
            EXPECT_EQ(header->name(), code);
            EXPECT_EQ(header->role(), "column header");
        }
    }

    const Accessible cell = grid.cell(1, 2);
    const std::vector<std::string> interfaces = cell.interfaces();
    for (const char *i : {"org.a11y.atspi.Text", "org.a11y.atspi.EditableText"})
        EXPECT_NE(std::find(interfaces.begin(), interfaces.end(), i), interfaces.end()) << "no " << i;
    EXPECT_EQ(cell.character_count(), 3);
    EXPECT_EQ(cell.text(), "out");
    EXPECT_EQ(cell.text(1, 2), "u");

    // "in" typed into the cell under USD: its score counts it.
    const Accessible typed = grid.cell(1, 3);
    typed.insert_text(0, "in");
    EXPECT_EQ(typed.text(), "in");
    desktop::eventually(5s, [&] { return grid.cell(11, 3).name() == "1"; });
    EXPECT_EQ(grid.cell(11, 3).name(), "1");
    EXPECT_EQ(grid.cell(11, 2).name(), "-1");
}

// ---- The boards by keyboard ------------------------------------------------------------------

// The object that has the keyboard focus in a window, as a reader follows it, once `ready` passes
// for it (a key's effect reaches the bus a moment later).
Accessible focused_in(const Accessible &window, const std::function<bool(const Accessible &)> &ready) {
    std::optional<Accessible> found;
    std::string error;
    desktop::eventually(10s, [&] {
        try {
            found = window.find([](const Accessible &a) { return a.has(Accessible::Focused); });
            return found && ready(*found);
        } catch (const std::runtime_error &e) {
            error = e.what();
            return false;
        }
    });
    if (!found)
        throw std::runtime_error("nothing has the focus (" + error + "); the reader reads:\n" +
                                 window.outline());
    return *found;
}

const auto named = [](const std::string &name) {
    return [name](const Accessible &a) { return a.name() == name; };
};

// A stage button as a reader reads it: focusable, focused, with a press action.
void expect_stage(const Accessible &a, const std::string &name) {
    EXPECT_EQ(a.role(), "push button") << name;
    EXPECT_EQ(a.name(), name);
    EXPECT_TRUE(a.has(Accessible::Focusable)) << name;
    const std::vector<std::string> actions = a.actions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "Press"), actions.end()) << name;
}

// Sorvane's board without a mouse: Tab from the currency box and "Settings" to the stages, an arrow
// key to the next stage, Space opens its notes; a reader's press action opens another's.
TEST_F(ScreenReading, SorvanesStagesAreWalkedByKeyboard) {
    const auto folder = desk.folder("sorvane");
    std::ofstream(folder / "data" / "EUR2.dta", std::ios::binary) << "stage two\r\n";
    std::ofstream(folder / "data" / "EUR12.dta", std::ios::binary) << "stage twelve\r\n";
    desktop::Program sorvane = desk.start("sorvane");
    const auto stage = [](const Accessible &a) {
        return a.role() == "push button" && a.name() == "EASIER MONEY";
    };
    const Accessible window = frame(sorvane, [&](const Accessible &w) { return w.find(stage).has_value(); });
    // The currency box has the window's first focus: the currency is typed into it.
    EXPECT_EQ(focused_in(window, named("Currency")).role(), "combo box");
    desk.xdotool({"type", "--delay", "50", "EUR"});
    desk.xdotool({"key", "Tab"});
    EXPECT_EQ(focused_in(window, named("Settings")).role(), "push button");
    desk.xdotool({"key", "Tab"});
    expect_stage(focused_in(window, named("RISING INTEREST RATES")), "RISING INTEREST RATES");
    desk.xdotool({"key", "Right"});
    const Accessible two = focused_in(window, named("FALLING SHARE PRICES"));
    expect_stage(two, "FALLING SHARE PRICES");
    EXPECT_TRUE(two.has(Accessible::Focused));
    desk.xdotool({"key", "space"});

    const Accessible app = reader->application(sorvane.pid());
    std::optional<Accessible> notes;
    const auto memo = [](const Accessible &a) { return a.role() == "text" && a.name() == "Notes"; };
    ASSERT_TRUE(desktop::eventually(10s, [&] {
        for (const Accessible &child : app.children())
            if (child.name().rfind("Sorvane, notes:", 0) == 0 && child.find(memo))
                notes = *child.find(memo);
        return notes && notes->text() == "stage two";
    })) << app.outline();

    const Accessible twelve = *window.find(named("RISING REAL ESTATE"));
    twelve.do_action("Press");
    EXPECT_TRUE(desktop::eventually(10s, [&] { return notes->text() == "stage twelve"; })) << notes->text();
}

// Kettridge's board without a mouse: the window's focus is on the first currency, Tab goes to the
// next, Space selects it, Right moves it one state towards "Hike" and the reader hears its new state,
// Shift+F10 opens its notes.
TEST_F(ScreenReading, KettridgesCurrenciesAreWalkedByKeyboard) {
    const auto folder = desk.folder("kettridge");
    std::ofstream(folder / "data" / "EUR.ktg", std::ios::binary) << "ecb\r\n";
    desktop::Program kettridge = desk.start("kettridge");
    const auto currency = [](const Accessible &a) {
        return a.role() == "push button" && a.name() == "CNY, Neutral";
    };
    const Accessible window =
        frame(kettridge, [&](const Accessible &w) { return w.find(currency).has_value(); });
    expect_stage(focused_in(window, named("USD, Neutral")), "USD, Neutral");
    EXPECT_TRUE(window.find(named("Kettridge"))) << window.outline();
    desk.xdotool({"key", "Tab"});
    expect_stage(focused_in(window, named("EUR, Neutral")), "EUR, Neutral");
    desk.xdotool({"key", "space"});
    const auto shown = [&](const std::string &name) {
        return desktop::eventually(10s, [&] {
            const auto found = window.find(named(name));
            return found && found->has(Accessible::Showing);
        });
    };
    EXPECT_TRUE(shown("Move right")) << window.outline();
    desk.xdotool({"key", "Right"});
    expect_stage(focused_in(window, named("EUR, Positive cooling off period hike")),
                 "EUR, Positive cooling off period hike");
    desk.xdotool({"key", "shift+F10"});
    ASSERT_TRUE(desktop::eventually(10s, [&] {
        const auto notes =
            window.find([](const Accessible &a) { return a.role() == "text" && a.name() == "Notes"; });
        return notes && notes->has(Accessible::Showing) && notes->text() == "ecb";
    })) << window.outline();
}

} // namespace
