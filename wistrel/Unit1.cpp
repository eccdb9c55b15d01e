/*
 * Builds the main window's controls and joins them to the session's records. Adding or deleting
 * changes session.states first, then refresh_list tells ListView1 which rows differ; the list
 * fetches its text and colours through callbacks that read the records directly. shown_ holds the
 * fingerprints of the rows the list was last told of, so the two must change together. Closing and
 * session end both save through the session: closing reports by boxes or an exception, session end
 * by a returned text.
 */
#include "wistrel/Unit1.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/session_end.h"
#include "forms/window.h"
#include "textfile/textfile.h"

namespace wistrel {

namespace {

using forms::qs;

const QString fontName = QStringLiteral("Tahoma");

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    // The controls must exist before FormCreate, which fills combo_symbol and ListView1.
    create_controls();
    forms::guard([this] { FormCreate(); });
}

// The list reads the records as it draws: it is let go of them before they end, since the controls
// outlive the window's own members.
TForm1::~TForm1() {
    ListView1->setRows(0, nullptr);
    ListView1->OnCustomDrawItem = nullptr;
}

void TForm1::create_controls() {
    setWindowTitle(QStringLiteral("Wistrel"));
    setFont(forms::font(fontName, 11));
    resize(441, 289);

    const QFont small = forms::font(fontName, 9, forms::Italic);

    Panel1 = forms::panel(this, 8, 8, 425, 65);
    Label1 = forms::auto_label(Panel1, QStringLiteral("Name (symbol):"), 8, 3, font());
    combo_symbol = new forms::ComboBox(Panel1, 8, 22, 97, 21);
    Label2 = forms::auto_label(Panel1, QStringLiteral("State of market:"), 120, 3, font());
    // The state names are string views, so each is converted with its explicit length rather than
    // as a null-terminated string.
    QStringList names;
    for (std::string_view name : stateNames)
        names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    combo_state = new forms::ComboBox(Panel1, 120, 22, 169, 21, names);
    btn_addRecord = forms::button(Panel1, QStringLiteral("Add / update"), 328, 22, 90, 21);
    CheckBox1 = forms::check_box(Panel1, QStringLiteral("Colors"), 8, 45, 50, 17);
    CheckBox1->setFont(small);
    Button1 = forms::button(Panel1, QStringLiteral("Refresh list"), 60, 45, 80, 18, small);
    btn_unlockDel = forms::button(Panel1, QStringLiteral("u"), 308, 45, 18, 18, small);
    btn_delRecord = forms::button(Panel1, QStringLiteral("Delete"), 328, 45, 89, 18, small);
    // Delete starts locked; btn_unlockDelClick opens it for one use, and btn_delRecordClick locks
    // it again.
    btn_delRecord->setEnabled(false);
    forms::name_by(combo_symbol, Label1);
    forms::name_by(combo_state, Label2);
    btn_unlockDel->setAccessibleName(QStringLiteral("Unlock Delete")); // its caption is a bare "u"

    ListView1 = new forms::ListView(this, 8, 79, 425, 194);
    ListView1->setAccessibleName(QStringLiteral("Records")); // the list has no caption beside it
    ListView1->addColumn(QStringLiteral("Symbol"), 100);
    ListView1->addColumn(QStringLiteral("Market state"), 425 - 100 - 5);
    // The list starts with no rows, matching the empty shown_; refresh_list adds them later, and
    // cell_text supplies their text from then on.
    ListView1->setRows(0, [this](int row, int column) { return cell_text(row, column); });
    ListView1->OnCustomDrawItem = [this](int row, QColor &colour) {
        ListView1AdvancedCustomDrawItem(row, colour);
    };

    combo_symbol->OnChange = [this] { combo_symbolChange(); };
    forms::default_button(btn_addRecord, {combo_symbol->lineEdit(), combo_state->lineEdit()});
    forms::on(btn_addRecord, &QPushButton::clicked, this, [this] { btn_addRecordClick(); });
    forms::on(btn_delRecord, &QPushButton::clicked, this, [this] { btn_delRecordClick(); });
    forms::on(btn_unlockDel, &QPushButton::clicked, this, [this] { btn_unlockDelClick(); });
    forms::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    forms::on_resize(this, [this] { FormResize(); });
    forms::on_close(this, [this] { FormClose(); });
    forms::on_session_end(this, [this] { return write_states(); });
}

// ---- Start-up and closing --------------------------------------------------------------------

void TForm1::FormCreate() {
    // When loading throws, refresh_list is skipped. That leaves nothing out of step, since the
    // session has emptied the records and the list still has no rows.
    load_states();
    refresh_list();
}

void TForm1::load_states() {
    session.load_states(); // a failure is shown; the lists stay empty
    combo_symbol->addListItems(session.states.symbolList);
}

void TForm1::save_states() {
    const CloseResult r = session.save_states();
    // The note about the kept copy comes first, because the throw below would skip it and the
    // session tells it only once.
    if (!r.keptNote.empty())
        forms::show_message(r.keptNote);
    // A first failed save leaves FormClose by this exception, with the records still only in
    // memory. After a second failure the message is shown and the function returns normally, so
    // the closing goes on.
    if (r.keepOpen)
        throw textfile::Error(r.message);
    if (!r.error.empty())
        forms::show_error(r.message);
}

void TForm1::FormClose() {
    save_states();
}

std::string TForm1::write_states() {
    // Unlike save_states, this shows no box and ignores keepOpen: all there is to tell goes back
    // as text. A kept-copy note and a failure message are joined by a line break, and a clean save
    // gives an empty text.
    const CloseResult r = session.save_states();
    return r.error.empty() ? r.keptNote : r.keptNote + (r.keptNote.empty() ? "" : "\r\n") + r.message;
}

void TForm1::FormResize() {
    const QSize outer = forms::outer_size(this);
    const ListLayout layout = list_layout(outer.width(), outer.height());
    ListView1->resize(layout.width, layout.height);
    ListView1->setColumnWidth(0, layout.symbolColumn);
    ListView1->setColumnWidth(1, layout.stateColumn);
}

// ---- The records -----------------------------------------------------------------------------

// The list ends up showing every record in order. It is told only of the rows that differ from what
// it showed, so that a list of many records stays quick and keeps its selection and scroll position;
// the whole list is drawn again.
void TForm1::refresh_list() {
    // The change is worked out against the old shown_, which is replaced only after the list has
    // been told. Storing the new prints earlier would make every comparison come out equal, and
    // the list would keep its old row count.
    std::vector<std::uint64_t> records = record_fingerprints(session.states);
    const ListChange change = list_change(shown_, records);
    ListView1->replaceRows(static_cast<int>(change.first), static_cast<int>(change.removed),
                           static_cast<int>(change.inserted));
    shown_ = std::move(records);
    // Needed even when no row differs: ticking "Colors" has no handler of its own, so "Refresh
    // list" is what redraws every row with the new setting.
    ListView1->viewport()->update();
}

QString TForm1::cell_text(int row, int column) const {
    const auto k = static_cast<std::size_t>(row);
    // Between a removal and the following refresh_list the list still has one row more than there
    // are records, so a row past the end gives an empty text.
    if (row < 0 || k >= session.states.size())
        return QString();
    return qs(column == 0 ? session.states.symbolList[k] : session.states.stateList[k]);
}

void TForm1::btn_addRecordClick() {
    const QString symbol = combo_symbol->text();
    const std::string state = combo_state->text().toStdString();
    // Checked before anything changes: a refused record throws here, leaving the records, the list
    // and the symbol box as they were.
    check_record(symbol.toStdString(), state);
    session.states.add_or_update(symbol.toStdString(), state);
    refresh_list();
    combo_symbol->addListItem(symbol);
}

void TForm1::btn_delRecordClick() {
    // A symbol that is not found removes nothing, but Delete is locked again all the same.
    session.states.remove(combo_symbol->text().toStdString());
    btn_delRecord->setEnabled(false);
    refresh_list();
}

void TForm1::btn_unlockDelClick() {
    btn_delRecord->setEnabled(true);
}

void TForm1::Button1Click() {
    refresh_list();
}

void TForm1::combo_symbolChange() {
    // Only an exact match fills in the state; while a new symbol is being typed, the chosen state
    // stays as it is.
    if (const auto k = session.states.find(combo_symbol->text().toStdString()))
        combo_state->setText(qs(session.states.stateList[*k]));
}

// Only the state column's text decides: the record's state, which the row shows.
void TForm1::ListView1AdvancedCustomDrawItem(int row, QColor &textColour) {
    if (!CheckBox1->isChecked() || row < 0 || static_cast<std::size_t>(row) >= session.states.size())
        return;
    // A state without a colour of its own leaves textColour as the list passed it in.
    if (const auto c = state_color(session.states.stateList[static_cast<std::size_t>(row)]))
        textColour = QColor::fromRgb(*c);
}

} // namespace wistrel
