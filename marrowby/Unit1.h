#pragma once
// The streak window: the reference curve, the marker for the typed streak and the coaching message.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "forms/chart.h"

namespace marrowby {

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);

    void FormCreate();
    void Button1Click();

    QString s_ver;

    forms::Chart *Chart1;
    forms::Series *Series1, *Series2;
    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QCheckBox *CheckBox1;
};

} // namespace marrowby
