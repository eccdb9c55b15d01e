#include "forms/style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <optional>

namespace forms {

namespace {

// The base style's icon, asked for at its first use. Pixmaps are asked for at device pixels (a
// device pixel ratio of 1), as an icon engine is asked.
class LaterIcon final : public QIconEngine {
  public:
    LaterIcon(const QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("forms::LaterIcon"); }
    QIconEngine *clone() const override { return new LaterIcon(*this); }

  private:
    const QIcon &icon() {
        if (!icon_) {
            QStyleOption option;
            option.direction = direction_;
            // The style that made it, or the application's when that one has gone.
            const QStyle *style = style_ ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_, &option);
        }
        return *icon_;
    }
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon Style::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        const Qt::LayoutDirection direction = option   ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        return QIcon(new LaterIcon(baseStyle(), icon, direction));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void install_style() {
    if (dynamic_cast<const Style *>(QApplication::style()))
        return;
    // A style of the same kind as Qt's choice, which goes once this one takes its place.
    QApplication::setStyle(new Style(QApplication::style()->name()));
}

} // namespace forms
