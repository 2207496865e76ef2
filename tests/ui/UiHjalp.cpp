#include "UiHjalp.h"

#include <QFile>
#include <QPixmap>
#include <QScreen>

#include "Loggstrom.h"
#include "VVS.h"

namespace {

const QByteArray kTid = "12/11/04  14:03:22";

}  // namespace

std::tm FastKlocka::lokal_tid() const {
    std::tm tid{};
    tid.tm_year = 104;
    tid.tm_mon = 11;
    tid.tm_mday = 11;
    tid.tm_hour = 14;
    tid.tm_min = 3;
    tid.tm_sec = 22;
    return tid;
}

TestLogg::TestLogg() {
    tslog.open(katalog_.filePath(QStringLiteral("morvika.log")).toStdString());
    tslog.satt_klocka(&klocka_);
}

TestLogg::~TestLogg() {
    tslog.close();
    tslog.satt_klocka(nullptr);
}

QByteArray TestLogg::innehall() const {
    QFile fil(katalog_.filePath(QStringLiteral("morvika.log")));
    if (!fil.open(QIODevice::ReadOnly)) {
        return "<no log file>";
    }
    return fil.readAll();
}

namespace rad {

QByteArray ventil(const char* namn, const char* handelse) {
    return QByteArray("Ventil ") + namn + " " + handelse + " " + kTid + "\r\n";
}

QByteArray pump(const char* namn, const char* handelse) {
    return QByteArray("Pumpen ") + namn + " " + handelse + " " + kTid + "\r\n";
}

QByteArray ventil_gt(const char* fran, const char* till) {
    return QByteArray("Ventil  V  \xE4ndrat g\xE5ngtid ") + kTid + " fr\xE5n " + fran + " till " +
           till + "\r\n";
}

QByteArray pump_gt(const char* namn, const char* fran, const char* till) {
    return QByteArray("Pump ") + namn + " \xE4ndrat g\xE5ngtid " + kTid + " fr\xE5n " + fran +
           " till " + till + "\r\n";
}

}  // namespace rad

VVS* komponent(VVS* first, const char* namn) {
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        if (k->get_namn() == namn) {
            return k;
        }
    }
    return nullptr;
}

QImage ritat(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage pa_skarmen(QWidget& fonster) {
    return fonster.screen()
        ->grabWindow(fonster.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool har_farg(const QImage& bild, const QRect& ruta, QColor farg) {
    const QRect inom = ruta & bild.rect();
    for (int y = inom.top(); y <= inom.bottom(); ++y) {
        for (int x = inom.left(); x <= inom.right(); ++x) {
            if (bild.pixel(x, y) == farg.rgb()) {
                return true;
            }
        }
    }
    return false;
}
