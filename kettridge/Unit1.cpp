#include "kettridge/Unit1.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/session_end.h"
#include "forms/window.h"
#include "kettridge/settings.h"
#include "textfile/file_messages.h"
#include "textfile/kept.h"
#include "textfile/textfile.h"

namespace kettridge {

namespace {

const QColor kHikeSide(0, 128, 0), kCutSide(128, 0, 0), kCurrencyBlue(0, 0, 255);

using forms::qs;

void move_to(QWidget *w, Point p) {
    w->move(p.x, p.y);
}

// Asks whether to save before going on: Yes saves and goes on, No goes on without saving, Cancel
// stays. A save that throws ends the handler, so nothing goes on after a failed save.
template <class Save> bool save_and_go_on(const QString &question, Save save) {
    // The result is true when the caller may go on. Only Cancel gets past the switch to the false
    // at the end.
    switch (forms::ask(question)) {
    case forms::Answer::Yes:
        save();
        return true;
    case forms::Answer::No:
        return true;
    case forms::Answer::Cancel:
        break;
    }
    return false;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle("Form1");
    setFont(forms::font("Tahoma", 11));
    Settings1 = menuBar()->addMenu("Settings");
    Opensettings1 = Settings1->addAction("Open settings");

    auto *client = new QWidget(this);
    setCentralWidget(client);
    forms::use_classic_colours(client); // the captions stand on the painted diagram
    // In their order from the bottom up: the diagram, its labels, then the controls over them.
    Image1 = new forms::Image(client, 0, 0, 641, 333);
    const QFont stateFont = forms::font("Tahoma", 16, forms::Bold);
    for (int i = 0; i < kStateLabelCount; ++i) {
        const StateLabelInfo &info = state_labels()[std::size_t(i)];
        stateLabels[std::size_t(i)] =
            new forms::Label(client, info.caption, 0, 0, stateFont, info.hikeSide ? kHikeSide : kCutSide);
    }
    const QFont titleFont = forms::font("Tahoma", 19);
    for (std::size_t k = 0; k < titleLabels.size(); ++k)
        titleLabels[k] = new forms::Label(client, title_parts()[k], 0, 0, titleFont);
    const QFont currencyFont = forms::font("Tahoma", 13, forms::Bold);
    for (int i = 0; i < kCurrencyCount; ++i) {
        auto *label = new forms::Label(client, qs(currencies()[std::size_t(i)].code), 0, 0, currencyFont,
                                       kCurrencyBlue);
        label->OnClick = [this, i] { lbl_currencyClick(i); };
        label->OnMouseDown = [this, i](Qt::MouseButton button, int, int) {
            lbl_currencyMouseDown(i, button);
        };
        label->OnKey = [this, i](int key) { return currency_key(i, key); };
        label->setKeyStop();
        currencyLabels[std::size_t(i)] = label;
    }
    forms::read_as_one({titleLabels.begin(), titleLabels.end()});

    btn_shiftLeft = forms::picture_button(client, forms::glyph(forms::Glyph::ArrowLeft), 0, 0, 30, 24);
    btn_shiftRight = forms::picture_button(client, forms::glyph(forms::Glyph::ArrowRight), 0, 0, 30, 24);
    Memo1 = forms::memo(client, 35, 153, 571, 115, {true, forms::ScrollBars::Vertical});
    btn_expandMemo = forms::picture_button(client, forms::glyph(forms::Glyph::ArrowsUpDown), 3, 153, 30, 28);
    btn_saveMemo = forms::picture_button(client, forms::glyph(forms::Glyph::CheckMark), 3, 183, 30, 28);
    btn_closeMemo = forms::picture_button(client, forms::glyph(forms::Glyph::Cross), 3, 213, 30, 28);
    // The buttons show pictures only; a screen reader says what they do.
    btn_shiftLeft->setAccessibleName("Move left");
    btn_shiftLeft->setAccessibleDescription("One state towards Cut");
    btn_shiftRight->setAccessibleName("Move right");
    btn_shiftRight->setAccessibleDescription("One state towards Hike");
    btn_expandMemo->setAccessibleName("Expand or shrink notes");
    btn_saveMemo->setAccessibleName("Save notes");
    btn_closeMemo->setAccessibleName("Close notes");
    Memo1->setAccessibleName("Notes");
    for (QWidget *w : {static_cast<QWidget *>(btn_shiftLeft), static_cast<QWidget *>(btn_shiftRight),
                       static_cast<QWidget *>(Memo1), static_cast<QWidget *>(btn_expandMemo),
                       static_cast<QWidget *>(btn_saveMemo), static_cast<QWidget *>(btn_closeMemo)})
        w->hide();

    forms::on(Opensettings1, &QAction::triggered, this, [this] { Opensettings1Click(); });
    forms::on(btn_shiftLeft, &QPushButton::clicked, this, [this] { btn_shiftLeftClick(); });
    forms::on(btn_shiftRight, &QPushButton::clicked, this, [this] { btn_shiftRightClick(); });
    forms::on(btn_expandMemo, &QPushButton::clicked, this, [this] { btn_expandMemoClick(); });
    forms::on(btn_saveMemo, &QPushButton::clicked, this, [this] { btn_saveMemoClick(); });
    forms::on(btn_closeMemo, &QPushButton::clicked, this, [this] { btn_closeMemoClick(); });
    forms::on_show(this, [this] { FormShow(); });
    forms::on_resize(this, [this] { FormResize(); });
    forms::on_session_end(this, [this] { return write_at_end(); });

    forms::place_window(this, 356, 133, 641, 333 + menuBar()->sizeHint().height());
}

QSize TForm1::outerSize() const {
    return forms::outer_size(this);
}

// ---- Start-up --------------------------------------------------------------------------------

void TForm1::FormShow() {
    if (shown_)
        return; // the main window is shown once; a restore from the task bar reads nothing again
    shown_ = true;
    notes.memoExpanded = false;
    updateAvailable = false;
    load_data(); // a failure ends the start-up here: the caption stays, no check runs
    set_ver();
    check_updates();
}

void TForm1::load_data() {
    // The diagram is laid out right after the show (FormResize), with what was read, also when the
    // read failed part-way.
    const LoadResult result = session.load_data();
    if (!result.ok)
        throw textfile::Error(result.error);
}

void TForm1::set_ver() {
    session.set_ver();
    setWindowTitle(qs(session.caption()));
}

update_check::UpdateParams TForm1::update_params() const {
    return {session.s_ver, "/software/kettridge/ver.info", "/software/src/kettridge.exe",
            "Updates check:\r\n"};
}

void TForm1::check_updates() {
    if (session.data.checkUpdates)
        update_check::startup_check(update_params(), updateAvailable);
}

void TForm1::save_data() {
    SaveResult result;
    try {
        // A file error is thrown on with a readable message and not just shown, because FormClose
        // must not take a failed save for a finished one. A note in the result belongs to a save
        // that did not throw and is only displayed.
        result = session.save_data();
    } catch (const textfile::FileError &e) {
        throw textfile::Error(textfile::cannot_create_message(e));
    }
    if (!result.note.empty())
        forms::show_message(qs(result.note));
}

// ---- The diagram -----------------------------------------------------------------------------

void TForm1::FormResize() {
    const QSize outer = outerSize();
    // Image1 takes the size of the whole window, frame included, not that of the client area. The
    // later calls to notes.toggle and notes.collapse pass Image1's width and height, so they work
    // from the same measure as the collapse below.
    Image1->resize(outer);
    // Each resize brings expanded notes back to their small form. The notes controls are placed
    // even while hidden, and their visibility is left alone.
    notes.collapse(outer.width(), outer.height());
    place_notes();
    draw_board();
}

void TForm1::draw_board() {
    Image1->paint([this](canvas::Canvas &c) { board.draw_board(c, Image1->width(), Image1->height()); });
    const Layout &L = board.layout();
    for (std::size_t i = 0; i < stateLabels.size(); ++i)
        move_to(stateLabels[i], L.stateLabels[i]);
    for (std::size_t i = 0; i < currencyLabels.size(); ++i)
        move_to(currencyLabels[i], L.currencyLabels[i]);
    for (std::size_t k = 0; k < titleLabels.size(); ++k)
        move_to(titleLabels[k], L.titleLabels[k]);
    order_currencies();
}

void TForm1::order_currencies() {
    std::vector<forms::Label *> order(currencyLabels.begin(), currencyLabels.end());
    std::stable_sort(order.begin(), order.end(), [](const forms::Label *a, const forms::Label *b) {
        return std::pair(a->Left(), a->Top()) < std::pair(b->Left(), b->Top());
    });
    forms::key_stop_order(nullptr, order);
    if (!focusWidget())
        order.front()->setFocus(); // the window's first focus, before anything in it had one
    for (std::size_t i = 0; i < currencyLabels.size(); ++i) {
        const QString name =
            qs(std::string(currencies()[i].code) + ", " + state_caption(session.data.states[i]));
        if (currencyLabels[i]->accessibleName() != name) // a reader hears of a change only
            currencyLabels[i]->setAccessibleName(name);
    }
}

// With its currency selected, Left and Right do what the shift buttons do (nothing where the button
// is hidden at a bound); otherwise the arrow keys go from label to label.
bool TForm1::currency_key(int currency, int key) {
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || board.selected() != currency)
        return false;
    QPushButton *button = key == Qt::Key_Left ? btn_shiftLeft : btn_shiftRight;
    if (!button->isHidden())
        button->click();
    return true;
}

// ---- Moving ----------------------------------------------------------------------------------

void TForm1::show_buttons() {
    move_to(btn_shiftLeft, board.buttons.left);
    move_to(btn_shiftRight, board.buttons.right);
    btn_shiftLeft->setVisible(board.buttons.leftVisible);
    btn_shiftRight->setVisible(board.buttons.rightVisible);
}

void TForm1::lbl_currencyClick(int currency) {
    board.label_click(currency);
    show_buttons();
}

void TForm1::btn_shiftLeftClick() {
    // The board changes first, then draw_board moves the labels to match, and show_buttons last
    // copies the arrows' places and visibility from board.buttons. Without the last call the
    // arrows would stay where they were before the move.
    board.btn_shiftLeftClick();
    draw_board();
    show_buttons();
}

void TForm1::btn_shiftRightClick() {
    board.btn_shiftRightClick();
    draw_board();
    show_buttons();
}

// ---- Notes -----------------------------------------------------------------------------------

void TForm1::place_notes() {
    const Rect &m = notes.memo;
    Memo1->setGeometry(m.left, m.top, std::max(m.width(), 0), std::max(m.height(), 0));
    move_to(btn_expandMemo, notes.buttons[0]);
    move_to(btn_saveMemo, notes.buttons[1]);
    move_to(btn_closeMemo, notes.buttons[2]);
}

void TForm1::lbl_currencyMouseDown(int currency, Qt::MouseButton button) {
    if (button != Qt::RightButton)
        return;
    // This must come before notesCurrency changes, since both the question and the save take the
    // file name from it. Asked afterwards, a Yes would write the first currency's text into the
    // second one's file.
    if (!keep_or_drop_notes())
        return;
    notes.notesCurrency = std::string(currencies()[std::size_t(currency)].code);
    open_notes();
    place_notes();
    for (QWidget *w : {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(btn_expandMemo),
                       static_cast<QWidget *>(btn_saveMemo), static_cast<QWidget *>(btn_closeMemo)})
        w->show();
}

void TForm1::open_notes() {
    // A file that cannot be read is told of, and the area opens empty.
    const std::string path = notes_file(notes.notesCurrency);
    // Both handlers show the error and return normally, so lbl_currencyMouseDown still goes on to
    // place and show the area.
    try {
        notesFile_.load(Memo1, path);
    } catch (const textfile::FileError &e) {
        forms::show_error(qs(textfile::cannot_open_message(e)));
    } catch (const std::exception &e) {
        forms::show_error(qs(e.what()));
    }
}

bool TForm1::keep_or_drop_notes() {
    // A hidden memo or an unmodified text needs no question, and the caller may replace the text
    // or close at once.
    if (!Memo1->isVisible() || !Memo1->document()->isModified())
        return true;
    const QString code = qs(notes.notesCurrency);
    return save_and_go_on("The notes for " + code + " have changed.\r\n\r\nSave them to \"" +
                              qs(notes_file(notes.notesCurrency)) + "\"?",
                          [this] { btn_saveMemoClick(); }); // a failure leaves the notes as they are
}

void TForm1::btn_expandMemoClick() {
    // Only the geometry changes; the text and its modified mark are untouched.
    notes.toggle(Image1->width(), Image1->height());
    place_notes();
}

void TForm1::btn_saveMemoClick() {
    const std::string &code = notes.notesCurrency;
    const std::string path = notes_file(code);
    forms::MemoFile::Saved saved;
    try {
        saved = notesFile_.save(Memo1, path);
    } catch (const textfile::FileError &e) {
        throw textfile::Error(textfile::cannot_create_message(e));
    }
    if (!saved.written) {
        forms::show_message(qs(saved.note));
        return;
    }
    QString text = qs(notes_saved_message(code));
    if (!saved.note.empty())
        text += "\r\n\r\n" + qs(saved.note);
    forms::show_message(text);
}

void TForm1::btn_closeMemoClick() {
    close_notes();
}

void TForm1::close_notes() {
    // Collapsing here makes the next right click open the notes small, as lbl_currencyMouseDown
    // does not reset the size itself.
    notes.collapse(Image1->width(), Image1->height());
    place_notes();
    for (QWidget *w : {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(btn_expandMemo),
                       static_cast<QWidget *>(btn_saveMemo), static_cast<QWidget *>(btn_closeMemo)})
        w->hide();
}

// ---- Settings and closing --------------------------------------------------------------------

void TForm1::Opensettings1Click() {
    if (!Form3)
        return;
    forms::show_in_front(Form3);
}

bool TForm1::FormClose() {
    // The notes are settled first, then the currencies' states, and Cancel at either question
    // keeps the window open. Notes saved at the first question stay saved even if the second is
    // cancelled.
    if (!keep_or_drop_notes())
        return false;
    if (!session.unsaved())
        return true;
    return save_and_go_on(
        "The currencies' states have changed since they were last saved.\r\n\r\nSave them to \"" +
            qs(kDataFile) + "\" before closing?",
        [this] { save_data(); }); // a failure is shown and the window stays open
}

// The close's two questions cannot be asked: what Yes writes is written, and the files' previous
// bytes are kept as their backups. The memo's text is read from its document, which needs no display.
std::string TForm1::write_at_end() {
    std::string told;
    auto tell = [&told](const std::string &note) {
        if (!note.empty())
            told += (told.empty() ? "" : "\r\n") + note;
    };
    if (Memo1->isVisible() && Memo1->document()->isModified()) {
        const std::string path = notes_file(notes.notesCurrency);
        try {
            textfile::keep_on_next_save(path);
            tell(notesFile_.save(Memo1, path).note);
        } catch (const textfile::FileError &e) {
            tell(textfile::cannot_create_message(e));
        }
    }
    if (session.unsaved()) {
        try {
            textfile::keep_on_next_save(kDataFile);
            tell(session.save_data().note);
        } catch (const textfile::FileError &e) {
            tell(textfile::cannot_create_message(e));
        }
    }
    return told;
}

void TForm1::closeEvent(QCloseEvent *event) {
    // A FormClose that throws keeps the window open, its changes unsaved but not lost.
    if (!forms::close_query(
            event, [this] { return FormClose(); }, false))
        return;
    if (Form3)
        Form3->hide(); // the settings window goes with the program, without writing
}

} // namespace kettridge
