// With the real message boxes: a draw handler that fails on every paint opens one box, however often the
// grid repaints while and after it is open (a box opened inside the paint stacked one per repaint).
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/dialogs.h"
#include "forms/grid.h"
#include "forms/testing.h"

namespace {

TEST(RealBoxes, AFailingDrawHandlerOpensOneBox) {
    forms::StringGrid grid;
    grid.setColCount(2);
    grid.setRowCount(2);
    grid.resize(200, 100);
    grid.OnDrawCell = [](int, int, const QRect &, forms::GridCanvas &) {
        throw std::runtime_error("draw failed");
    };
    grid.show();

    forms::DialogSeam *recorder = forms::set_seam(nullptr); // the real boxes
    int boxes = 0;
    QTimer closer;
    closer.setInterval(15);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            EXPECT_EQ(box->text(), "draw failed");
            if (boxes > 5)
                grid.OnDrawCell = nullptr; // boxes pile up: let them unwind so that the test ends
            else
                grid.viewport()->update(); // the grid paints again while the box is open
            box->close();
        }
    });
    closer.start();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 400) {
        grid.viewport()->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    closer.stop();
    forms::set_seam(recorder);
    EXPECT_EQ(boxes, 1);
}

} // namespace
