// The travel-time dialog: edits the travel-time constant of one valve or of
// the pump.
//
// Shown modally by the menu command and dropped when it closes. OK hands the
// field's value (0.1 to 1.0, full strokes per second) to the component's
// set_gt, which logs the change; Cancel, Escape and the close box change
// nothing. Enter presses no button.
//
// Lifetime: the dialog does not own `komp`, which must outlive it; the
// buttons and the field are its children.
#pragma once

#include <QDialog>
#include <QPushButton>

#include "NumericUpDown.h"

class VVS;

namespace Morvika {

class Gtid : public QDialog {
    Q_OBJECT

  public:
    // `gt`: the component's present constant, within 0.1 to 1.0.
    Gtid(double gt, VVS* komp, QWidget* parent = nullptr);

  private:
    void InitializeComponent();
    static QPushButton* skapa_knapp(QWidget* parent, const char* namn, const QString& text,
                                    const QRect& geometri);

    void OK_button_Click();
    void Cancel_button_Click();

    QPushButton* OK_button = nullptr;
    QPushButton* Cancel_button = nullptr;
    NumericUpDown* gt_updown = nullptr;
    VVS* komp = nullptr;
};

}  // namespace Morvika
