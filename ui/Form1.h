// The operator window: the schematic of the plant, animated five times a
// second, with a menu for each valve and for the pump.
//
// The window owns the drawing surface `Canvas` (an image of the client area
// that keeps its pixels) and, through `agare`, the sixteen components of
// the circuit layout; the components hold the surface and live as long as
// the window. The timer steps the plant every 200 ms; a press on a valve or
// the pump opens its menu beside it, whose commands act on the component
// that was pressed.
#pragma once

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "Kretslopp.h"
#include "QtGraphics.h"

class QMouseEvent;
class QPaintEvent;
class QShowEvent;

namespace Morvika {

class Form1 : public QWidget, private Kretsloppsfalt {
    Q_OBJECT

  public:
    // Builds the window (not shown), its timer and menus, the surface and the
    // circuit layout.
    Form1();
    ~Form1() override;

    // The head of the component chain.
    VVS* get_first() const { return first; }
    // The component of the last mouse press, or null after a miss.
    VVS* get_klickad_komponent() const { return klickad_komponent; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    // The benchmark drives the tick handler directly.
    friend class TickBench;

    void InitializeComponent();
    // A new item of `meny` whose choice runs `hanterare` on the component
    // the menu was opened for.
    QAction* lagg_till_post(QMenu* meny, const QString& text, void (Form1::*hanterare)(VVS* komp));
    // The component `meny` was last opened for; null before it opened.
    VVS*& menu_component(const QMenu* meny);

    // One simulation step on the surface, then a copy to the screen.
    void timer_Tick();
    // Selects the component under the press and opens its menu beside it.
    void Form1_MouseDown(QMouseEvent* e);
    // Clears the surface and draws every component's symbol.
    void Tervalund_Paint();
    // The menu commands, each on the component its menu was opened for.
    void menuItem1_Click(VVS* komp);
    void menuItem2_Click(VVS* komp);
    void menuItem3_Click(VVS* komp);
    void menuItem4_Click(VVS* komp);
    void menuItem5_Click(VVS* komp);
    void menuItem6_Click(VVS* komp);
    // Opens the travel-time dialog for `komp` and returns when it closes.
    void visa_gtid(VVS* komp);

    // The chain head `first` and the component fields `n1` to `f1` come
    // from Kretsloppsfalt, filled by the circuit layout.
    VVS* klickad_komponent = nullptr;
    VVS* valve_menu_component = nullptr;
    VVS* pump_menu_component = nullptr;
    QtGraphics Canvas;
    // Children of the window, deleted with it.
    QTimer* timer = nullptr;
    QAction* menuItem1 = nullptr;
    QAction* menuItem2 = nullptr;
    QAction* menuItem3 = nullptr;
    QMenu* VentilMeny = nullptr;
    QMenu* PumpMeny = nullptr;
    QAction* menuItem4 = nullptr;
    QAction* menuItem5 = nullptr;
    QAction* menuItem6 = nullptr;
    // Owns the components; declared after Canvas so they are destroyed first.
    Komponentagare agare;
    bool ritad = false;  // Tervalund_Paint has run on the first show
};

}  // namespace Morvika
