#include "forms/application.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <fontconfig/fontconfig.h>
#include <map>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>

#include "forms/accessible.h"
#include "forms/first_paint.h"
#include "forms/style.h"

namespace forms {

namespace {
QString g_title;
} // namespace

void init_application(const QString &title) {
    set_application_title(title);
    // The window class is the title (StartupWMClass in the entries); Wayland matches the entry's name.
    QGuiApplication::setDesktopFileName(title.toLower());
    register_fonts();
    install_style();
    install_accessibility();
    FirstPaintProbe::install_if_asked();
}

QString application_title() {
    return g_title.isEmpty() ? QApplication::applicationName() : g_title;
}

void set_application_title(const QString &title) {
    g_title = title;
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(QString());
}

namespace {
const char *const kWineFonts = "/usr/share/wine/fonts";

// Qt's fontconfig database leaves bitmap faces out; its own loader takes this one. Registered when
// first asked for, since loading it populates Qt's whole font database, a cost at every start of
// the programs that never use it.
void register_ms_sans_serif() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString msSans = QString::fromLatin1(kWineFonts) + "/ms_sans_serif.ttf";
    if (QFile::exists(msSans))
        QFontDatabase::addApplicationFont(msSans);
}
} // namespace

namespace {
// Through fontconfig rather than QFontDatabase::addApplicationFont: with the latter, Qt 6.4 matches
// "Tahoma" bold to the regular face. Only the regular face is registered: the bold one in fonts-wine
// has strokes hardly heavier than regular, while Qt's emboldening of the regular face reads as bold,
// as the windows' bold captions are meant to. Fontconfig reads its whole configuration first. No Qt
// here: it may run before the application is made.
void add_tahoma() {
    const std::string tahoma = std::string(kWineFonts) + "/tahoma.ttf";
    if (::access(tahoma.c_str(), R_OK) == 0)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(tahoma.c_str()));
}

std::optional<pthread_t> g_fontSetup;

void *font_setup(void *) {
    add_tahoma();
    return nullptr;
}

// The thread starts on another processor than this one: on this one it would take the processor
// from the start it is meant to run beside (the scheduler puts a new thread beside its maker).
bool start_elsewhere(pthread_t &thread) {
    cpu_set_t cpus;
    const int here = sched_getcpu();
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0 || here < 0 || !CPU_ISSET(here, &cpus) ||
        CPU_COUNT(&cpus) < 2)
        return false;
    CPU_CLR(here, &cpus);
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    const bool started = pthread_attr_setaffinity_np(&attr, sizeof cpus, &cpus) == 0 &&
                         pthread_create(&thread, &attr, font_setup, nullptr) == 0;
    pthread_attr_destroy(&attr);
    return started;
}
} // namespace

void start_font_setup() {
    if (g_fontSetup)
        return;
    pthread_t thread;
    if (start_elsewhere(thread) || pthread_create(&thread, nullptr, font_setup, nullptr) == 0)
        g_fontSetup = thread;
}

void finish_font_setup() {
    if (g_fontSetup)
        pthread_join(*std::exchange(g_fontSetup, std::nullopt), nullptr);
}

void register_fonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    if (g_fontSetup)
        finish_font_setup(); // it did the work
    else
        add_tahoma();
}

namespace {
QFont make_font(const QString &family, int pixelSize, int style) {
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    return f;
}

QFont make_font_or_substitute(const QString &family, int pixelHeight, int style) {
    if (family == QLatin1String("MS Sans Serif")) {
        // A bitmap face: Qt offers only its 8 point strike (a 13 pixel cell for an 11 pixel
        // character height), in the regular style. Other heights and styles take Tahoma, the
        // face that succeeded it.
        if (pixelHeight == 11 && style == Regular) {
            register_ms_sans_serif();
            QFont f = make_font(family, 13, style);
            QFontInfo info(f);
            if (info.family() == family && info.pixelSize() == 13)
                return f;
        }
        return make_font("Tahoma", pixelHeight, style);
    }
    return make_font(family, pixelHeight, style);
}
} // namespace

// Each distinct font is made once: its copies share one font, so Qt matches it (fontconfig) and
// opens its face for the first widget that shows it only.
QFont font(const QString &family, int pixelHeight, int style) {
    static std::map<std::tuple<QString, int, int>, QFont> made;
    const auto key = std::make_tuple(family, pixelHeight, style);
    const auto it = made.find(key);
    if (it != made.end())
        return it->second;
    return made.emplace(key, make_font_or_substitute(family, pixelHeight, style)).first->second;
}

char decimal_separator() {
    QString dec = QLocale().decimalPoint();
    return (dec.size() == 1 && dec[0].unicode() < 0x80) ? char(dec[0].unicode()) : '.';
}

textfile::Separators user_separators() {
    return {decimal_separator(), QLocale().groupSeparator().toStdString()};
}

} // namespace forms
