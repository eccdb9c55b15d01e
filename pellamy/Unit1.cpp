#include "pellamy/Unit1.h"

#include "common/update_forms.h"
#include "forms/forms.h"
#include "pellamy/release_parser.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPalette>
#include <QPoint>
#include <QTextBlock>
#include <QTextDocument>

namespace pellamy {

namespace {

const QString fontName = QStringLiteral("MS Sans Serif");
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);
const QColor navy(0, 0, 128);
const QPoint lowReadingPlace(360, 230);

void set_color(QLabel *label, const QColor &color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// A label whose text is shown as it stands (no markup, no accelerator); it sizes itself to the text.
QLabel *text_label(QWidget *parent, int left, int top, const QFont &font) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->move(left, top);
    return label;
}

// A classic memo puts tab stops every 32 dialog units: eight average letters of its font.
void classic_tab_stops(QPlainTextEdit *memo) {
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const qreal average = QFontMetricsF(memo->font()).horizontalAdvance(letters) / letters.size();
    memo->setTabStopDistance(8 * average);
}

void set_text(QLabel *label, const std::string &text) {
    label->setText(QString::fromStdString(text));
    label->adjustSize();
}

// The low reading stands at its designed place beside the high one. A long high text (a mean written
// with 15 digits) would run under it: it then follows that text on the same line, or goes on the line
// below when the window is too narrow for both.
void place_low_reading(QLabel *high, QLabel *low, const QPoint &designed, int clientWidth) {
    const int gap = 16;
    const int highRight = high->x() + high->width();
    if (highRight + gap <= designed.x())
        low->move(designed);
    else if (highRight + gap + low->width() <= clientWidth)
        low->move(highRight + gap, high->y());
    else
        low->move(high->x(), high->y() + high->height());
}

QLabel *caption_label(QWidget *parent, const QString &caption, int left, int top, const QFont &font) {
    QLabel *label = forms::auto_label(parent, caption, left, top, font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

std::vector<std::string> memo_lines(const QPlainTextEdit *memo) {
    std::vector<std::string> lines;
    const QTextDocument *doc = memo->document();
    lines.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // A soft line break inside a paragraph shows as a line of its own.
        const QStringList parts = block.text().split(QChar::LineSeparator);
        for (const QString &part : parts)
            lines.push_back(part.toStdString());
    }
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void set_memo_lines(QPlainTextEdit *memo, const std::vector<std::string> &lines) {
    std::string text;
    std::size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    memo->setPlainText(QString::fromStdString(text));
}

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    create_controls();
    FormCreate();
}

void TForm1::create_controls() {
    setWindowTitle(QStringLiteral("Pellamy, ver.:  "));
    setFont(forms::font(fontName, 11));
    // Button-face background. (Not through the background role: that would turn the children's text
    // role into ButtonText and drop the labels' colours.)
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    forms::fix_client_size(this, 710, 464);

    const QFont bold16 = forms::font(fontName, 16, forms::Bold);
    const QFont status16 = forms::font(fontName, 16, forms::Bold | forms::Italic);

    Label1 = caption_label(this, QStringLiteral("1.) Create data source:"), 16, 16, bold16);
    lbl_createDataSourceDone = caption_label(this, QStringLiteral("<---"), 232, 16, status16);
    set_color(lbl_createDataSourceDone, green);
    Label6 = caption_label(this, QStringLiteral("2.) Load data, check:"), 16, 48, bold16);
    lbl_loadDataDone = caption_label(this, QStringLiteral("..waiting"), 232, 48, status16);
    set_color(lbl_loadDataDone, red);
    Label7 = caption_label(this, QStringLiteral("3.) Calculate:"), 16, 80, bold16);
    lbl_calculateDone = caption_label(this, QStringLiteral("..waiting"), 232, 80, status16);
    set_color(lbl_calculateDone, red);
    Label3 =
        caption_label(this, QStringLiteral("Copy && paste data here:"), 56, 176, forms::font(fontName, 16));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setFont(forms::font(fontName, 11));
    Memo1->setTabChangesFocus(true);
    classic_tab_stops(Memo1);
    forms::place(Memo1, 56, 200, 481, 225);

    btn_SaveData = new QPushButton(QStringLiteral("Save data"), this);
    btn_SaveData->setFont(forms::font(fontName, 11));
    forms::place(btn_SaveData, 568, 392, 121, 33);

    lbl_newsName = caption_label(this, QStringLiteral("News name:"), 352, 176, forms::font(fontName, 13));
    edit_newsName = new QLineEdit(this);
    edit_newsName->setFont(forms::font(fontName, 11, forms::Bold));
    forms::place(edit_newsName, 432, 176, 257, 21);

    lbl_forecast = caption_label(this, QStringLiteral("Forecast:"), 544, 224, forms::font(fontName, 13));
    edit_forecast = new QLineEdit(this);
    edit_forecast->setFont(forms::font(fontName, 11, forms::Bold));
    forms::place(edit_forecast, 608, 224, 81, 21);

    btn_Calc = new QPushButton(QStringLiteral("Calculate"), this);
    btn_Calc->setFont(forms::font(fontName, 11));
    forms::place(btn_Calc, 568, 392, 121, 33);

    lbl_bigNewsName = text_label(this, 80, 144, forms::font(fontName, 19, forms::Bold));
    lbl_deviationFinal = text_label(this, 80, 200, forms::font(fontName, 19, forms::Bold));
    set_color(lbl_deviationFinal, navy);
    lbl_highReading = text_label(this, 80, 230, forms::font(fontName, 16));
    set_color(lbl_highReading, green);
    lbl_lowReading = text_label(this, lowReadingPlace.x(), lowReadingPlace.y(), forms::font(fontName, 16));
    set_color(lbl_lowReading, red);
    lbl_info = text_label(this, 80, 275, forms::font(fontName, 11));

    Memo2 = new QPlainTextEdit(this);
    Memo2->setFont(forms::font(fontName, 13));
    Memo2->setTabChangesFocus(true);
    classic_tab_stops(Memo2);
    forms::place(Memo2, 80, 296, 537, 129);

    btn_reset = new QPushButton(QStringLiteral("Reset"), this);
    btn_reset->setFont(forms::font(fontName, 11, forms::Bold | forms::Italic));
    forms::place(btn_reset, 632, 8, 59, 17);

    btn_downloadNewVersion = new QPushButton(QStringLiteral("* Download new version *"), this);
    btn_downloadNewVersion->setFont(forms::font(fontName, 16, forms::Italic));
    forms::place(btn_downloadNewVersion, 427, 48, 233, 36);

    // Design state: everything hidden except the three (empty) result labels.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Label1, lbl_createDataSourceDone, Label6, lbl_loadDataDone, Label7, lbl_calculateDone, Label3,
             Memo1, btn_SaveData, lbl_newsName, edit_newsName, lbl_forecast, edit_forecast, btn_Calc,
             lbl_bigNewsName, lbl_info, Memo2, btn_reset, btn_downloadNewVersion})
        w->setVisible(false);

    // Keyboard focus order.
    QWidget *order[] = {btn_reset,     Memo1,    btn_SaveData, edit_newsName,
                        edit_forecast, btn_Calc, Memo2,        btn_downloadNewVersion};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    forms::on(btn_SaveData, &QPushButton::clicked, this, [this] { btn_SaveDataClick(); });
    forms::on(btn_Calc, &QPushButton::clicked, this, [this] { btn_CalcClick(); });
    forms::on(btn_reset, &QPushButton::clicked, this, [this] { btn_resetClick(); });
    forms::on(btn_downloadNewVersion, &QPushButton::clicked, this, [this] { btn_downloadNewVersionClick(); });
}

void TForm1::FormCreate() {
    forms::guard([this] {
        set_ver();
        step1();
        check_updates();
        if (updateAvailable)
            btn_downloadNewVersion->setVisible(true);
    });
}

common::UpdateParams TForm1::updateParams() const {
    return common::UpdateParams{s_ver, "/software/pellamy/ver.info", "/software/src/pellamy.exe", ""};
}

void TForm1::set_ver() {
    s_ver = "1.18.1.12";
    updateAvailable = false;
    setWindowTitle(windowTitle() + QString::fromStdString(s_ver));
}

void TForm1::check_updates() {
    if (common::check_updates_forms(updateParams()))
        updateAvailable = true;
}

void TForm1::btn_downloadNewVersionClick() {
    common::ShellOpen(common::download_address(updateParams()), "");
}

void TForm1::btn_SaveDataClick() {
    save_pasted(dataFileName, memo_lines(Memo1));
    cleanUp_data();
}

void TForm1::cleanUp_data() {
    // The state changes only once the data file has been rewritten.
    ParsedTable table = pellamy::cleanUp_data(dataFileName);
    space = std::move(table.space);
    _s = std::move(table.s);
    symbolAfterValue = std::move(table.symbolAfterValue);
    pocetZaznamov = table.pocetZaznamov;
    step2();
}

void TForm1::btn_CalcClick() {
    step3();
}

void TForm1::btn_resetClick() {
    step1();
}

void TForm1::step1() {
    for (QWidget *w :
         std::initializer_list<QWidget *>{btn_reset, Label3, Memo1, btn_SaveData, Label1, Label6, Label7,
                                          lbl_createDataSourceDone, lbl_loadDataDone, lbl_calculateDone})
        w->setVisible(true);
    forms::set_caption(lbl_createDataSourceDone, QStringLiteral("<---"));
    forms::set_caption(lbl_loadDataDone, QStringLiteral("..waiting"));
    set_color(lbl_loadDataDone, red);
    forms::set_caption(lbl_calculateDone, QStringLiteral("..waiting"));
    set_color(lbl_calculateDone, red);
    Memo1->clear();
    forms::set_caption(Label3, QStringLiteral("Copy && paste data here:"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             btn_Calc, edit_forecast, edit_newsName, lbl_bigNewsName, lbl_deviationFinal, lbl_forecast,
             lbl_highReading, lbl_info, lbl_lowReading, lbl_newsName, Memo2})
        w->setVisible(false);
}

void TForm1::step2() {
    forms::set_caption(lbl_createDataSourceDone, QStringLiteral("Done!"));
    forms::set_caption(lbl_loadDataDone, QStringLiteral("<---"));
    set_color(lbl_loadDataDone, green);
    forms::set_caption(Label3, QStringLiteral("Check data:"));
    btn_SaveData->setVisible(false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lbl_newsName, edit_newsName, lbl_forecast, edit_forecast, btn_Calc})
        w->setVisible(true);

    stats = Statistics{};
    std::vector<std::string> listing;
    try {
        stats = pellamy::step2(dataFileName, pocetZaznamov, space, forms::decimal_separator(), listing);
    } catch (...) {
        // The listing ends where reading stopped; the guard shows the error.
        set_memo_lines(Memo1, listing);
        throw;
    }
    pocetZaznamov = stats.count;
    set_memo_lines(Memo1, listing);
    if (stats.count == 0)
        forms::show_message(std::string(noRecordsMessage));
}

void TForm1::step3() {
    forms::set_caption(lbl_loadDataDone, QStringLiteral("Done!"));
    forms::set_caption(lbl_calculateDone, QStringLiteral("<---"));
    set_color(lbl_calculateDone, green);
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Memo1, btn_Calc})
        w->setVisible(false);
    const std::string newsName = edit_newsName->text().toStdString();
    const std::string forecastText = edit_forecast->text().toStdString();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lbl_newsName, edit_newsName, lbl_forecast, edit_forecast})
        w->setVisible(false);

    const Results r =
        pellamy::step3(newsName, forecastText, stats, space, symbolAfterValue, forms::user_separators());
    set_text(lbl_bigNewsName, r.newsName);
    set_text(lbl_deviationFinal, r.deviationText);
    set_text(lbl_highReading, r.highText);
    set_text(lbl_lowReading, r.lowText);
    place_low_reading(lbl_highReading, lbl_lowReading, lowReadingPlace, width());
    set_text(lbl_info, r.infoText);
    for (const std::string &line : r.memoLines)
        Memo2->appendPlainText(QString::fromStdString(line));
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_bigNewsName, lbl_deviationFinal, lbl_highReading,
                                                       lbl_lowReading, Memo2, lbl_info})
        w->setVisible(true);
}

} // namespace pellamy
