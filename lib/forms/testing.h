#pragma once
// For window tests: a seam that records every message box and answers file dialogs from queues,
// so that no test ever blocks on a modal window. forms_testmain installs one for every test.
#include <QAccessible>
#include <QCheckBox>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "forms/dialogs.h"
#include "testing/files.h"

namespace forms::testing {

struct Message {
    MessageKind kind;
    QString text;
};

class Recorder final : public DialogSeam {
  public:
    void message(MessageKind kind, const QString &text) override;
    std::optional<QString> open_file(QWidget *parent) override;
    std::optional<QString> save_file(QWidget *parent, const QString &types) override;
    Answer question(const QString &text) override;
    bool progress(const QString &text, std::int64_t done, std::int64_t total) override;
    void progress_end() override;

    // Called inside each message box, while it is "open" (for code that must behave while a box shows).
    std::function<void(const Message &)> whileOpen;

    std::vector<Message> messages;
    // Answers for the next dialogs; an empty queue (or nullopt) answers "cancel".
    std::deque<std::optional<QString>> openAnswers, saveAnswers;
    int openAsked = 0, saveAsked = 0;
    // The file types each save dialog offered.
    std::vector<QString> saveTypes;
    // The questions asked, and the answers for the next ones; an empty queue answers Cancel.
    std::vector<QString> questions;
    std::deque<Answer> askAnswers;
    // The `done` of every progress step shown; the box "presses" Cancel once done reaches
    // cancelProgressAt (never when negative). whileProgress runs at each step, as the message loop would.
    std::vector<std::int64_t> progressSteps;
    std::int64_t cancelProgressAt = -1;
    bool progressOpen = false;
    std::function<void()> whileProgress;

    void clear();
    std::vector<QString> texts() const;
};

// The recorder that forms_testmain installed.
Recorder &recorder();

// Runs posted events (deferred repaints, queued signals) without waiting.
void process_events();

// Counts the paint events of the widgets it is installed on as an event filter.
struct PaintCount : QObject {
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// What a screen reader reads of an object, through Qt's accessibility interface (fails the test when
// the object has none).
QAccessibleInterface *accessible(QObject *object);
QString accessible_name(QObject *object);
QAccessible::Role accessible_role(QObject *object);
// Runs one of a control's actions as a screen reader does (QAccessibleActionInterface::toggleAction()
// and the like), then the posted events; false when the control does not offer it. (A button's Press
// is Qt's animated click, which ends a moment later.)
bool accessible_action(QObject *object, const QString &action);

// A control as a screen reader reads it: its role and its name. expect_readings checks each through
// QAccessible, naming the control that reads otherwise by the name it should have.
struct Reading {
    QObject *object;
    QAccessible::Role role;
    QString name;
};
void expect_readings(const std::vector<Reading> &readings);

// The ways a check box changes: a click of the mouse, the Space key, a screen reader's Toggle action,
// and code (setChecked). change_box flips the box one way and runs the posted events.
enum class BoxChange { Mouse, Key, ScreenReader, Code };
inline constexpr BoxChange kBoxChanges[] = {BoxChange::Mouse, BoxChange::Key, BoxChange::ScreenReader,
                                            BoxChange::Code};
const char *box_change_name(BoxChange how);
void change_box(QCheckBox *box, BoxChange how);

} // namespace forms::testing
