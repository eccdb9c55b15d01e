#include "marrowby/Unit1.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "marrowby/streak_chart.h"

namespace marrowby {

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    setWindowTitle("Marrowby");
    forms::use_classic_colours(this); // the white chart fills the window
    const QFont tahoma = forms::font("Tahoma", 11);
    setFont(tahoma);
    forms::fix_client_size(this, 680, 332);

    Chart1 = new forms::Chart(this);
    forms::place(Chart1, 8, 8, 664, 316);
    Chart1->setTitle("What's the worst that can happen?");
    Chart1->setFixedAxes(0, 27, 1, 70);
    Chart1->setBottomAxisIncrement(1, false);
    Chart1->setLeftAxisVisible(false);
    Chart1->setMouseNavigation(false);
    Series1 = Chart1->addAreaSeries("Series1", QColor(128, 128, 128));
    for (const PlotPoint &p : kCurve)
        Series1->addXY(p.x, p.y);
    Series2 = Chart1->addLineSeries("Series2");
    Series2->graph()->setAntialiased(false); // a crisp one-pixel marker, not a blur over two columns
    // Its two points share one x: sampled, they would be drawn a quarter and three quarters across
    // that pixel, a slant that on a scaled screen crosses a device pixel (x 352, then 351 at 1.5 x).
    Series2->graph()->setAdaptiveSampling(false);

    Label1 = forms::auto_label(Chart1, "Your streak:", 8, 8, tahoma);
    Edit1 = forms::edit(Chart1, "", 74, 4, 60);
    forms::name_by(Edit1, Label1);
    Button1 = forms::button(Chart1, "OK", 140, 3, 40, 23);
    CheckBox1 = forms::check_box(Chart1, "Messages from Halvard", 664 - 8 - 150, 6, 150);
    CheckBox1->setChecked(true);

    forms::default_button(Button1, {Edit1});
    forms::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    forms::guard([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    Series2->clear();
    s_ver = kVersion;
    setWindowTitle(windowTitle() + ", ver. " + s_ver);
}

void TForm1::Button1Click() {
    const std::int32_t s = parse_streak(Edit1->text().toStdString());
    Series2->clear();
    for (const PlotPoint &p : marker(s))
        Series2->addXY(p.x, p.y);
    Series2->setColor(QColor(255, 0, 0));
    if (CheckBox1->isChecked()) {
        std::string_view message = coaching_message(s);
        if (!message.empty())
            forms::show_message(std::string(message));
    }
}

} // namespace marrowby
