#pragma once
// A chart over QCustomPlot, as the windows' charts are designed: line and area series that
// take points one at a time, automatic or fixed axes, reset zoom, right-button drag zooms into the
// dragged rectangle (dragging up-left undoes the zoom), left-button drag pans, the wheel does nothing.
// Appending only marks the chart for repainting, so a run of a million points costs no redraws.
// Ctrl+C copies the chart as a picture and Ctrl+S saves it as PNG, SVG or PDF; a right click that
// does not drag (or the menu key) opens a menu with both.
#include <QColor>
#include <QPoint>
#include <memory>
#include <qcustomplot.h>
#include <vector>

class QMenu;
class QRubberBand;

namespace forms {

class Chart;
class GraphPoints;

class Series {
  public:
    void clear();
    void addXY(double x, double y);
    // Appends the points (firstX, ys[0]), (firstX + 1, ys[1]), ... at once: a run's sums by toss.
    void addYs(double firstX, const double *ys, std::size_t count);
    int count() const;
    double x(int index) const;
    double y(int index) const;
    QColor color() const;
    void setColor(const QColor &color);
    QCPGraph *graph() const { return graph_; }

  private:
    friend class Chart;
    Series(Chart *chart, QCPGraph *graph, GraphPoints *points)
        : chart_(chart), graph_(graph), points_(points) {}
    Chart *chart_;
    QCPGraph *graph_;
    GraphPoints *points_; // graph_'s data container
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

// No Q_OBJECT: it adds no signal, and without a meta-object of its own a program that has no chart
// does not load the chart library at its start.
class Chart : public QCustomPlot {
  public:
    explicit Chart(QWidget *parent = nullptr);
    ~Chart() override;

    // The series' colour is the next automatic colour unless one is given.
    Series *addLineSeries(const QString &title, std::optional<QColor> color = std::nullopt);
    // An area series is filled down to the zero line.
    Series *addAreaSeries(const QString &title, std::optional<QColor> color = std::nullopt);
    Series *series(int index) const { return series_.at(std::size_t(index)).get(); }
    int seriesCount() const { return int(series_.size()); }

    void setTitle(const QString &title);
    QString title() const;

    // Fixed axes stay where they are set; automatic axes follow the data (the default).
    void setFixedAxes(double xMin, double xMax, double yMin, double yMax);
    void setAutomaticAxes();
    bool automaticAxes() const { return automatic_; }
    // Undo zoom and scroll: back to automatic scaling, or to the fixed axes.
    void resetZoom();
    bool zoomed() const { return zoomed_; }

    // The bottom axis labels the multiples of `step`; with `widen` the chart takes 2, 5, 10, 20, ...
    // times the step where the labels would overlap at the axis' length, without it every one is
    // labelled.
    void setBottomAxisIncrement(double step, bool widen);
    void setLeftAxisVisible(bool visible);
    // Zoom and pan by mouse, on unless switched off; off, the mouse leaves the axes alone.
    void setMouseNavigation(bool enabled);
    bool mouseNavigation() const { return navigation_; }
    // Space between the chart's edges and its plot, in percent of the chart's height (top,
    // bottom) and width (left, right), kept as the chart is resized.
    void setMarginPercents(double top, double right, double bottom, double left);

    // Brings the plot up to date at once (the next paint would do it anyway).
    void refresh();

    // The chart as a picture of its size, without the controls placed on it: what is copied.
    QImage picture();
    // Puts picture() on the clipboard.
    void copyToClipboard();
    // Asks for a file (PNG, SVG or PDF) and saves the chart there; a name without an extension is
    // saved as PNG, an existing file is replaced only when the user says so. Throws on failure.
    void saveAs();
    // The chart as the file's bytes, by extension ("png", "svg", "pdf").
    QByteArray fileBytes(const QString &extension);
    // The context menu ("Copy", "Save as..."), open while it shows.
    QMenu *contextMenu() const { return menu_; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    friend class Series;
    Series *addSeries(const QString &title, std::optional<QColor> color, bool area);
    void dataChanged();
    void applyRanges();
    void applyMargins();
    // A right press and release this close together is a click, not a drag.
    bool rightClick(QMouseEvent *release);

    std::vector<std::unique_ptr<Series>> series_;
    QCPTextElement *title_ = nullptr;
    bool automatic_ = true, zoomed_ = false, dirty_ = false;
    QCPRange fixedX_{0, 1}, fixedY_{0, 1};
    QRubberBand *band_ = nullptr;
    QPoint bandOrigin_;
    bool panning_ = false;
    QMenu *menu_ = nullptr;
    QPoint rightPress_;
    bool rightPressed_ = false;
    bool navigation_ = true;
    double marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0, marginLeft_ = 0;
    bool percentMargins_ = false;
};

} // namespace forms
