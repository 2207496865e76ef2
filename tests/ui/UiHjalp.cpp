/*
 * Finds a component by walking its linked chain, and turns a widget or its part of the screen into
 * an image whose pixels can be searched for an exact colour.
 */
#include "UiHjalp.h"

#include <QPixmap>
#include <QScreen>

#include "VVS.h"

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
    // Clipping keeps pixel() inside the image; a box wholly outside it leaves nothing to scan,
    // giving false.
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
