#include "forms/testing.h"

#include <QCoreApplication>
#include <filesystem>
#include <unistd.h>

namespace forms::testing {

void Recorder::message(MessageKind kind, const QString &text) {
    messages.push_back({kind, text});
    if (whileOpen)
        whileOpen(messages.back());
}

std::optional<QString> Recorder::open_file(QWidget *) {
    ++openAsked;
    if (openAnswers.empty())
        return std::nullopt;
    auto a = openAnswers.front();
    openAnswers.pop_front();
    return a;
}

std::optional<QString> Recorder::save_file(QWidget *) {
    ++saveAsked;
    if (saveAnswers.empty())
        return std::nullopt;
    auto a = saveAnswers.front();
    saveAnswers.pop_front();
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

TempCurrentDir::TempCurrentDir() {
    namespace fs = std::filesystem;
    old_ = fs::current_path().string();
    static int counter = 0;
    fs::path p = fs::temp_directory_path() /
                 ("ninefold-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(p);
    fs::create_directories(p);
    path_ = p.string();
    fs::current_path(p);
}

TempCurrentDir::~TempCurrentDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::current_path(old_, ec);
    for (auto &e : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void process_events() { QCoreApplication::processEvents(); }

} // namespace forms::testing
