#pragma once
// The settings window: the start-up and closing options, the geometry buttons that act on the main
// window's grid at once, "Reset to default", and the update-check option. Closing it only hides it.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace scoregrid {

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    // A window of its own that belongs to the main window; runs FormCreate.
    explicit TForm2(TForm1 &main);

    void FormCreate();
    void cb_saveOnAppCloseClick();
    void cb_loadOnStartupClick();
    void cb_checkForUpdatesClick();
    void btn_pairColWidthPlusClick();
    void btn_pairColWidthMinusClick();
    void btn_rowHeightsPlusClick();
    void btn_rowHeightsMinusClick();
    void btn_1stColWidthPlusClick();
    void btn_1stColWidthMinusClick();
    void btn_2ndColWidthPlusClick();
    void btn_2ndColWidthMinusClick();
    void btn_resetTableSettingsToDefaultClick();

    QFrame *Panel1;          // "Table settings:"
    QFrame *Panel2;          // "Internet settings:"
    QLabel *Label1, *Label6; // the two panels' headings
    // "Pair columns width", "Rows height", "1st col. width:", "2nd col. width:", beside their buttons
    QLabel *Label2, *Label3, *Label4, *Label5;
    QCheckBox *cb_saveOnAppClose, *cb_loadOnStartup, *cb_checkForUpdates;
    QPushButton *btn_pairColWidthPlus, *btn_pairColWidthMinus, *btn_rowHeightsPlus, *btn_rowHeightsMinus,
        *btn_1stColWidthPlus, *btn_1stColWidthMinus, *btn_2ndColWidthPlus, *btn_2ndColWidthMinus,
        *btn_resetTableSettingsToDefault;

  private:
    TForm1 &main_;
};

} // namespace scoregrid
