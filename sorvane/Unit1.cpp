#include "sorvane/Unit1.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/window.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "sorvane/state_files.h"
#include "textfile/kept.h"

namespace sorvane {

namespace {

const QString tahoma = QStringLiteral("Tahoma");
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);

// Order and duplicates are kept, and each string is read as UTF-8.
QStringList to_qt(const std::vector<std::string> &list) {
    QStringList out;
    out.reserve(qsizetype(list.size()));
    for (const auto &s : list)
        out << QString::fromStdString(s);
    return out;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    create_controls();
    // Must follow create_controls, because load_settings at its end may refill ComboBox1.
    FormCreate();
}

// The controls outlive this object's own part while QWidget deletes them, and a combo box losing its
// focus then still reports a change: no handler may reach the half-destroyed window.
TForm1::~TForm1() {
    ComboBox1->OnChange = nullptr;
    for (forms::Label *label : stageLabels)
        label->OnClick = nullptr;
}

void TForm1::create_controls() {
    forms::place_window(this, 327, 162, 774, 485);
    setFont(forms::font(tahoma, 11));

    image_bg = new forms::Image(this, 0, 0, 774, 485);

    const QFont regular = forms::font(tahoma, 11);
    for (const Stage &s : stages) {
        auto *label =
            new forms::Label(this, QString::fromUtf8(s.caption), 0, 0, regular, s.whiteText ? white : black);
        label->setObjectName(QString::fromUtf8(s.label));
        label->setCursor(Qt::PointingHandCursor);
        const int number = s.number;
        label->OnClick = [this, number] { stage_click(number); };
        stageLabels[std::size_t(s.number - 1)] = label;
    }
    std::array<forms::Label **, 4> phaseFields = {&lbl_boom, &lbl_recession, &lbl_contraction, &lbl_recovery};
    for (const PhaseLabel &p : phases) {
        auto *label =
            new forms::Label(this, QString::fromUtf8(p.caption), 0, 0, regular, p.whiteText ? white : black);
        label->setObjectName(QString::fromUtf8(p.label));
        *phaseFields[std::size_t(p.phase)] = label;
    }
    const QFont heading = forms::font(tahoma, 12, forms::Bold | forms::Underline);
    lbl_top = new forms::Label(this, QStringLiteral("TOP OF BOOM"), 0, 8, heading, white);
    lbl_bottom = new forms::Label(this, QStringLiteral("DEPTH OF RECESSION"), 0, 0, heading, white);
    lbl_currency =
        new forms::Label(this, QStringLiteral("currency"), 0, 8, forms::font(tahoma, 16, forms::Bold), white);
    // The currency is shown as typed, an ampersand included.
    lbl_currency->setShowAccelChar(false);

    ComboBox1 = new forms::ComboBox(this, 8, 8, 65, 21, to_qt(builtInSymbols));
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // No label stands beside the currency box (the board shows the choice in large letters).
    ComboBox1->setAccessibleName(QStringLiteral("Currency"));
    ComboBox1->OnChange = [this] { ComboBox1Change(); };

    Button1 = forms::button(this, QStringLiteral("Settings"), 104, 8, 57, 20,
                            forms::font(tahoma, 9, forms::Italic));
    forms::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The keyboard's way round the window: the currency box, "Settings", then the stages in the
    // cycle's order.
    QWidget::setTabOrder(ComboBox1, Button1);
    forms::key_stop_order(Button1, {stageLabels.begin(), stageLabels.end()});
    ComboBox1->setFocus(); // the window's first focus, as the stages come first in the chain round it

    forms::on_resize(this, [this] { FormResize(); });
    // Closing the board ends the program: its open notes and settings windows close first, as their
    // close boxes would, so that typed notes and an edited symbol list are written, not dropped.
    forms::on_close(this, [this] {
        for (QWidget *w : {static_cast<QWidget *>(Form2), static_cast<QWidget *>(Form3)})
            if (w && w->isVisible())
                w->close();
    });
}

void TForm1::FormCreate() {
    init_program();
}

void TForm1::init_program() {
    session.init_titles();
    setWindowTitle(QString::fromStdString(session.caption()));
    load_settings();
}

update_check::UpdateParams TForm1::update_params() const {
    return {session.s_ver, "/software/sorvane/ver.info", "/software/src/sorvane.exe", ""};
}

void TForm1::load_settings() {
    const StartFiles files = session.load_settings();
    if (files.symbols)
        ComboBox1->setItems(to_qt(*files.symbols));
    if (!files.error.empty())
        forms::show_error(files.error);
    if (files.checkForUpdates)
        update_check::startup_check(update_params(), updateAvailable);
}

void TForm1::FormResize() {
    QSize outer = forms::outer_size(this);
    // The frame is known once the window is shown: keep a window manager from going below the minimum.
    const QSize frame = outer - size();
    // Qt's minimum applies to the area inside the frame, so the frame is subtracted from the outer
    // limits.
    setMinimumSize(minWidth - frame.width(), minHeight - frame.height());
    if (outer.width() < minWidth || outer.height() < minHeight) {
        // Only the dimension that is too small grows. The enlarged size is also used below, so the
        // board is painted at the corrected size.
        outer = outer.expandedTo(QSize(minWidth, minHeight));
        resize(outer - frame);
    }
    image_bg->resize(outer);
    draw_ramcek();
}

void TForm1::place_labels() {
    for (int n = 1; n <= 12; ++n)
        stage_label(n)->move(board_.stageLabels[std::size_t(n - 1)].x,
                             board_.stageLabels[std::size_t(n - 1)].y);
    // Same order as Board::phaseLabels, which draw_board fills from its block table.
    const std::array<forms::Label *, 4> phaseLabels = {lbl_boom, lbl_recession, lbl_contraction,
                                                       lbl_recovery};
    for (std::size_t i = 0; i < phaseLabels.size(); ++i)
        phaseLabels[i]->move(board_.phaseLabels[i].x, board_.phaseLabels[i].y);
    const EdgeLabels e = edge_labels(image_bg->width(), image_bg->height());
    // Only the left edge moves here; the top of 8 given in create_controls stays.
    lbl_top->setLeft(e.topLeft);
    lbl_bottom->move(e.bottomLeft, e.bottomTop);
    lbl_currency->setLeft(e.currencyLeft);
}

void TForm1::draw_ramcek() {
    // Board and frame in one paint; a paint of the board alone before it would be thrown away.
    image_bg->paint([this](canvas::Canvas &c) {
        board_ = sorvane::draw_board(c, image_bg->width(), image_bg->height());
        draw_frame(c, session.update_anchor(board_));
    });
    place_labels();
    for (int n = 1; n <= 12; ++n) {
        forms::Label *label = stage_label(n);
        const QString name =
            n == session.ramcekActive ? label->text() + QStringLiteral(", active stage") : label->text();
        if (label->accessibleName() != name) // a reader hears of a change only
            label->setAccessibleName(name);
    }
}

void TForm1::Button1Click() {
    forms::show_in_front(Form3);
}

void TForm1::ComboBox1Change() {
    lbl_currency->setCaption(ComboBox1->text());
    if (session.currency_changed(currency()))
        draw_ramcek();
}

// number must be 1 to 12, as stage_label throws std::out_of_range otherwise. The session receives
// the label's current position along with the currency. After a refusal the notes window is left
// as it was.
void TForm1::stage_click(int number) {
    const forms::Label *label = stage_label(number);
    const Target t = session.stage_click(number, {label->Left(), label->Top()}, currency());
    if (!t.refusal.empty()) {
        forms::show_message(t.refusal);
        return;
    }
    Form2->show_notes(t.path);
}

void TForm1::set_active_stage() {
    const std::string refusal = session.set_active(currency());
    if (!refusal.empty()) {
        forms::show_message(refusal);
        return;
    }
    draw_ramcek();
    if (const std::string note = textfile::take_kept_note(active_stage_path(session.notes_currency()));
        !note.empty())
        forms::show_message(note);
}

} // namespace sorvane
