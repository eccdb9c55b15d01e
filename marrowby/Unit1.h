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

    QString s_ver; // the version the caption shows

    forms::Chart *Chart1;
    forms::Series *Series1; // the reference curve (grey area)
    forms::Series *Series2; // the streak's marker on it (red)
    QLabel *Label1;         // "Your streak:"
    QLineEdit *Edit1;       // the streak's length
    QPushButton *Button1;   // "OK": marks the streak
    QCheckBox *CheckBox1;   // "Messages from Halvard": a coaching message with the mark
};

} // namespace marrowby
