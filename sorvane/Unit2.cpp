/*
 * Ties one memo to the notes file chosen by the last stage click. show_notes fills the memo and
 * remembers the path it read; unchanged compares that path with the session's present target, and
 * closing or a session end writes only when the two differ or the memo was edited. The button, the
 * close and the session end share write_notes, which throws on failure and returns any remark as
 * text for its caller to show.
 */
#include "sorvane/Unit2.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/session_end.h"
#include "forms/window.h"
#include "sorvane/Unit1.h"
#include "textfile/file_messages.h"

namespace sorvane {

TForm2::TForm2(TForm1 &form1) : form1_(form1) {
    forms::make_secondary(this, &form1);
    forms::place_window(this, 711, 281, 360, 246);
    setFont(forms::font(QStringLiteral("Tahoma"), 11));
    Button1 = forms::button(this, QStringLiteral("Set this state active"), 8, 5, 145, 17);
    Button2 = forms::button(this, QStringLiteral("Save data"), 176, 5, 75, 17);
    Memo1 = forms::memo(this, 0, 24, 360, 222, {.wordWrap = true, .scrollBars = forms::ScrollBars::None});
    Memo1->setAccessibleName(QStringLiteral("Notes"));
    forms::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    forms::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    forms::on_resize(this, [this] { FormResize(); });
    forms::on_close(this, [this] { FormClose(); });
    // Ended another way with the window open: what its close writes.
    forms::on_session_end(this,
                          [this] { return isVisible() && !unchanged() ? write_notes() : std::string(); });
    FormCreate();
}

void TForm2::FormCreate() {
    setWindowTitle(QString::fromStdString(form1_.session.notes_caption()));
}

void TForm2::FormResize() {
    // The memo runs under the window's border, as designed.
    const QSize outer = forms::outer_size(this);
    Memo1->resize(outer.width(), outer.height());
}

void TForm2::Button1Click() {
    form1_.set_active_stage();
}

void TForm2::Button2Click() {
    save_notes();
}

// An empty loadedPath_ stands for a load that failed or never ran, so the notes then count as
// changed even if nothing was typed.
bool TForm2::unchanged() const {
    const Target t = form1_.session.notes_target();
    return t.refusal.empty() && !loadedPath_.empty() && t.path == loadedPath_ &&
           !Memo1->document()->isModified();
}

void TForm2::FormClose() {
    if (!unchanged())
        save_notes();
}

void TForm2::show_notes(const std::string &path) {
    // The caption and what a screen reader reads of the window name the currency and stage that both
    // buttons act on.
    setWindowTitle(QString::fromStdString(form1_.session.notes_title()));
    // stage() throws for a number outside 1 to 12, hence the test before its caption is used.
    if (is_stage(form1_.session.ramcekSelected))
        setAccessibleDescription(
            QStringLiteral(
                "Notes of %1 for the stage %2; \"Set this state active\" makes it the active stage of %1.")
                .arg(QString::fromStdString(form1_.session.notes_currency()),
                     QString::fromUtf8(stage(form1_.session.ramcekSelected).caption)));
    forms::show_in_front(this);
    // Cleared before the read: if load throws, the path stays empty and the memo is not taken for
    // an unedited copy of the file.
    loadedPath_.clear();
    try {
        notesFile_.load(Memo1, path);
        loadedPath_ = path;
    } catch (const textfile::FileError &e) {
        forms::show_error(textfile::cannot_open_message(e));
    } catch (const textfile::Error &e) {
        forms::show_error(std::string(e.what()));
    }
}

void TForm2::save_notes() {
    if (const std::string note = write_notes(); !note.empty())
        forms::show_message(note);
}

std::string TForm2::write_notes() {
    const Target t = form1_.session.notes_target();
    // The refusal is thrown, not returned, because callers take a returned text as a remark on a
    // save that went through.
    if (!t.refusal.empty())
        throw textfile::Error(t.refusal);
    forms::MemoFile::Saved saved;
    try {
        saved = notesFile_.save(Memo1, t.path);
    } catch (const textfile::FileError &e) {
        throw textfile::Error(textfile::cannot_create_message(e));
    }
    // Without a write the earlier path stands, so unchanged does not take the memo for the
    // contents of t.path on the strength of this call.
    if (saved.written)
        loadedPath_ = t.path;
    return saved.note;
}

} // namespace sorvane
