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

} // namespace
