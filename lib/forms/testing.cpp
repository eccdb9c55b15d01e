/*
 * Stands in for real dialogs in window tests and drives widgets as a user or a screen reader
 * would. A test queues answers first, then runs the code under test, whose dialog calls are logged
 * and answered from those queues, and reads the logs afterwards. One recorder serves the whole
 * process, so what a test leaves in it stays until clear() runs. The accessibility helpers share
 * one lookup that fails the test when an object has no interface.
 */
#include "forms/testing.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace forms::testing {

void Recorder::message(MessageKind kind, const QString &text) {
    messages.push_back({kind, text});
    // The message is stored first, so the callback finds it in `messages` too. Its reference
    // points into that vector and holds only until another message is added or the vector is
    // cleared.
    if (whileOpen)
        whileOpen(messages.back());
}

namespace {
// Takes the next queued answer; an empty queue answers "cancel". The text is copied out of an
// engaged optional only (copying the optional itself trips g++ 12's false uninitialized warning).
std::optional<QString> next_answer(std::deque<std::optional<QString>> &answers) {
    if (answers.empty())
        return std::nullopt;
    std::optional<QString> a;
    if (answers.front())
        a.emplace(*answers.front());
    // A queued nullopt is used up like a name: with {nullopt, "a.txt"} the first dialog is
    // cancelled and the second gets "a.txt".
    answers.pop_front();
    return a;
}
} // namespace

std::optional<QString> Recorder::open_file(QWidget *) {
    ++openAsked;
    return next_answer(openAnswers);
}

std::optional<QString> Recorder::save_file(QWidget *, const QString &types) {
    ++saveAsked;
    saveTypes.push_back(types);
    return next_answer(saveAnswers);
}

Answer Recorder::question(const QString &text) {
    questions.push_back(text);
    if (askAnswers.empty())
        return Answer::Cancel;
    const Answer a = askAnswers.front();
    askAnswers.pop_front();
    return a;
}

bool Recorder::progress(const QString &, std::int64_t done, std::int64_t) {
    progressSteps.push_back(done);
    progressOpen = true;
    if (whileProgress)
        whileProgress();
    // Read after whileProgress, which can therefore still cancel this very step. With
    // cancelProgressAt at 50, a `done` of 49 goes on and 50 cancels.
    return cancelProgressAt < 0 || done < cancelProgressAt;
}

void Recorder::progress_end() {
    progressOpen = false;
}

void Recorder::clear() {
    messages.clear();
    progressSteps.clear();
    cancelProgressAt = -1;
    progressOpen = false;
    whileProgress = nullptr;
    openAnswers.clear();
    saveAnswers.clear();
    openAsked = saveAsked = 0;
    saveTypes.clear();
    questions.clear();
    askAnswers.clear();
    whileOpen = nullptr;
}

std::vector<QString> Recorder::texts() const {
    std::vector<QString> t;
    for (const auto &m : messages)
        t.push_back(m.text);
    return t;
}

Recorder &recorder() {
    static Recorder r;
    return r;
}

void process_events() {
    QCoreApplication::processEvents();
}

bool PaintCount::eventFilter(QObject *, QEvent *event) {
    // Adds 1 for a paint event and 0 for others; returning false lets the widget still receive the
    // event.
    count += event->type() == QEvent::Paint;
    return false;
}

QAccessibleInterface *accessible(QObject *object) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // EXPECT records the failure but carries on, so callers must still check for null.
    EXPECT_NE(iface, nullptr) << "no accessible interface";
    return iface;
}

QString accessible_name(QObject *object) {
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QAccessible::Role accessible_role(QObject *object) {
    QAccessibleInterface *iface = accessible(object);
    return iface ? iface->role() : QAccessible::NoRole;
}

bool accessible_action(QObject *object, const QString &action) {
    QAccessibleInterface *iface = accessible(object);
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    process_events();
    return true;
}

void expect_readings(const std::vector<Reading> &readings) {
    for (const Reading &r : readings) {
        // ASSERT leaves the function, so readings after a null object go unchecked, while a wrong
        // role or name lets the loop continue.
        ASSERT_NE(r.object, nullptr) << r.name.toStdString();
        EXPECT_EQ(accessible_role(r.object), r.role) << r.name.toStdString() << " (role 0x" << std::hex
                                                     << int(accessible_role(r.object)) << std::dec << ")";
        EXPECT_EQ(accessible_name(r.object), r.name) << r.name.toStdString();
    }
}

const char *box_change_name(BoxChange how) {
    switch (how) {
    case BoxChange::Mouse:
        return "mouse";
    case BoxChange::Key:
        return "Space key";
    case BoxChange::ScreenReader:
        return "screen reader";
    case BoxChange::Code:
        return "code";
    }
    return "?";
}

void change_box(QCheckBox *box, BoxChange how) {
    const bool was = box->isChecked();
    switch (how) {
    case BoxChange::Mouse:
        // Near the left edge, since a check box takes clicks on its indicator and label only, and
        // the centre of a wide box could miss both.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        break;
    case BoxChange::Key:
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        break;
    case BoxChange::ScreenReader:
        EXPECT_TRUE(accessible_action(box, QAccessibleActionInterface::toggleAction())) << "no Toggle action";
        break;
    case BoxChange::Code:
        box->setChecked(!was);
        break;
    }
    process_events();
    EXPECT_NE(box->isChecked(), was) << box_change_name(how) << " did not change the box";
}

} // namespace forms::testing
