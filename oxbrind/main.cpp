#include <QApplication>

#include "oxbrind/profile.h"
#include "scoregrid/main_window.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return scoregrid::run(oxbrind::profile());
}
