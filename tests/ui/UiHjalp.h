// Shared pieces of the window tests: the event log in a temporary directory
// with a fixed clock, the expected log lines, and reading the screen.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <QWidget>

#include "Klocka.h"

class VVS;

// A clock standing at 11 December 2004, 14:03:22.
class FastKlocka final : public Klocka {
  public:
    std::tm lokal_tid() const override;
};

// Points the program's event log at "morvika.log" in a fresh temporary
// directory, stamped by the fixed clock, for as long as the object lives.
class TestLogg {
  public:
    TestLogg();
    ~TestLogg();
    TestLogg(const TestLogg&) = delete;
    TestLogg& operator=(const TestLogg&) = delete;

    // The bytes of the log file as they stand.
    QByteArray innehall() const;

  private:
    QTemporaryDir katalog_;
    FastKlocka klocka_;
};

// Expected log lines, with the fixed clock's date and time and CR LF.
namespace rad {
QByteArray ventil(const char* namn, const char* handelse);  // "öppnad" / "stängd" as 1252
QByteArray pump(const char* namn, const char* handelse);
QByteArray ventil_gt(const char* fran, const char* till);
QByteArray pump_gt(const char* namn, const char* fran, const char* till);
}  // namespace rad

// The component named `namn` in the chain from `first`, or null.
VVS* komponent(VVS* first, const char* namn);

// What the widget paints now, as 32-bit RGB.
QImage ritat(QWidget& widget);
// What the screen shows of the window, as 32-bit RGB: the widget's last
// paint that reached the screen.
QImage pa_skarmen(QWidget& fonster);
// True if some pixel within `ruta` has exactly the colour `farg`.
bool har_farg(const QImage& bild, const QRect& ruta, QColor farg);
