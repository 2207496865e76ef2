#include "UiHjalp.h"

#include <QPixmap>
#include <QScreen>

#include "VVS.h"

namespace {

const QByteArray kTid = "12/11/04  14:03:22";

}  // namespace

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
