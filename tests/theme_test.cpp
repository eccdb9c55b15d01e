// The nine programs' windows under a light and a dark system palette: every text that has a colour of
// its own, or stands on a colour of its own (a chart, a board, a list), stays readable on what it
// stands on. Each window is grabbed as a person sees it; the ground is the colour that fills most of
// the text's place, and the text's colour has to be there too.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dallowen/profile.h"
#include "fennick/Unit1.h"
#include "forms/testing.h"
#include "kettridge/Unit1.h"
#include "kettridge/settings.h"
#include "marrowby/Unit1.h"
#include "oxbrind/profile.h"
#include "pellamy/Unit1.h"
#include "quillet/Unit1.h"
#include "scoregrid/Unit1.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "testing/files.h"
#include "update_check/tests/support.h"
#include "wistrel/Unit1.h"

namespace fs = std::filesystem;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast a text needs: 4.5:1, or, where the colours the windows' design gives fall short of
// that (pure red on white is 4:1), what the design has, so that a dark palette takes nothing from it.
double needed(const QColor &designedText, const QColor &designedGround) {
    return std::min(4.5, contrast(designedText, designedGround));
}

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kFace(240, 240, 240);
// The colours the programs give their texts.
const QColor kBlue(0, 0, 255), kMaroon(128, 0, 0), kGreen(0, 128, 0), kRed(255, 0, 0), kNavy(0, 0, 128);

// A dark desktop palette, as a dark theme sets it.
QPalette dark_palette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(238, 238, 238), button(60, 60, 60);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::BrightText, Qt::red);
        p.setColor(g, QPalette::Light, QColor(90, 90, 90));
        p.setColor(g, QPalette::Midlight, QColor(75, 75, 75));
        p.setColor(g, QPalette::Mid, QColor(45, 45, 45));
        p.setColor(g, QPalette::Dark, QColor(30, 30, 30));
        p.setColor(g, QPalette::Shadow, QColor(20, 20, 20));
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::ToolTipBase, window);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, QColor(150, 150, 150));
        p.setColor(g, QPalette::Link, QColor(100, 160, 255));
    }
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, button);
    return p;
}

// The palette the application started with (the light one of the test platform).
const QPalette &light_palette() {
    static const QPalette light = QApplication::palette();
    return light;
}

// One text of a window: the place whose border is its ground and whose inside holds the text (in
// the widget's coordinates), the colour it is drawn in now, and the colours the design gives it (an
// invalid ground: the board's own colour there, whatever the palette).
struct Text {
    std::string what;
    const QWidget *widget;
    QRect place;
    QColor colour;
    QColor designedText, designedGround;
};

// A text drawn in the widget's foreground colour, standing on what surrounds the widget.
Text text_of(std::string what, const QWidget *w, const QColor &designedText,
             const QColor &designedGround = {}) {
    return {std::move(what),
            w,
            w->rect().adjusted(-1, -1, 1, 1),
            w->palette().color(w->foregroundRole()),
            designedText,
            designedGround};
}

// The colour of most of r's border pixels: what the text inside stands on.
QColor ground(const QImage &image, const QRect &r) {
    std::map<QRgb, int> counts;
    auto count = [&](int x, int y) { ++counts[image.pixel(x, y) | 0xFF000000u]; };
    for (int x = r.left(); x <= r.right(); ++x)
        count(x, r.top()), count(x, r.bottom());
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        count(r.left(), y), count(r.right(), y);
    return QColor::fromRgb(std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                               return a.second < b.second;
                           })->first);
}

int distance(const QColor &a, const QColor &b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether the text is painted in its colour: some pixel inside r is at least halfway from the
// ground to that colour (an anti-aliased stroke may never reach the colour itself).
bool shows(const QImage &image, const QRect &r, const QColor &colour, const QColor &ground) {
    int best = distance(ground, colour);
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x)
            best = std::min(best, distance(image.pixelColor(x, y), colour));
    return 2 * best <= distance(ground, colour);
}

// A program's window as a test shows it, with the texts to look at. Destroyed from the bottom up:
// the secondary windows, the window, then its folder.
struct Shown {
    std::shared_ptr<void> folder;
    std::shared_ptr<QWidget> window; // what is grabbed
    std::shared_ptr<void> secondaries;
    std::vector<Text> texts;
};

// Each window starts in a fresh current folder with its own config home (no update site).
struct Folder {
    ninefold::testing::CurrentTempDir dir;
    update_check::testing::ScopedEnv xdg{"XDG_CONFIG_HOME", dir.file("config")};
    Folder() {
        fs::create_directories(dir.path() / "config" / "ninefold");
        ninefold::testing::write_file(dir.path() / "config" / "ninefold" / "update-site", "\n");
        fs::create_directory(dir.path() / "data");
    }
};

void show(QWidget *w) {
    w->show();
    forms::testing::process_events();
}

Shown quillet_window() {
    auto f = std::make_shared<quillet::TForm1>([] { return 0; });
    show(f.get());
    return {nullptr,
            f,
            nullptr,
            {text_of("quillet Sum:", f->lbl_resultsSum, kBlue, kFace),
             text_of("quillet Visualization", f->cb_visualization, kBlack, kWhite)}};
}

Shown marrowby_window() {
    auto f = std::make_shared<marrowby::TForm1>();
    show(f.get());
    return {nullptr,
            f,
            nullptr,
            {text_of("marrowby Your streak:", f->Label1, kBlack, kWhite),
             text_of("marrowby Messages from Halvard", f->CheckBox1, kBlack, kWhite)}};
}

Shown fennick_window() {
    auto f = std::make_shared<fennick::TForm1>();
    show(f.get());
    f->edit_balance->setText("1000");
    f->edit_risk->setText("10");
    f->edit_stop->setText("500");
    f->btn_calc->click();
    f->Button1->click(); // Build
    forms::testing::process_events();
    return {nullptr,
            f,
            nullptr,
            {text_of("fennick balance above the chart", f->lbl_stepBalance, kBlue, kFace),
             text_of("fennick step above the chart", f->lbl_stepActual, kMaroon, kFace),
             text_of("fennick Initial balance", f->lbl_balance, kBlue, kWhite),
             text_of("fennick Steps (trades)", f->lbl_steps, kMaroon, kWhite),
             text_of("fennick Stopped at", f->lbl_end, kBlue, kWhite)}};
}

Shown pellamy_window() {
    auto folder = std::make_shared<Folder>();
    auto f = std::make_shared<pellamy::TForm1>();
    show(f.get());
    // The result labels as a calculation shows them.
    f->lbl_deviationFinal->setCaption("Deviation: 0.1");
    f->lbl_highReading->setCaption("High: 0.3");
    f->lbl_lowReading->setCaption("Low: 0.1");
    for (QWidget *w : {f->lbl_deviationFinal, f->lbl_highReading, f->lbl_lowReading})
        w->setVisible(true);
    forms::testing::process_events();
    return {folder,
            f,
            nullptr,
            {text_of("pellamy <--- (green)", f->lbl_createDataSourceDone, kGreen, kFace),
             text_of("pellamy ..waiting (red)", f->lbl_loadDataDone, kRed, kFace),
             text_of("pellamy step 1", f->Label1, kBlack, kFace),
             text_of("pellamy deviation (navy)", f->lbl_deviationFinal, kNavy, kFace),
             text_of("pellamy high reading (green)", f->lbl_highReading, kGreen, kFace),
             text_of("pellamy low reading (red)", f->lbl_lowReading, kRed, kFace)}};
}

Shown wistrel_window() {
    auto folder = std::make_shared<Folder>();
    const std::string states[] = {"Up trend - strong, steady",
                                  "Up trend - volatile",
                                  "Down trend - strong, steady",
                                  "Down trend - volatile",
                                  "Sideways - volatile",
                                  "Sideways - dead",
                                  "waiting"};
    std::string records;
    for (std::size_t i = 0; i < std::size(states); ++i)
        records += "SYM" + std::to_string(i) + "," + states[i] + "\r\n";
    ninefold::testing::write_file("state.dta", records);
    auto f = std::make_shared<wistrel::TForm1>();
    show(f.get());
    f->CheckBox1->setChecked(true);
    f->Button1->click(); // Refresh list: the rows take their colours
    forms::testing::process_events();
    Shown s{folder, f, nullptr, {}};
    for (int row = 0; row < f->ListView1->rowCount(); ++row) {
        QRect r = f->ListView1->visualRect(f->ListView1->model()->index(row, 1));
        r.translate(f->ListView1->viewport()->pos());
        const auto c = wistrel::state_color(states[row]);
        const QColor designed = c ? QColor::fromRgb(*c) : kBlack;
        s.texts.push_back(
            {"wistrel " + states[row], f->ListView1, r, f->ListView1->rowTextColour(row), designed, kWhite});
    }
    return s;
}

Shown scoregrid_window(const scoregrid::Profile &profile, const QString &plus, const QString &minus) {
    auto folder = std::make_shared<Folder>();
    auto windows = std::make_shared<scoregrid::Windows>(profile);
    std::shared_ptr<QWidget> f(windows, windows->Form1.get());
    show(f.get());
    forms::StringGrid *grid = windows->Form1->StringGrid1;
    grid->setCell(2, 1, plus);
    grid->setCell(3, 1, minus);
    grid->viewport()->update();
    forms::testing::process_events();
    // The words in their green and red on the cells' white.
    auto cell = [&](int c, int r) { return grid->cellRect(c, r).translated(grid->viewport()->pos()); };
    return {folder,
            f,
            nullptr,
            {{"score grid " + plus.toStdString(), grid, cell(2, 1), kGreen, kGreen, kWhite},
             {"score grid " + minus.toStdString(), grid, cell(3, 1), kRed, kRed, kWhite}}};
}

// A caption over a board: it stands on the board's own colours.
Text on_board(const std::string &what, const forms::Label *l, const QColor &designedText) {
    return text_of(what, l, designedText);
}

Shown sorvane_window() {
    auto folder = std::make_shared<Folder>();
    auto f = std::make_shared<sorvane::TForm1>();
    auto secondaries = std::make_shared<std::pair<sorvane::TForm2, sorvane::TForm3>>(*f, *f);
    f->Form2 = &secondaries->first;
    f->Form3 = &secondaries->second;
    show(f.get());
    Shown s{folder, f, secondaries, {}};
    for (const forms::Label *l : {f->lbl_top, f->lbl_bottom, f->lbl_currency, f->lbl_boom, f->lbl_recession,
                                  f->lbl_contraction, f->lbl_recovery})
        s.texts.push_back(on_board("sorvane " + l->caption().toStdString(), l, l->colour()));
    for (int n = 1; n <= 12; ++n)
        s.texts.push_back(
            on_board("sorvane stage " + std::to_string(n), f->stage_label(n), f->stage_label(n)->colour()));
    return s;
}

Shown kettridge_window() {
    auto folder = std::make_shared<Folder>();
    auto f = std::make_shared<kettridge::TForm1>();
    auto f3 = std::make_shared<kettridge::TForm3>(*f);
    f->Form3 = f3.get();
    show(f.get());
    const QSize extra = f->outerSize() - f->size();
    f->resize(QSize(700, 400) - extra);
    forms::testing::process_events();
    // Nothing to ask about when the window goes.
    std::shared_ptr<QWidget> window(f.get(), [f](QWidget *) mutable {
        f->session.data = {};
        f.reset();
    });
    Shown s{folder, window, f3, {}};
    for (const forms::Label *l : f->titleLabels)
        s.texts.push_back(on_board("kettridge " + l->caption().toStdString(), l, kBlack));
    for (const forms::Label *l : f->stateLabels)
        s.texts.push_back(on_board("kettridge " + l->caption().toStdString(), l, l->colour()));
    for (const forms::Label *l : f->currencyLabels)
        s.texts.push_back(on_board("kettridge " + l->caption().toStdString(), l, l->colour()));
    return s;
}

struct Program {
    const char *name;
    std::function<Shown()> show;
};

const Program kPrograms[] = {
    {"quillet", quillet_window},
    {"marrowby", marrowby_window},
    {"fennick", fennick_window},
    {"oxbrind", [] { return scoregrid_window(oxbrind::profile(), "in", "out"); }},
    {"dallowen", [] { return scoregrid_window(dallowen::profile(), "bull", "bear"); }},
    {"sorvane", sorvane_window},
    {"kettridge", kettridge_window},
    {"pellamy", pellamy_window},
    {"wistrel", wistrel_window},
};

struct Case {
    const Program *program;
    bool dark;
};

class Palette : public ::testing::TestWithParam<Case> {
  protected:
    Palette() {
        (void)light_palette();
        QApplication::setPalette(GetParam().dark ? dark_palette() : light_palette());
    }
    ~Palette() override { QApplication::setPalette(light_palette()); }
};

TEST_P(Palette, EveryTextStandsOutFromItsGround) {
    const Shown s = GetParam().program->show();
    const QImage image = s.window->grab().toImage();
    int looked = 0;
    for (const Text &t : s.texts) {
        SCOPED_TRACE(t.what);
        ASSERT_TRUE(t.widget->isVisible());
        const QRect r(t.widget->mapTo(s.window.get(), t.place.topLeft()), t.place.size());
        if (!image.rect().contains(r))
            continue; // a caption beyond the window's edge (kettridge's row of currencies) shows nothing
        ++looked;
        const QColor g = ground(image, r);
        EXPECT_TRUE(shows(image, r, t.colour, g)) << "the text is drawn in " << t.colour.name().toStdString();
        EXPECT_GE(contrast(t.colour, g),
                  needed(t.designedText, t.designedGround.isValid() ? t.designedGround : g))
            << t.colour.name().toStdString() << " on " << g.name().toStdString();
    }
    EXPECT_GE(looked, 2);
    forms::testing::recorder().clear(); // files a window missed at its start are no matter here
}

// Every kind of text the score grids paint, in a selected cell: it keeps the contrast its design
// gives it on its own ground. The selection's frame along the cell's edge is no text's ground: what
// the text stands on is looked for inside it.
struct GridText {
    std::string what;
    int col, row;
    QString text; // put into the cell first, when not empty
    QColor colour, designedGround;
};

std::vector<GridText> grid_texts(const scoregrid::Profile &p, const QString &plus, const QString &minus) {
    const QColor fill = QColor::fromRgb(p.headerFill);
    const int score = p.score_row();
    return {{"a plus word", 2, 1, plus, kGreen, kWhite},
            {"a minus word", 3, 1, minus, kRed, kWhite},
            {"another text", 4, 1, "x", kBlack, kWhite},
            {"column 0", 0, 1, "Group", QColor(0xAA, 0, 0), p.groupColumnFilled ? fill : kWhite},
            {"a currency", 3, 0, "", kBlack, fill},
            {"a label", 1, 1, "", kBlack, fill},
            {"the score caption", 1, score, "", kBlack, kWhite},
            {"a positive score", 2, score, "2", kBlack, QColor(0, 0xD2, 0)},
            {"a negative score", 3, score, "-1", kBlack, QColor(0xD2, 0, 0)},
            {"a zero score", 4, score, "0", kBlack, kWhite}};
}

class SelectedCell : public Palette {};

TEST_P(SelectedCell, EveryTextOfTheScoreGridStandsOutWhenItsCellIsSelected) {
    const bool oxbrind = std::string(GetParam().program->name) == "oxbrind";
    const scoregrid::Profile &profile = oxbrind ? oxbrind::profile() : dallowen::profile();
    const auto texts = oxbrind ? grid_texts(profile, "in", "out") : grid_texts(profile, "bull", "bear");
    const Shown s = GetParam().program->show();
    auto *grid = s.window->findChild<forms::StringGrid *>();
    ASSERT_NE(grid, nullptr);
    grid->setColWidth(0, 85); // oxbrind's column 0 is 2 pixels wide by default
    for (const GridText &t : texts)
        if (!t.text.isEmpty())
            grid->setCell(t.col, t.row, t.text);
    grid->setFocus();
    for (const GridText &t : texts) {
        SCOPED_TRACE(t.what);
        grid->setCurrent(t.col, t.row);
        ASSERT_EQ(std::make_pair(grid->col(), grid->row()), std::make_pair(t.col, t.row));
        forms::testing::process_events();
        const QImage image = s.window->grab().toImage();
        const QRect cell = grid->cellRect(t.col, t.row).adjusted(2, 2, -2, -2);
        const QRect r(grid->viewport()->mapTo(s.window.get(), cell.topLeft()), cell.size());
        const QColor g = ground(image, r);
        EXPECT_TRUE(shows(image, r, t.colour, g)) << "the text is drawn in " << t.colour.name().toStdString();
        EXPECT_GE(contrast(t.colour, g), needed(t.colour, t.designedGround))
            << t.colour.name().toStdString() << " on " << g.name().toStdString();
    }
    forms::testing::recorder().clear();
}

std::vector<Case> grid_cases() {
    std::vector<Case> c;
    for (const Program &p : kPrograms)
        if (std::string(p.name) == "oxbrind" || std::string(p.name) == "dallowen")
            for (bool dark : {false, true})
                c.push_back({&p, dark});
    return c;
}

INSTANTIATE_TEST_SUITE_P(ScoreGrids, SelectedCell, ::testing::ValuesIn(grid_cases()), [](const auto &info) {
    return std::string(info.param.program->name) + (info.param.dark ? "Dark" : "Light");
});

std::vector<Case> cases() {
    std::vector<Case> c;
    for (const Program &p : kPrograms)
        for (bool dark : {false, true})
            c.push_back({&p, dark});
    return c;
}

INSTANTIATE_TEST_SUITE_P(Windows, Palette, ::testing::ValuesIn(cases()), [](const auto &info) {
    return std::string(info.param.program->name) + (info.param.dark ? "Dark" : "Light");
});

} // namespace
