/*
 * Builds the window's controls and leads them through three states: paste and save, check and
 * enter a forecast, show results. Each step shows and hides its own set of widgets, and this
 * visibility is what keeps the buttons in order. Saving parses the pasted text and keeps its
 * statistics, unit and separator in the form's fields, which the calculation later reads together
 * with the typed name and forecast. The first step both opens the window and serves Reset; it
 * leaves those fields and the results history as they are.
 */
#include "pellamy/Unit1.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/memo.h"
#include "pellamy/release_parser.h"
#include "textfile/kept.h"
#include "update_check/version_check.h"

#include <QColor>
#include <QPoint>

namespace pellamy {

namespace {

const QString fontName = QStringLiteral("MS Sans Serif");
// In the status labels green marks a step that is current or done and red one that waits; the
// results use green for the high reading and red for the low one.
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);
const QColor navy(0, 0, 128);
// Used when the label is made and again at each calculation, so a reading that was moved aside can
// return to its place.
const QPoint lowReadingPlace(360, 230);

// A label whose text is shown as it stands (no accelerator); it sizes itself to the text.
forms::Label *text_label(QWidget *parent, int left, int top, const QFont &font,
                         const QColor &colour = QColor()) {
    auto *label = new forms::Label(parent, QString(), left, top, font, colour);
    label->setShowAccelChar(false);
    return label;
}

// Unlike text_label this leaves the accelerator setting alone, so a literal ampersand in a caption
// is written "&&".
forms::Label *caption_label(QWidget *parent, const QString &caption, int left, int top, const QFont &font,
                            const QColor &colour = QColor()) {
    return new forms::Label(parent, caption, left, top, font, colour);
}

void set_text(forms::Label *label, const std::string &text) {
    label->setCaption(QString::fromStdString(text));
}

// The low reading stands at its designed place beside the high one. A long high text (a mean written
// with 15 digits) would run under it: it then follows that text on the same line, or goes on the line
// below when the window is too narrow for both.
void place_low_reading(QLabel *high, QLabel *low, const QPoint &designed, int clientWidth) {
    // With the high label at x = 80 and the designed place at x = 360, a high text up to 264 wide
    // leaves the low one there (80 + 264 + 16 = 360). At 300 wide the low one moves to x = 396,
    // provided it is at most 314 wide in a window of 710; otherwise it goes below.
    const int gap = 16;
    const int highRight = high->x() + high->width();
    if (highRight + gap <= designed.x())
        low->move(designed);
    else if (highRight + gap + low->width() <= clientWidth)
        low->move(highRight + gap, high->y());
    else
        low->move(high->x(), high->y() + high->height());
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    // The controls must exist first: FormCreate extends the title set here and shows and hides the
    // widgets.
    create_controls();
    FormCreate();
}

void TForm1::create_controls() {
    // Ends in blanks because set_ver appends the version to it.
    setWindowTitle(QStringLiteral("Pellamy, ver.:  "));
    setFont(forms::font(fontName, 11));
    // Button-face background, the ground the labels' green, red and navy are made for. (Not through the
    // background role: that would turn the children's text role into ButtonText and drop the labels'
    // colours.)
    forms::use_classic_colours(this);
    setAutoFillBackground(true);
    forms::fix_client_size(this, 710, 464);

    const QFont bold16 = forms::font(fontName, 16, forms::Bold);
    const QFont status16 = forms::font(fontName, 16, forms::Bold | forms::Italic);
    const QFont regular11 = forms::font(fontName, 11);
    // A paste of many lines scrolls.
    const forms::MemoOptions memoOptions{.wordWrap = true, .scrollBars = forms::ScrollBars::AsNeeded};

    Label1 = caption_label(this, QStringLiteral("1.) Create data source:"), 16, 16, bold16);
    lbl_createDataSourceDone = caption_label(this, QStringLiteral("<---"), 232, 16, status16, green);
    Label6 = caption_label(this, QStringLiteral("2.) Load data, check:"), 16, 48, bold16);
    lbl_loadDataDone = caption_label(this, QStringLiteral("..waiting"), 232, 48, status16, red);
    Label7 = caption_label(this, QStringLiteral("3.) Calculate:"), 16, 80, bold16);
    lbl_calculateDone = caption_label(this, QStringLiteral("..waiting"), 232, 80, status16, red);
    Label3 =
        caption_label(this, QStringLiteral("Copy && paste data here:"), 56, 176, forms::font(fontName, 16));

    Memo1 = forms::memo(this, 56, 200, 481, 225, memoOptions, regular11);
    btn_SaveData = forms::button(this, QStringLiteral("Save data"), 568, 392, 121, 33, regular11);

    lbl_newsName = caption_label(this, QStringLiteral("News name:"), 352, 176, forms::font(fontName, 13));
    edit_newsName = forms::edit(this, QString(), 432, 176, 257, 21, forms::font(fontName, 11, forms::Bold));
    lbl_forecast = caption_label(this, QStringLiteral("Forecast:"), 544, 224, forms::font(fontName, 13));
    edit_forecast = forms::edit(this, QString(), 608, 224, 81, 21, forms::font(fontName, 11, forms::Bold));
    // Has the same place and size as btn_SaveData. Step 1 shows one and hides the other, and step
    // 2 swaps them, so they are not seen together.
    btn_Calc = forms::button(this, QStringLiteral("Calculate"), 568, 392, 121, 33, regular11);
    forms::name_by(Memo1, Label3);
    forms::name_by(edit_newsName, lbl_newsName);
    forms::name_by(edit_forecast, lbl_forecast);

    lbl_bigNewsName = text_label(this, 80, 144, forms::font(fontName, 19, forms::Bold));
    lbl_deviationFinal = text_label(this, 80, 200, forms::font(fontName, 19, forms::Bold), navy);
    lbl_highReading = text_label(this, 80, 230, forms::font(fontName, 16), green);
    lbl_lowReading =
        text_label(this, lowReadingPlace.x(), lowReadingPlace.y(), forms::font(fontName, 16), red);
    lbl_info = text_label(this, 80, 275, regular11);

    // Overlaps the area of Memo1, which step3 hides before this one is shown.
    Memo2 = forms::memo(this, 80, 296, 537, 129, memoOptions, forms::font(fontName, 13));
    Memo2->setAccessibleName(QStringLiteral("Results")); // the history of calculations, without a caption
    btn_reset = forms::button(this, QStringLiteral("Reset"), 632, 8, 59, 17,
                              forms::font(fontName, 11, forms::Bold | forms::Italic));
    btn_downloadNewVersion = forms::button(this, QStringLiteral("* Download new version *"), 427, 48, 233, 36,
                                           forms::font(fontName, 16, forms::Italic));

    // Design state: everything hidden except the three (empty) result labels.
    for (QWidget *w : std::initializer_list<QWidget *>{
             Label1, lbl_createDataSourceDone, Label6, lbl_loadDataDone, Label7, lbl_calculateDone, Label3,
             Memo1, btn_SaveData, lbl_newsName, edit_newsName, lbl_forecast, edit_forecast, btn_Calc,
             lbl_bigNewsName, lbl_info, Memo2, btn_reset, btn_downloadNewVersion})
        w->setVisible(false);

    // Keyboard focus order.
    QWidget *order[] = {btn_reset,     Memo1,    btn_SaveData, edit_newsName,
                        edit_forecast, btn_Calc, Memo2,        btn_downloadNewVersion};
    // Links neighbours, so 8 widgets need 7 calls; the i + 1 in the condition keeps order[i + 1]
    // inside the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    forms::on(btn_SaveData, &QPushButton::clicked, this, [this] { btn_SaveDataClick(); });
    forms::default_button(btn_Calc, {edit_newsName, edit_forecast});
    forms::on(btn_Calc, &QPushButton::clicked, this, [this] { btn_CalcClick(); });
    forms::on(btn_reset, &QPushButton::clicked, this, [this] { btn_resetClick(); });
    forms::on(btn_downloadNewVersion, &QPushButton::clicked, this, [this] { btn_downloadNewVersionClick(); });
}

void TForm1::FormCreate() {
    forms::guard([this] {
        // Comes first because it fills s_ver, which the update check sends along, and clears
        // updateAvailable, which would otherwise wipe out the check's result.
        set_ver();
        step1();
        check_updates();
        // Read once, right after the check. None of the three steps touches this button, so it
        // stays visible through calculations and resets.
        if (updateAvailable)
            btn_downloadNewVersion->setVisible(true);
    });
}

// Built afresh at each call from the current s_ver, so set_ver has to run before it.
update_check::UpdateParams TForm1::update_params() const {
    return update_check::UpdateParams{s_ver, "/software/pellamy/ver.info", "/software/src/pellamy.exe", ""};
}

void TForm1::set_ver() {
    s_ver = kVersion;
    updateAvailable = false;
    setWindowTitle(windowTitle() + QString::fromStdString(s_ver));
}

void TForm1::check_updates() {
    update_check::startup_check(update_params(), updateAvailable);
}

void TForm1::btn_downloadNewVersionClick() {
    update_check::download_new_version(update_params());
}

void TForm1::btn_SaveDataClick() {
    // Takes the pasted lines now, because step2 later replaces the memo's text with the listing.
    // The save object is a local that outlives the cleanUp_data call using it by reference.
    textfile::BackgroundSave pasted = start_save_pasted(dataFileName, forms::memo_lines(Memo1));
    // A data file changed on disk since this program last read or wrote it was kept first: say so.
    if (const std::string note = textfile::take_kept_note(dataFileName); !note.empty())
        forms::show_message(note);
    cleanUp_data(pasted);
}

void TForm1::cleanUp_data(textfile::BackgroundSave &pasted) {
    // The pellamy:: prefix is needed: inside the class the plain name finds the member, not the
    // free function. The same holds for step2 and step3 below.
    CleanedUp cleaned = pellamy::cleanUp_data(dataFileName, pasted, KeepRecords::No);
    // The check listing is made while the record form's save waits for the disk; the state changes
    // only once the data file has been rewritten.
    CheckListing listing;
    // Fills listing.text through the last argument and returns the statistics for the same
    // listing.
    listing.stats = pellamy::step2(cleaned, forms::decimal_separator(), listing.text);
    // A reference into cleaned, which lives until the end of this method. The fields are assigned
    // only after both calls above have returned, so an exception from either leaves the earlier
    // values in place.
    const ParsedTable &table = cleaned.table;
    space = table.space;
    _s = table.s;
    symbolAfterValue = table.symbolAfterValue;
    pocetZaznamov = table.pocetZaznamov;
    // Hands the text over without a copy; listing is not used after this.
    step2(std::move(listing));
}

void TForm1::btn_CalcClick() {
    step3();
}

void TForm1::btn_resetClick() {
    step1();
}

// Brings the window to its starting state from any step. The name and forecast fields are hidden
// but keep their text, and Memo2 keeps its earlier results, so a later calculation adds to them.
void TForm1::step1() {
    for (QWidget *w :
         std::initializer_list<QWidget *>{btn_reset, Label3, Memo1, btn_SaveData, Label1, Label6, Label7,
                                          lbl_createDataSourceDone, lbl_loadDataDone, lbl_calculateDone})
        w->setVisible(true);
    // Needs no colour change, unlike the other two: this label is created green and no step
    // recolours it.
    lbl_createDataSourceDone->setCaption(QStringLiteral("<---"));
    lbl_loadDataDone->setCaption(QStringLiteral("..waiting"));
    lbl_loadDataDone->setColour(red);
    lbl_calculateDone->setCaption(QStringLiteral("..waiting"));
    lbl_calculateDone->setColour(red);
    Memo1->clear();
    Label3->setCaption(QStringLiteral("Copy && paste data here:"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             btn_Calc, edit_forecast, edit_newsName, lbl_bigNewsName, lbl_deviationFinal, lbl_forecast,
             lbl_highReading, lbl_info, lbl_lowReading, lbl_newsName, Memo2})
        w->setVisible(false);
}

void TForm1::step2(CheckListing listing) {
    lbl_createDataSourceDone->setCaption(QStringLiteral("Done!"));
    lbl_loadDataDone->setCaption(QStringLiteral("<---"));
    lbl_loadDataDone->setColour(green);
    Label3->setCaption(QStringLiteral("Check data:"));
    btn_SaveData->setVisible(false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lbl_newsName, edit_newsName, lbl_forecast, edit_forecast, btn_Calc})
        w->setVisible(true);

    // Kept for step3, which runs on a later click, when the listing itself is gone.
    stats = listing.stats;
    pocetZaznamov = stats.count;
    // Its lines each ended by "\n"; none of them is empty.
    if (!listing.text.empty())
        listing.text.pop_back();
    // With its last "\n" dropped the text does not end in an empty line: "a\nb\n" is shown as two
    // lines. The check for an empty text is needed because pop_back on an empty string is
    // undefined.
    forms::set_memo_text(Memo1, listing.text);
    if (stats.count == 0)
        forms::show_message(std::string(noRecordsMessage));
}

// Needs the statistics, separator and unit stored by a save; Calculate becomes visible only in
// step 2, after they are set. Reset stays visible throughout and is the way back.
void TForm1::step3() {
    lbl_loadDataDone->setCaption(QStringLiteral("Done!"));
    lbl_calculateDone->setCaption(QStringLiteral("<---"));
    lbl_calculateDone->setColour(green);
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Memo1, btn_Calc})
        w->setVisible(false);
    const std::string newsName = edit_newsName->text().toStdString();
    // The forecast goes on as typed, without a check here.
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
    // Must follow the set_text calls, because it measures both labels and their widths depend on
    // the new texts.
    place_low_reading(lbl_highReading, lbl_lowReading, lowReadingPlace, width());
    set_text(lbl_info, r.infoText);
    // Appends instead of replacing, so the lines of earlier calculations stay above the new ones.
    for (const std::string &line : r.memoLines)
        Memo2->appendPlainText(QString::fromStdString(line));
    for (QWidget *w : std::initializer_list<QWidget *>{lbl_bigNewsName, lbl_deviationFinal, lbl_highReading,
                                                       lbl_lowReading, Memo2, lbl_info})
        w->setVisible(true);
}

} // namespace pellamy
