#include "forms/chart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRubberBand>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "textfile/textfile.h"

namespace forms {

namespace {
// A chart, named by its title unless it has a name of its own. Put in place by the first chart, so
// that the accessibility of the other windows (forms/accessible.h) does not bring the chart library
// into a program without a chart.
class ChartAccessible final : public QAccessibleWidget {
  public:
    explicit ChartAccessible(Chart *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = static_cast<const Chart *>(widget())->title();
        return s;
    }
};

QAccessibleInterface *chart_accessible(const QString &className, QObject *object) {
    if (className != QLatin1String("QCustomPlot") || !object || !object->isWidgetType())
        return nullptr;
    auto *chart = dynamic_cast<Chart *>(static_cast<QWidget *>(object));
    return chart ? new ChartAccessible(chart) : nullptr;
}

// A graph whose clip takes in the column and row of the axes' far ends (an axis of width W runs
// over W + 1 pixels), so a point at the right end of the bottom axis shows, as at its left end. At a
// ratio of device pixels that is no whole number the axes' near ends fall in the device pixel before
// the clip's edge (x = 15 is device x 22.5 at 1.5, drawn in column 22): the clip takes that pixel in.
class EdgeGraph : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;

  protected:
    QRect clipRect() const override {
        const double ratio = mParentPlot ? mParentPlot->bufferDevicePixelRatio() : 1;
        const int near = ratio == std::floor(ratio) ? 0 : 1;
        return QCPGraph::clipRect().adjusted(-near, -near, 1, 1);
    }
};

// Labels at every multiple of a step, the step widened (1, 2, 5, 10, 20, ... times) only where the
// labels would overlap at the axis' present length.
class WidenedTicker : public QCPAxisTicker {
  public:
    WidenedTicker(QCPAxis *axis, double step) : axis_(axis), step_(step) {}

    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override {
        locale_ = locale, formatChar_ = formatChar, precision_ = precision;
        QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
    }

  protected:
    double getTickStep(const QCPRange &range) override {
        const int length =
            axis_->axisRect()->width() > 0 ? axis_->axisRect()->width() : axis_->parentPlot()->width();
        if (range.size() <= 0 || length <= 0)
            return step_;
        const QFontMetrics fm(axis_->tickLabelFont());
        auto width = [&](double tick) {
            return fm.horizontalAdvance(getTickLabel(tick, locale_, formatChar_, precision_));
        };
        // The widest labels stand at the ends; a label needs its width and a character's room.
        const int room = std::max(width(std::floor(range.lower / step_) * step_),
                                  width(std::ceil(range.upper / step_) * step_)) +
                         fm.horizontalAdvance(QLatin1Char('0'));
        for (double decade = 1; decade < 1e300; decade *= 10)
            for (double times : {1.0, 2.0, 5.0}) {
                const double step = step_ * times * decade;
                if (step / range.size() * length >= room)
                    return step;
            }
        return step_;
    }

  private:
    QCPAxis *axis_;
    double step_;
    QLocale locale_;
    QChar formatChar_ = QLatin1Char('g');
    int precision_ = 6;
};

const QColor kAutoColors[] = {QColor(255, 0, 0), QColor(0, 128, 0),   QColor(255, 255, 0),
                              QColor(0, 0, 255), QColor(255, 0, 255), QColor(0, 128, 128),
                              QColor(128, 0, 0), QColor(128, 128, 0)};
} // namespace

// A graph's points with an append that writes straight into the container's own array: a run's
// points take no copy on the way, and the array grows in place (realloc) and keeps its room when
// cleared, so a second run of ten million points finds its memory ready instead of faulting in
// 160 MB of fresh pages again.
class GraphPoints : public QCPGraphDataContainer {
  public:
    // Appends (firstX, ys[0]), (firstX + 1, ys[1]), ... when none of them goes before the last point,
    // widening [lo, hi] to the values; false (and nothing added) otherwise.
    bool append_ys(double firstX, const double *ys, std::size_t count, double &lo, double &hi) {
        if (!isEmpty() && firstX < (constEnd() - 1)->key)
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            lo = std::min(lo, ys[i]);
            hi = std::max(hi, ys[i]);
            mData.append(QCPGraphData(firstX + double(i), ys[i]));
        }
        return true;
    }
};

void Series::clear() {
    graph_->data()->clear();
    chart_->dataChanged();
}

void Series::addXY(double x, double y) {
    if (graph_->data()->isEmpty()) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
    } else {
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    graph_->addData(x, y);
    chart_->dataChanged();
}

void Series::addYs(double firstX, const double *ys, std::size_t count) {
    if (count == 0)
        return;
    const bool wasEmpty = graph_->data()->isEmpty();
    double lo = ys[0], hi = ys[0];
    if (!points_->append_ys(firstX, ys, count, lo, hi)) { // points among the ones there: merged in
        QVector<QCPGraphData> points(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i) {
            points[qsizetype(i)] = QCPGraphData(firstX + double(i), ys[i]);
            lo = std::min(lo, ys[i]);
            hi = std::max(hi, ys[i]);
        }
        points_->add(points, true);
    }
    const double lastX = firstX + double(count - 1);
    if (wasEmpty) {
        minX_ = firstX;
        maxX_ = lastX;
        minY_ = lo;
        maxY_ = hi;
    } else {
        minX_ = std::min(minX_, firstX);
        maxX_ = std::max(maxX_, lastX);
        minY_ = std::min(minY_, lo);
        maxY_ = std::max(maxY_, hi);
    }
    chart_->dataChanged();
}

int Series::count() const {
    return graph_->data()->size();
}
double Series::x(int index) const {
    return graph_->data()->at(index)->key;
}
double Series::y(int index) const {
    return graph_->data()->at(index)->value;
}
QColor Series::color() const {
    return graph_->pen().color();
}

void Series::setColor(const QColor &color) {
    graph_->setPen(QPen(color, graph_->pen().widthF()));
    if (graph_->brush().style() != Qt::NoBrush)
        graph_->setBrush(color);
    chart_->dataChanged();
}

Chart::Chart(QWidget *parent) : QCustomPlot(parent) {
    static const bool accessible = (QAccessible::installFactory(chart_accessible), true);
    (void)accessible;
    legend->setVisible(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    setInteractions(QCP::iRangeDrag);
    axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    axisRect()->setRangeZoom(Qt::Orientations());
    setNoAntialiasingOnDrag(true);
    // White, with black axes and texts, under any palette; the controls placed on it go with it.
    setBackground(Qt::white);
    use_classic_colours(this);

    // The mouse's context menu opens from the right button's release (a press may start a zoom).
    menu_ = new QMenu(this);
    QAction *copy = menu_->addAction(QStringLiteral("&Copy"));
    QAction *save = menu_->addAction(QStringLiteral("&Save as..."));
    copy->setShortcut(QKeySequence::Copy);
    save->setShortcut(QKeySequence::Save);
    for (QAction *a : {copy, save}) {
        a->setShortcutContext(Qt::WindowShortcut); // a field that has the focus keeps its own Ctrl+C
        addAction(a);
    }
    on(copy, &QAction::triggered, this, [this] { copyToClipboard(); });
    on(save, &QAction::triggered, this, [this] { saveAs(); });
}

Chart::~Chart() = default;

Series *Chart::addLineSeries(const QString &title, std::optional<QColor> color) {
    return addSeries(title, color, false);
}

Series *Chart::addAreaSeries(const QString &title, std::optional<QColor> color) {
    return addSeries(title, color, true);
}

Series *Chart::addSeries(const QString &title, std::optional<QColor> color, bool area) {
    QCPGraph *g = new EdgeGraph(xAxis, yAxis);
    auto points = QSharedPointer<GraphPoints>::create();
    g->setData(points);
    g->setName(title);
    g->setAdaptiveSampling(true);
    g->setLineStyle(QCPGraph::lsLine);
    g->setScatterStyle(QCPScatterStyle::ssNone);
    QColor c = color.value_or(kAutoColors[series_.size() % std::size(kAutoColors)]);
    g->setPen(QPen(c, 1));
    if (area)
        g->setBrush(c);
    series_.push_back(std::unique_ptr<Series>(new Series(this, g, points.data())));
    dataChanged();
    return series_.back().get();
}

void Chart::setTitle(const QString &text) {
    if (!title_) {
        plotLayout()->insertRow(0);
        // The chart's font, bold and a point larger (at the 96 dots an inch of the windows' pixel
        // sizes), measured and drawn alike whatever the application's font is.
        QFont bold = font();
        bold.setBold(true);
        if (bold.pixelSize() > 0)
            bold.setPixelSize(qRound(bold.pixelSize() + 96.0 / 72.0));
        else
            bold.setPointSizeF(bold.pointSizeF() + 1);
        title_ = new QCPTextElement(this, text, bold);
        plotLayout()->addElement(0, 0, title_);
    }
    title_->setText(text);
    dataChanged();
}

QString Chart::title() const {
    return title_ ? title_->text() : QString();
}

void Chart::setFixedAxes(double xMin, double xMax, double yMin, double yMax) {
    automatic_ = false;
    zoomed_ = false;
    fixedX_ = QCPRange(xMin, xMax);
    fixedY_ = QCPRange(yMin, yMax);
    dataChanged();
}

void Chart::setAutomaticAxes() {
    automatic_ = true;
    zoomed_ = false;
    dataChanged();
}

void Chart::resetZoom() {
    zoomed_ = false;
    refresh();
}

void Chart::setBottomAxisIncrement(double step, bool widen) {
    if (widen) {
        xAxis->setTicker(QSharedPointer<WidenedTicker>::create(xAxis, step));
    } else {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(step);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        xAxis->setTicker(ticker);
    }
    dataChanged();
}

void Chart::setLeftAxisVisible(bool visible) {
    yAxis->setVisible(visible);
    dataChanged();
}

void Chart::setMouseNavigation(bool enabled) {
    navigation_ = enabled;
    setInteractions(enabled ? QCP::Interactions(QCP::iRangeDrag) : QCP::Interactions());
    if (!enabled && band_)
        band_->hide();
    panning_ = false;
}

void Chart::setMarginPercents(double top, double right, double bottom, double left) {
    marginTop_ = top, marginRight_ = right, marginBottom_ = bottom, marginLeft_ = left;
    percentMargins_ = true;
    applyMargins();
    dataChanged();
}

void Chart::applyMargins() {
    if (!percentMargins_)
        return;
    auto px = [](double percent, int size) { return int(std::lround(percent * size / 100.0)); };
    plotLayout()->setMargins(QMargins(px(marginLeft_, width()), px(marginTop_, height()),
                                      px(marginRight_, width()), px(marginBottom_, height())));
}

void Chart::resizeEvent(QResizeEvent *event) {
    applyMargins();
    // QCustomPlot draws the chart again at a resize (the first one comes as the window is first
    // shown): with the ranges the data asks for, so that the paint after it need not draw it again.
    if (dirty_) {
        dirty_ = false;
        applyRanges();
    }
    QCustomPlot::resizeEvent(event);
}

void Chart::dataChanged() {
    if (dirty_)
        return; // a repaint is already due
    dirty_ = true;
    update();
}

void Chart::applyRanges() {
    if (zoomed_)
        return;
    if (!automatic_) {
        xAxis->setRange(fixedX_);
        yAxis->setRange(fixedY_);
        return;
    }
    bool any = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const auto &s : series_) {
        if (s->count() == 0)
            continue;
        if (!any) {
            x0 = s->minX_, x1 = s->maxX_, y0 = s->minY_, y1 = s->maxY_;
            any = true;
        } else {
            x0 = std::min(x0, s->minX_), x1 = std::max(x1, s->maxX_);
            y0 = std::min(y0, s->minY_), y1 = std::max(y1, s->maxY_);
        }
    }
    if (!any) {
        x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    }
    if (x1 - x0 <= 0)
        x0 -= 1, x1 += 1;
    if (y1 - y0 <= 0)
        y0 -= 1, y1 += 1;
    double my = (y1 - y0) * 0.02;
    xAxis->setRange(x0, x1);
    yAxis->setRange(y0 - my, y1 + my);
}

void Chart::refresh() {
    dirty_ = false;
    applyRanges();
    replot(rpImmediateRefresh);
}

void Chart::paintEvent(QPaintEvent *event) {
    if (dirty_) {
        dirty_ = false;
        applyRanges();
        // The plot is drawn for this paint: the update that replot asks for would paint it once more.
        const bool disabled = testAttribute(Qt::WA_UpdatesDisabled);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        replot(rpQueuedRefresh);
        setAttribute(Qt::WA_UpdatesDisabled, disabled);
    }
    QCustomPlot::paintEvent(event);
}

void Chart::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::RightButton) {
        rightPress_ = event->pos();
        rightPressed_ = true;
    }
    if (!navigation_) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        bandOrigin_ = event->pos();
        if (!band_)
            band_ = new QRubberBand(QRubberBand::Rectangle, this);
        band_->setGeometry(QRect(bandOrigin_, QSize()));
        band_->show();
        return;
    }
    panning_ = event->button() == Qt::LeftButton;
    QCustomPlot::mousePressEvent(event);
}

void Chart::mouseMoveEvent(QMouseEvent *event) {
    if (!navigation_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (band_ && band_->isVisible()) {
        band_->setGeometry(QRect(bandOrigin_, event->pos()).normalized());
        return;
    }
    if (panning_ && (event->buttons() & Qt::LeftButton)) {
        if (!zoomed_) {
            // The user takes the axes over: keep them where they are while panning.
            zoomed_ = true;
            applyRanges();
        }
    }
    QCustomPlot::mouseMoveEvent(event);
}

void Chart::mouseReleaseEvent(QMouseEvent *event) {
    if (rightClick(event))
        return;
    if (!navigation_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton && band_ && band_->isVisible()) {
        band_->hide();
        QPoint end = event->pos();
        if (end.x() < bandOrigin_.x() || end.y() < bandOrigin_.y()) {
            resetZoom();
            return;
        }
        QRect r = QRect(bandOrigin_, end).normalized();
        if (r.width() < 3 || r.height() < 3)
            return;
        if (!zoomed_) {
            applyRanges();
            zoomed_ = true;
        }
        xAxis->setRange(xAxis->pixelToCoord(r.left()), xAxis->pixelToCoord(r.right()));
        yAxis->setRange(yAxis->pixelToCoord(r.bottom()), yAxis->pixelToCoord(r.top()));
        replot(rpQueuedRefresh);
        return;
    }
    panning_ = false;
    QCustomPlot::mouseReleaseEvent(event);
}

void Chart::wheelEvent(QWheelEvent *event) {
    event->ignore();
}

bool Chart::rightClick(QMouseEvent *release) {
    if (release->button() != Qt::RightButton || !rightPressed_)
        return false;
    rightPressed_ = false;
    if ((release->pos() - rightPress_).manhattanLength() >= QApplication::startDragDistance())
        return false;
    if (band_)
        band_->hide();
    menu_->popup(release->globalPosition().toPoint());
    return true;
}

void Chart::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) // the menu key; the mouse's opens on release
        menu_->popup(event->globalPos());
}

QImage Chart::picture() {
    if (dirty_)
        refresh();
    return toPixmap(width(), height(), 1.0).toImage();
}

void Chart::copyToClipboard() {
    QGuiApplication::clipboard()->setImage(picture());
}

QByteArray Chart::fileBytes(const QString &extension) {
    if (dirty_)
        refresh();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString ext = extension.toLower();
    if (ext == QLatin1String("png")) {
        picture().save(&buffer, "PNG");
    } else if (ext == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(title());
        QCPPainter painter;
        if (painter.begin(&svg)) {
            toPainter(&painter, width(), height());
            painter.end();
        }
    } else if (ext == QLatin1String("pdf")) {
        // One page of the chart's size in points, drawn as vectors, as QCustomPlot's savePdf does.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(application_title());
        pdf.setTitle(title());
        pdf.setPageLayout(QPageLayout(QPageSize(size(), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QCPPainter painter;
        if (painter.begin(&pdf)) {
            painter.setMode(QCPPainter::pmVectorized);
            painter.setMode(QCPPainter::pmNoCaching);
            painter.setWindow(rect());
            toPainter(&painter, width(), height());
            painter.end();
        }
    }
    return bytes;
}

void Chart::saveAs() {
    const std::optional<QString> chosen =
        save_file_dialog(this, QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"));
    if (!chosen)
        return;
    QString path = *chosen;
    QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty()) {
        path += QStringLiteral(".png");
        extension = QStringLiteral("png");
    }
    if (extension != QLatin1String("png") && extension != QLatin1String("svg") &&
        extension != QLatin1String("pdf")) {
        show_message(
            QStringLiteral("A chart is saved as a PNG, SVG or PDF file: end the file's name in .png, .svg "
                           "or .pdf."));
        return;
    }
    const std::string file = path.toStdString();
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir())
            textfile::throw_file_error(EISDIR, file);
        if (!info.isFile())
            throw textfile::FileError("The file \"" + file +
                                          "\" is not a plain file (a pipe or a device) and is not "
                                          "replaced",
                                      EINVAL, file);
        if (ask_to_replace(path) != Answer::Yes)
            return;
    }
    const QByteArray bytes = fileBytes(extension);
    if (bytes.isEmpty())
        throw textfile::Error("The chart could not be drawn as " + extension.toUpper().toStdString() + ".");
    textfile::save_bytes(file, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace forms
