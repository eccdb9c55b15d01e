#pragma once
// The application's style: the one Qt chose (the platform's, or the user's -style), except that the
// pictures of the extension buttons of menu bars and tool bars are made when first drawn. Qt makes one
// with every menu bar, and making it reads an image file whose format Qt finds by asking every image
// plugin in turn (gif, ico, jpeg, svg and their libraries, loaded at the start of each program with a
// menu bar), for a button that shows only when the bar is too narrow for its menus.
#include <QProxyStyle>

namespace forms {

class Style final : public QProxyStyle {
  public:
    // A style of Qt's kind `key` ("fusion"), or over `base`, which it takes.
    explicit Style(const QString &key) : QProxyStyle(key) {}
    explicit Style(QStyle *base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Makes Style the application's style, wrapping the one in force; once (init_application does it).
void install_style();

} // namespace forms
