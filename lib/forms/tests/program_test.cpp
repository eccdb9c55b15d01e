// The program start: main window first, secondary windows hidden in order, the loop ends with the main
// window; window events through the guard; message boxes at most a screenful; deferred errors.
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/guard.h"
#include "forms/label.h"
#include "forms/run.h"
#include "forms/session_end.h"
#include "forms/testing.h"
#include "forms/window.h"

using forms::testing::recorder;

namespace {

std::vector<std::string> g_order;

struct Main : QMainWindow {
    Main() { g_order.push_back("main created"); }
    ~Main() override { g_order.push_back("main gone"); }
    QWidget *Form2 = nullptr, *Form3 = nullptr;
};

struct Secondary : QWidget {
    Secondary(Main &owner, std::string name) : name_(std::move(name)) {
        forms::make_secondary(this, &owner);
        g_order.push_back(name_ + " created, main " + (owner.isVisible() ? "shown" : "hidden"));
    }
    ~Secondary() override { g_order.push_back(name_ + " gone"); }
    std::string name_;
};

TEST(Program, WindowsAreMadeInOrderAndTheLoopEndsWithTheMainWindow) {
    ninefold::testing::CurrentTempDir dir; // the program's folder, claimed for it while it runs
    g_order.clear();
    Main *seen = nullptr;
    bool secondaryHiddenAtShow = false;
    const int code = forms::run("Sorvane", [&](forms::Program &p) {
        auto &f1 = p.main<Main>();
        f1.Form2 = &p.secondary<Secondary>(f1, "notes");
        f1.Form3 = &p.secondary<Secondary>(f1, "settings");
        seen = &f1;
        QTimer::singleShot(0, [&] {
            secondaryHiddenAtShow =
                seen->isVisible() && !seen->Form2->isVisible() && !seen->Form3->isVisible();
            seen->Form2->show(); // an open secondary window does not keep the program running
            g_order.push_back("loop running");
            seen->close();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(secondaryHiddenAtShow);
    EXPECT_EQ(forms::application_title(), "Sorvane");
    // What a desktop matches the windows to its entry sorvane.desktop by (StartupWMClass=Sorvane).
    EXPECT_EQ(QGuiApplication::applicationName(), "Sorvane");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "sorvane");
    EXPECT_EQ(g_order, (std::vector<std::string>{"main created", "notes created, main hidden",
                                                 "settings created, main hidden", "loop running",
                                                 "settings gone", "notes gone", "main gone"}));
}

// The main window is made on the window system as soon as it is built (its frame is asked for while
// the rest of the start goes on), and stays hidden until the program shows it.
TEST(Program, TheMainWindowIsOnTheWindowSystemBeforeTheSecondaryWindowsAreMade) {
    forms::Program p("Sorvane");
    auto &main = p.main<QWidget>();
    bool mainMadeFirst = false;
    struct Secondary : QWidget {
        Secondary(QWidget &owner, bool &mainMade) { mainMade = owner.testAttribute(Qt::WA_WState_Created); }
    };
    p.secondary<Secondary>(main, mainMadeFirst);
    EXPECT_TRUE(mainMadeFirst);
    EXPECT_NE(main.windowHandle(), nullptr);
    EXPECT_FALSE(main.isVisible());
}

// A secondary window, built hidden at the start, lays its labels' captions out when it is first shown
// (not when the main window is); the main window at once. The two windows have the same labels.
TEST(Program, SecondaryWindowsSizeTheirLabelsWhenFirstShown) {
    struct Window : QWidget {
        explicit Window(const QFont &f)
            : caption(forms::auto_label(this, "Internet settings:", 8, 8, f)),
              label(new forms::Label(this, "Symbol management:", 8, 30, f)) {}
        QLabel *caption;
        forms::Label *label;
    };
    forms::Program p("Sorvane");
    const QFont font = forms::font("Tahoma", 12, forms::Bold);
    auto &main = p.main<Window>(font);
    auto &settings = p.secondary<Window>(font);
    forms::make_secondary(&settings, &main); // owned by the main window, as settings windows are
    main.show();
    EXPECT_EQ(main.caption->size(), main.caption->sizeHint());
    EXPECT_EQ(main.label->size(), main.label->sizeHint());
    EXPECT_NE(settings.caption->size(), main.caption->size()) << "laid out while hidden";
    EXPECT_NE(settings.label->size(), main.label->size()) << "laid out while hidden";
    for (forms::Label *l : {main.label, settings.label})
        l->setCaption("Symbols and their notes:");
    EXPECT_NE(settings.label->size(), main.label->size()) << "laid out while hidden";

    settings.show();
    EXPECT_EQ(settings.caption->size(), main.caption->size());
    EXPECT_EQ(settings.label->size(), main.label->size());
    EXPECT_EQ(settings.caption->pos(), QPoint(8, 8));
    for (forms::Label *l : {main.label, settings.label})
        l->setCaption("Notes:");
    EXPECT_EQ(settings.label->size(), main.label->size()) << "once shown, at once";
}

TEST(Program, AMainWindowThatRefusesToCloseKeepsTheLoopRunning) {
    ninefold::testing::CurrentTempDir dir;
    int closes = 0;
    forms::run("Kettridge", [&](forms::Program &p) {
        auto &f1 = p.main<Main>();
        forms::on_close(&f1, [&] {
            if (++closes == 1)
                throw std::runtime_error("File access denied");
        });
        QTimer::singleShot(0, [&f1] { f1.close(); });
        QTimer::singleShot(30, [&f1] { f1.close(); });
    });
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"File access denied"}));
}

TEST(WindowEvents, ShowResizeAndCloseHandlers) {
    QWidget owner;
    QWidget w;
    forms::make_secondary(&w, &owner);
    EXPECT_TRUE(w.isWindow());
    EXPECT_EQ(w.parentWidget(), &owner);
    forms::place_window(&w, 439, 274, 340, 205);
    std::vector<std::string> events;
    forms::on_show(&w, [&] { events.push_back("show"); });
    forms::on_resize(&w, [&] { events.push_back("resize " + std::to_string(w.width())); });
    bool refuse = true;
    forms::on_close(&w, [&] {
        events.push_back("close");
        if (refuse)
            throw std::runtime_error("I/O error 28: No space left on device");
    });
    w.show();
    forms::testing::process_events();
    w.resize(400, 205);
    forms::testing::process_events();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible()); // the failed close keeps it open
    refuse = false;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0], "show");
    EXPECT_EQ(events[1], "resize 340");
    EXPECT_EQ(events[events.size() - 3], "resize 400");
    EXPECT_EQ(events[events.size() - 2], "close");
    EXPECT_EQ(events.back(), "close");
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"I/O error 28: No space left on device"}));
}

// A main window's closeEvent through forms::close_query.
struct Querying : QWidget {
    std::function<bool()> formClose;
    bool closeWhenItFails = false;
    void closeEvent(QCloseEvent *event) override { forms::close_query(event, formClose, closeWhenItFails); }
};

TEST(Window, CloseQueryClosesWhenFormCloseSaysSoAndTakesTheDefaultWhenItThrows) {
    const struct {
        int formClose; // 1: true, 0: false, -1: throws
        bool closeWhenItFails;
        bool closes;
    } cases[] = {{1, false, true}, {0, true, false}, {-1, false, false}, {-1, true, true}};
    for (const auto &c : cases) {
        recorder().clear();
        Querying w;
        w.closeWhenItFails = c.closeWhenItFails;
        w.formClose = [&] {
            if (c.formClose < 0)
                throw std::runtime_error("Disk full");
            return c.formClose == 1;
        };
        w.show();
        forms::testing::process_events();
        EXPECT_EQ(w.close(), c.closes) << c.formClose << " " << c.closeWhenItFails;
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(recorder().texts(),
                  c.formClose < 0 ? std::vector<QString>{"Disk full"} : std::vector<QString>{});
    }
}

TEST(Messages, AtMostAScreenfulIsShown) {
    // A 60 KB page: 40 lines, each cut at 200 characters, then "…".
    QString page;
    for (int i = 0; i < 1000; ++i)
        page += QString(300, QChar('a' + i % 26)) + "\r\n";
    forms::show_error(page);
    ASSERT_EQ(recorder().messages.size(), 1u);
    const QStringList lines = recorder().messages[0].text.split("\r\n");
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines[0], QString(200, 'a') + QChar(0x2026));
    EXPECT_EQ(lines[39], QString(200, QChar('a' + 39 % 26)) + QChar(0x2026));
    EXPECT_EQ(lines[40], QString(QChar(0x2026)));
    // A text that fits is shown as it stands.
    const QString fits = "New version is available.\r\n\r\nYour version: 1.02\r\nActual version: 1.03";
    EXPECT_EQ(forms::screenful(fits), fits);
    EXPECT_EQ(forms::screenful(QString(200, 'x')), QString(200, 'x'));
    EXPECT_EQ(forms::screenful("a\nb\nc", 2, 10), "a\nb\n" + QString(QChar(0x2026)));
}

// A real box on the screen: a long page of wrapping lines (an HTML error page as the version
// check's answer) is cut until the box, its OK button included, fits the screen's height.
TEST(Messages, ARealBoxFitsTheScreen) {
    QString page = "New version is available.\r\n\r\nYour version: 1.02\r\nActual version: <html><body>\n";
    for (int i = 0; page.size() < 60000; ++i)
        page += "<p>Error line " + QString::number(i) +
                ": the server could not find the page you asked for, please try again later.</p>\n";
    for (const bool question : {false, true}) {
        for (const QString &text : {QString("Fill heads and tails values."), page}) {
            QRect box, screen;
            QString shown;
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [&] {
                if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    box = b->frameGeometry();
                    screen = b->screen()->availableGeometry();
                    shown = b->text();
                    b->done(QMessageBox::Cancel);
                }
            });
            answer.start(20);
            forms::DialogSeam *recording = forms::set_seam(nullptr); // the real boxes
            if (question)
                forms::ask(text);
            else
                forms::show_error(text);
            forms::set_seam(recording);
            ASSERT_FALSE(box.isEmpty()) << question << ": a modal box";
            EXPECT_LE(box.height(), screen.height()) << question << ": the box is taller than the screen";
            EXPECT_TRUE(screen.contains(box)) << question << ": the box is off the screen";
            if (text == page) {
                EXPECT_TRUE(shown.startsWith("New version is available.")) << question;
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << question << ": the cut is marked";
            } else {
                EXPECT_EQ(shown, text) << question;
            }
        }
    }
}

TEST(Deferred, ErrorsAreShownOnceAfterTheEventAndAgainAfterAUserEvent) {
    EXPECT_FALSE(forms::deferred_guard([] { throw std::runtime_error("draw failed"); }));
    EXPECT_FALSE(forms::deferred_guard([] { throw std::runtime_error("draw failed"); }));
    EXPECT_TRUE(forms::errors_queued());
    EXPECT_TRUE(recorder().messages.empty());
    forms::testing::process_events();
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"draw failed"}));
    forms::deferred_guard([] { throw std::runtime_error("draw failed"); }); // the repaint after the box
    forms::testing::process_events();
    EXPECT_EQ(recorder().messages.size(), 1u);
    forms::guard_not_user([] {}); // a timer tick is not the user
    forms::deferred_guard([] { throw std::runtime_error("draw failed"); });
    forms::testing::process_events();
    EXPECT_EQ(recorder().messages.size(), 1u);
    forms::guard([] {}); // the user does something
    forms::deferred_guard([] { throw std::runtime_error("draw failed"); });
    forms::testing::process_events();
    EXPECT_EQ(recorder().messages.size(), 2u);
    EXPECT_TRUE(forms::deferred_guard([] {}));
}

} // namespace

namespace {

// The end steps run once when the program ends another way than its close box (here its loop told to
// quit, as a session manager does), and their note waits for the next start, which shows it once; a
// program ended by its close box runs none, also when a signal comes as the loop ends.
TEST(Program, EndStepsRunOnceWithoutTheCloseAndTellAtTheNextStart) {
    ninefold::testing::CurrentTempDir dir;
    recorder().clear();
    int runs = 0;
    forms::run("Wistrel", [&](forms::Program &p) {
        auto &f = p.main<Main>();
        auto &gone = p.secondary<Secondary>(f, "gone");
        forms::on_session_end(&f, [&] {
            ++runs;
            return std::string("Saved without asking.");
        });
        forms::on_session_end(&gone, [&] { return std::string("not told: the window is gone"); });
        delete &gone;
        QTimer::singleShot(0, [] {
            forms::session_end::run_steps();
            forms::session_end::run_steps();
            QApplication::quit();
        });
    });
    EXPECT_EQ(runs, 1);
    const std::string left = ninefold::testing::read_file("wistrel.ended.txt");
    EXPECT_NE(left.find("\r\nSaved without asking."), std::string::npos) << left;
    EXPECT_EQ(left.find("not told"), std::string::npos) << left;
    EXPECT_EQ(recorder().texts(), std::vector<QString>{});

    forms::run("Wistrel", [&](forms::Program &p) {
        auto &f = p.main<Main>();
        forms::on_session_end(&f, [&] {
            ++runs;
            return std::string();
        });
        QTimer::singleShot(10, &f, [&f] {
            f.close();
            forms::session_end::run_steps(); // a signal taken before the loop has ended
        });
    });
    EXPECT_EQ(runs, 1); // closed by its close box, which wrote what it writes
    EXPECT_EQ(recorder().texts(), std::vector<QString>{QString::fromStdString(left)});
    EXPECT_FALSE(std::filesystem::exists("wistrel.ended.txt"));
}

} // namespace
