#include "forms/testing.h"

#include <QCoreApplication>

namespace forms::testing {

void Recorder::message(MessageKind kind, const QString &text) {
    messages.push_back({kind, text});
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
    return cancelProgressAt < 0 || done < cancelProgressAt;
}

void Recorder::progress_end() { progressOpen = false; }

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

void process_events() { QCoreApplication::processEvents(); }

} // namespace forms::testing
