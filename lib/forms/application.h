#pragma once
// The application: its title (the caption of every message box), the fonts the windows are
// designed in, the user's number separators, and the cores' texts as Qt's.
#include <QFont>
#include <QString>
#include <string_view>

#include "textfile/conversions.h"

namespace forms {

// Sets the application title and registers the fonts of the designed windows (Tahoma, MS Sans
// Serif) from Debian's fonts-wine when they are installed.
void init_application(const QString &title);
QString application_title();
void set_application_title(const QString &title);
void register_fonts();
// Fontconfig reads its configuration (tens of files, much of an empty window's start) and the
// classic fonts are registered on a thread of their own while Qt connects to the display:
// application_main starts it just before the application is made, register_fonts waits for it, and
// finish_font_setup where a start ends before that.
void start_font_setup();
void finish_font_setup();

// A font by family and character height in pixels (Tahoma 8 pt at 96 dpi is 11 px). MS Sans Serif
// is a bitmap face of which only the regular 8 point strike is at hand: other heights and styles
// are drawn in Tahoma.
enum FontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };
QFont font(const QString &family, int pixelHeight, int style = Regular);

// The user's decimal and thousands separators, from the default locale.
textfile::Separators user_separators();
char decimal_separator();

// A text of the cores (UTF-8, as std::string) for a window.
inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace forms
