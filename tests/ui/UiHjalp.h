// Shared pieces of the window tests: the event log in a temporary directory
// with a fixed clock, the expected log lines, and reading the screen.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include "LogLines.h"
#include "TestLogg.h"

class VVS;

// The shared test log (a temporary directory, the clock fixed at
// 11 December 2004, 14:03:22), its file read as bytes for Qt's comparisons.
class FonsterLogg : public TestLogg {
  public:
    QByteArray innehall() const { return QByteArray::fromStdString(TestLogg::innehall()); }
};

// A log line of LogLines.h as bytes, for Qt's comparisons.
inline QByteArray bytes(const std::string& line) {
    return QByteArray::fromStdString(line);
}

// The component named `namn` in the chain from `first`, or null.
VVS* komponent(VVS* first, const char* namn);

// What the widget paints now, as 32-bit RGB.
QImage ritat(QWidget& widget);
// What the screen shows of the window, as 32-bit RGB: the widget's last
// paint that reached the screen.
QImage pa_skarmen(QWidget& fonster);
// True if some pixel within `ruta` has exactly the colour `farg`.
bool har_farg(const QImage& bild, const QRect& ruta, QColor farg);
