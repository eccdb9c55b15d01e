// Every file a program of the suite rewrites, tried in turn through the program's windows: one that
// is there but could not be read whole, and one changed on disk after the program read or wrote it,
// are never replaced silently. Either their bytes are kept as "<file>.bak" first and a message says
// so, or the program leaves the file as it is (and has said that it could not read it).
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dallowen/profile.h"
#include "forms/guard.h"
#include "forms/testing.h"
#include "kettridge/Unit1.h"
#include "kettridge/board.h"
#include "kettridge/settings.h"
#include "oxbrind/profile.h"
#include "pellamy/Unit1.h"
#include "pellamy/release_parser.h"
#include "scoregrid/Unit1.h"
#include "scoregrid/settings_file.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "sorvane/state_files.h"
#include "testing/files.h"
#include "textfile/textfile.h"
#include "update_check/tests/support.h"
#include "wistrel/Unit1.h"

namespace {

namespace fs = std::filesystem;
using forms::testing::recorder;
using ninefold::testing::crlf;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

// What the table's run calls between the program's start and the steps that rewrite the file.
using Meanwhile = std::function<void()>;

struct Row {
    std::string program;
    std::string file;
    std::function<void()> seed; // the program's other files
    std::string readable;       // bytes the program reads whole
    std::string unreadable;     // bytes it cannot take in whole; "" for a file over the size limit
    bool unreadLeftAsIs;        // such a file is left as it is rather than kept as .bak
    bool readFirst;             // false: the program writes the file without reading it first
    std::function<void(const Meanwhile &)> run; // start, meanwhile, the steps, the windows' end
};

// ---- The programs' runs ----------------------------------------------------------------------

std::string score_settings(const scoregrid::Profile &p, bool checkForUpdates) {
    scoregrid::Settings s;
    scoregrid::reset_settings(p, s);
    s.checkForUpdates = checkForUpdates;
    return crlf(scoregrid::settings_lines(p, s));
}

std::string score_data(const scoregrid::Profile &p, const std::string &first) {
    std::vector<std::string> lines(9, std::string(std::size_t(p.indicator_rows()), ','));
    lines[0] = first + lines[0];
    return crlf(lines);
}

// Starts the score grid, types a judgement, closes the window (twice when it stays open once).
void run_score_grid(const scoregrid::Profile &p, const Meanwhile &meanwhile) {
    scoregrid::Windows windows(p);
    windows.Form1->show();
    forms::testing::process_events();
    meanwhile();
    windows.Form1->session.table.set_cell(2, 1, p.plusWords[0]); // EUR, the first indicator
    if (!windows.Form1->close())
        windows.Form1->close();
}

// "Load data" from a file of the user's choice, then "Save data as" under the same name.
void run_save_as(const scoregrid::Profile &p, const Meanwhile &meanwhile) {
    scoregrid::Windows windows(p);
    windows.Form1->show();
    forms::testing::process_events();
    recorder().openAnswers = {QString::fromStdString("saved" + p.extension)};
    forms::guard([&] { windows.Form1->Loaddata1Click(); });
    meanwhile();
    windows.Form1->session.table.set_cell(2, 1, p.plusWords[0]);
    recorder().saveAnswers = {QStringLiteral("saved")}; // the extension is appended
    recorder().askAnswers = {forms::Answer::Yes};       // replace it
    forms::guard([&] { windows.Form1->Savedataas1Click(); });
}

std::vector<Row> score_grid_rows(const scoregrid::Profile &p) {
    auto seed_settings = [&p] { write_file(p.settingsFile, score_settings(p, false)); };
    auto seed_data = [&p] { write_file(p.dataFile, score_data(p, "")); };
    auto run = [&p](const Meanwhile &m) { run_score_grid(p, m); };
    return {
        {p.title, p.settingsFile, seed_data, score_settings(p, false), "", false, true, run},
        {p.title, p.settingsFile, seed_data, score_settings(p, false), "TRUE\r\nnot a value\r\n", false, true,
         run},
        {p.title, p.dataFile, seed_settings, score_data(p, p.minusWords[0]), "", true, true, run},
        {p.title, "saved" + p.extension,
         [seed_settings, seed_data] {
             seed_settings();
             seed_data();
         },
         score_data(p, p.minusWords[0]), "", false, true, [&p](const Meanwhile &m) { run_save_as(p, m); }},
    };
}

struct Sorvane {
    std::unique_ptr<sorvane::TForm1> f1;
    std::unique_ptr<sorvane::TForm2> f2;
    std::unique_ptr<sorvane::TForm3> f3;
    Sorvane() {
        f1 = std::make_unique<sorvane::TForm1>();
        f2 = std::make_unique<sorvane::TForm2>(*f1);
        f3 = std::make_unique<sorvane::TForm3>(*f1);
        f1->Form2 = f2.get();
        f1->Form3 = f3.get();
        f1->show();
        forms::testing::process_events();
    }
    ~Sorvane() {
        f3.reset();
        f2.reset();
        f1.reset();
    }
    void choose(const QString &currency) {
        f1->ComboBox1->setText(currency);
        forms::guard([&] { f1->ComboBox1Change(); });
    }
    void click_stage(int number) {
        QTest::mouseClick(f1->stage_label(number), Qt::LeftButton);
        forms::testing::process_events();
    }
};

std::vector<Row> sorvane_rows() {
    auto seed = [] {
        fs::create_directory("data");
        write_file(sorvane::settingsFile, "FALSE\r\n");
        write_file(sorvane::symbolsFile, "EUR\r\nUSD\r\n");
    };
    // The settings window: its symbol list saved, then the window closed.
    auto settings_window = [](const Meanwhile &meanwhile) {
        Sorvane s;
        s.f3->show();
        meanwhile();
        s.f3->btn_saveSymbolListClick();
        s.f3->close();
    };
    auto notes = [](const Meanwhile &meanwhile) {
        Sorvane s;
        s.choose("EUR");
        s.click_stage(12);
        meanwhile();
        QTest::keyClicks(s.f2->Memo1, "typed");
        s.f2->close();
    };
    auto set_active = [](const Meanwhile &meanwhile) {
        Sorvane s;
        s.choose("EUR");
        s.click_stage(3);
        meanwhile();
        s.f2->Button1->click();
    };
    return {
        {"Sorvane", sorvane::settingsFile, seed, "FALSE\r\n", "maybe\r\n", false, true, settings_window},
        {"Sorvane", sorvane::symbolsFile, seed, "EUR\r\nGBP\r\n", "", false, true, settings_window},
        {"Sorvane", "data/EUR12.dta", seed, "notes\r\n", "", false, true, notes},
        {"Sorvane", "data/EUR_r.dta", seed, "5\r\n", "five\r\n", false, true, set_active},
    };
}

struct Kettridge {
    std::unique_ptr<kettridge::TForm1> form1;
    kettridge::TForm3 *form3;
    Kettridge() : form1(std::make_unique<kettridge::TForm1>()), form3(new kettridge::TForm3(*form1)) {
        form1->Form3 = form3;
        form1->show();
        forms::testing::process_events();
    }
    ~Kettridge() {
        form1->session.data = {}; // nothing to ask about as the window goes
        delete form3;
    }
};

std::vector<Row> kettridge_rows() {
    const std::string states = crlf({"x", "FALSE", "0", "1", "2", "3", "4", "5", "6", "0", "6"});
    auto seed = [states] {
        fs::create_directory("data");
        write_file(kettridge::kDataFile, states);
    };
    auto settings_window = [](const Meanwhile &meanwhile) {
        Kettridge k;
        k.form3->show();
        meanwhile();
        k.form3->close();
        forms::testing::process_events();
    };
    auto notes = [](const Meanwhile &meanwhile) {
        Kettridge k;
        forms::Label *eur = k.form1->currencyLabels[1]; // USD, EUR, ... in the currency table's order
        QTest::mousePress(eur, Qt::RightButton, {}, QPoint(5, 5));
        meanwhile();
        QTest::keyClicks(k.form1->Memo1, "typed");
        k.form1->btn_saveMemo->click();
    };
    return {
        {"Kettridge", kettridge::kDataFile, seed, states, "x\r\nmaybe\r\n3\r\n", false, true,
         settings_window},
        {"Kettridge", kettridge::notes_file("EUR"), seed, "ecb\r\n", "", false, true, notes},
    };
}

std::vector<Row> pellamy_rows() {
    // "Save data" writes the paste without reading the file: what it wrote is what a later save checks.
    auto save_twice = [](const Meanwhile &meanwhile) {
        pellamy::TForm1 form;
        form.show();
        forms::testing::process_events();
        const QString paste = "Jan 05, 2018\t0.3%\t0.2%\t0.1%\nFeb 05, 2018\t0.4%\t0.2%\t0.3%";
        form.Memo1->setPlainText(paste);
        form.btn_SaveData->click();
        meanwhile();
        form.btn_reset->click();
        form.Memo1->setPlainText(paste);
        form.btn_SaveData->click();
    };
    return {{"Pellamy", pellamy::dataFileName, [] {}, "", "", false, false, save_twice}};
}

std::vector<Row> wistrel_rows() {
    auto close = [](const Meanwhile &meanwhile) {
        wistrel::TForm1 form;
        form.show();
        forms::testing::process_events();
        meanwhile();
        form.close();
    };
    return {{"Wistrel", "state.dta", [] {}, "EURUSD,Up trend - volatile\r\n", "", false, true, close}};
}

std::vector<Row> all_rows() {
    std::vector<Row> rows;
    for (auto part : {score_grid_rows(oxbrind::profile()), score_grid_rows(dallowen::profile()),
                      sorvane_rows(), kettridge_rows(), pellamy_rows(), wistrel_rows()})
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

bool told(const std::string &text) {
    for (const QString &t : recorder().texts())
        if (t.toStdString().find(text) != std::string::npos)
            return true;
    return false;
}

std::string all_told() {
    std::string out;
    for (const QString &t : recorder().texts())
        out += "\n  [" + t.toStdString() + "]";
    return out;
}

// ---- The table --------------------------------------------------------------------------------

TEST(RewrittenFiles, NoneIsReplacedSilentlyWhenUnreadOrChangedOnDisk) {
    for (const Row &row : all_rows()) {
        const std::string bak = row.file + ".bak";
        // 1. There, but not read whole (over the size limit, or bytes the program cannot take in).
        if (row.readFirst) {
            SCOPED_TRACE(row.program + ", " + row.file +
                         (row.unreadable.empty() ? " over the size limit" : " unread"));
            ninefold::testing::CurrentTempDir dir;
            update_check::testing::ScopedEnv xdg{"XDG_CONFIG_HOME", dir.file("config")};
            row.seed();
            write_file(row.file, row.unreadable);
            if (row.unreadable.empty())
                fs::resize_file(row.file, textfile::kMaxFileBytes + 1);
            const auto size = fs::file_size(row.file);
            recorder().clear();
            row.run([] {});
            if (row.unreadLeftAsIs) {
                EXPECT_EQ(fs::file_size(row.file), size);
                EXPECT_FALSE(fs::exists(bak));
                EXPECT_TRUE(told("could not be read at start-up, so it has been left as it was"))
                    << all_told();
            } else {
                EXPECT_TRUE(fs::exists(bak));
                if (row.unreadable.empty()) {
                    EXPECT_EQ(fs::exists(bak) ? fs::file_size(bak) : 0, size);
                    EXPECT_NE(fs::file_size(row.file), size) << "replaced once its bytes were kept";
                } else {
                    EXPECT_EQ(read_file(bak), row.unreadable);
                    EXPECT_NE(read_file(row.file), row.unreadable) << "replaced once its bytes were kept";
                }
                EXPECT_TRUE(told("The file \"" + row.file +
                                 "\" could not be read, so its old contents were kept as \"" + bak + "\"."))
                    << all_told();
            }
        }
        // 2. Read (or written) by the program, then changed on disk behind its back.
        {
            SCOPED_TRACE(row.program + ", " + row.file + " changed on disk");
            ninefold::testing::CurrentTempDir dir;
            update_check::testing::ScopedEnv xdg{"XDG_CONFIG_HOME", dir.file("config")};
            row.seed();
            if (row.readFirst)
                write_file(row.file, row.readable);
            const std::string theirs = "written by another program\r\n";
            recorder().clear();
            row.run([&] { write_file(row.file, theirs); });
            EXPECT_EQ(read_file(bak), theirs);
            EXPECT_NE(read_file(row.file), theirs);
            EXPECT_TRUE(
                told("The file \"" + row.file +
                     "\" had changed on disk since it was last read or saved, so those contents were kept "
                     "as \"" +
                     bak + "\"."))
                << all_told();
        }
    }
}

} // namespace
